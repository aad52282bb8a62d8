// The probe as it runs inside GNU screen (STY set), fed the bytes screen passes on from the
// terminal it runs in: no mouse reports unless asked for, since screen then holds a lone Esc back
// until the next key; Alt from an xterm that never got the request for Esc prefixes, as the key's
// character with bit 7 set; and a screen without an alternate one, left empty.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/input_event.h"
#include "terminal/key_codes.h"
#include "tests/e2e/probe_session.h"

namespace quorlane::testing {
namespace {

PtyOptions insideScreen(std::vector<std::pair<std::string, std::string>> more = {}) {
  PtyOptions options;
  options.term = "screen-256color";
  options.environment = {{"STY", "4242.pts-0.host"}};
  options.environment.insert(options.environment.end(), more.begin(), more.end());
  return options;
}

struct MouseCase {
  const char* name;
  PtyOptions options;
  MouseMode mode;  // what the probe asks the terminal for
};

void PrintTo(const MouseCase& c, std::ostream* out) {
  *out << c.name;
}

class ProbeGnuScreenMouseTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(ProbeGnuScreenMouseTest, ReportsOnlyWhereTheyCostNoEsc) {
  ProbeSession probe(GetParam().options);
  ASSERT_TRUE(probe.ready());
  EXPECT_EQ(probe.screen().mouseMode(), GetParam().mode);
  // The Esc key comes at once, whatever the mode.
  EXPECT_EQ(probe.exchange("\x1b", 1), std::vector<std::string>{keyLine(kKeyEsc, 0)});
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ProbeGnuScreenMouseTest,
    ::testing::Values(MouseCase{"InsideScreen", insideScreen(), MouseMode::Off},
                      MouseCase{"InsideScreenAsked", insideScreen({{"QUORLANE_MOUSE", "on"}}),
                                MouseMode::Drag},
                      MouseCase{"Outside", PtyOptions{}, MouseMode::Drag},
                      MouseCase{"OutsideTurnedOff",
                                [] {
                                  PtyOptions options;
                                  options.environment = {{"QUORLANE_MOUSE", "off"}};
                                  return options;
                                }(),
                                MouseMode::Off}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct AltRow {
  const char* name;
  std::string bytes;       // what screen passes on
  std::uint16_t code;      // what must arrive
  std::uint8_t modifiers;  // and with which modifiers
};

// xterm's 8-bit Alt in a UTF-8 locale: the key's character plus 0x80, as UTF-8 (U+00A0 to U+00FF
// for the printable keys); and the Esc prefix of the terminals that send one, which still holds.
TEST(ProbeGnuScreenTest, AltKeysOfAnXtermWithoutEscPrefixes) {
  const AltRow rows[] = {
      {"AltX", "\xc3\xb8", keyAlt('x'), kModAlt},
      {"AltShiftX", "\xc3\x98", keyAlt('x'), kModAlt | kModShift},
      {"AltF", "\xc3\xa6", keyAlt('f'), kModAlt},
      {"Alt7", "\xc2\xb7", keyAltDigit('7'), kModAlt},
      {"Alt0", "\xc2\xb0", keyAltDigit('0'), kModAlt},
      {"AltMinus", "\xc2\xad", kKeyAltMinus, kModAlt},
      {"AltSpace", "\xc2\xa0", kKeySpace, kModAlt},
      {"AltBackspace", "\xc3\xbf", kKeyAltBackspace, kModAlt},
      {"AltXByEscPrefix", "\x1bx", keyAlt('x'), kModAlt},
      // Text beyond U+00FF is typed as ever.
      {"CyrillicEl", "\xd0\xbb", 0x25AB, 0},
  };
  ProbeSession probe(insideScreen());
  ASSERT_TRUE(probe.ready());
  for (const AltRow& row : rows) {
    const std::vector<std::string> got = probe.exchange(row.bytes, 1);
    ASSERT_EQ(got.size(), 1u) << row.name;
    EXPECT_EQ(got.front(), keyLine(row.code, row.modifiers)) << row.name;
  }
}

// Outside screen xterm has taken the request for Esc prefixes, so these characters are typed.
TEST(ProbeGnuScreenTest, OutsideScreenTheSameBytesAreText) {
  ProbeSession probe;
  ASSERT_TRUE(probe.ready());
  const std::vector<std::string> got = probe.exchange("\xc2\xb0", 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got.front(), keyLine(0x00F8, 0));  // the degree sign, CP866 0xF8
}

// GNU screen has no alternate screen by default: the last frame would stay, and the shell's prompt
// would print over it.
TEST(ProbeGnuScreenTest, LeavingWithoutAnAlternateScreenLeavesItEmpty) {
  PtyOptions options = insideScreen();
  options.alternateScreen = false;
  ProbeSession probe(options, {"--on-f12", "exit"});
  ASSERT_TRUE(probe.ready());
  probe.pty().send("\x1b[24~");  // F12
  ASSERT_TRUE(probe.pty().waitExit().has_value()) << "still running";
  for (int y = 0; y < probe.screen().rows(); ++y)
    EXPECT_EQ(probe.screen().rowText(y), "") << "row " << y;
  EXPECT_EQ(probe.screen().cursorY(), 0);
  EXPECT_EQ(probe.screen().cursorX(), 0);
  EXPECT_TRUE(probe.screen().cursorVisible());
}

}  // namespace
}  // namespace quorlane::testing
