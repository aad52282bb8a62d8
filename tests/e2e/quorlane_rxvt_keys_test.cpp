// The built program under urxvt's own key sequences, with its terminfo entry and with an entry
// that knows none of them: Shift with the arrows selects, Ctrl-Ins copies the selection and
// Ctrl-K C pastes it, Ctrl-PgDn and Ctrl-PgUp go to the text's end and start, Shift-Del cuts.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

// The bytes urxvt 9.30 sent for these keys, read from the terminal itself.
constexpr std::string_view kShiftRight = "\x1b[c";
constexpr std::string_view kCtrlIns = "\x1b[2^";
constexpr std::string_view kCtrlPgUp = "\x1b[5^";
constexpr std::string_view kCtrlPgDn = "\x1b[6^";
constexpr std::string_view kShiftDel = "\x1b[3$";
constexpr std::string_view kEnd = "\x1b[8~";
constexpr std::string_view kCtrlK = "\x0b";

class QuorlaneRxvtKeysTest : public ::testing::TestWithParam<const char*> {};

TEST_P(QuorlaneRxvtKeysTest, CopyAndPasteAndTheTextsEnds) {
  ScratchDirectory dir;
  writeFile(dir / "t.txt", "hello world\r\nend\r\n");
  PtyOptions terminal;
  terminal.term = GetParam();
  QuorlaneSession s({{"t.txt"}, dir.path(), terminal});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "hello world"; })) << dump(s.screen());

  for (int i = 0; i < 5; ++i) s.send(kShiftRight);
  s.send(kCtrlIns);
  s.send(kEnd);
  s.send(std::string(kCtrlK) + "c");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "hello worldhello"; })) << dump(s.screen());

  // To the text's end and back, and the first line's selection cut.
  s.send(kCtrlPgDn);
  s.type("!");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(2) == "!"; })) << dump(s.screen());
  s.send(kCtrlPgUp);
  for (int i = 0; i < 6; ++i) s.send(kShiftRight);
  s.send(kShiftDel);
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "worldhello"; })) << dump(s.screen());
}

INSTANTIATE_TEST_SUITE_P(Entries, QuorlaneRxvtKeysTest,
                         ::testing::Values("rxvt-unicode-256color", "no-such-terminal-here"),
                         [](const auto& testInfo) {
                           return std::string(testInfo.index == 0 ? "RxvtEntry" : "UnknownEntry");
                         });

}  // namespace
}  // namespace quorlane::testing
