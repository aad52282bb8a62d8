// Keys, mouse and paste as a terminal of the xterm family sends them, typed into the probe
// through the pseudo-terminal: each must arrive as the right event, with nothing lost or added
// on the way through the terminal's modes and the backend's reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/input_event.h"
#include "terminal/key_codes.h"
#include "tests/e2e/probe_session.h"

namespace quorlane::testing {
namespace {

// Types byte sequences into a running probe and compares the event lines it logs with the expected
// ones. The key test builds one table, partly written out and partly generated, and sends its rows
// one after another to a single probe. The mouse and paste tests start a new probe for each case,
// send all its reports in a row, and compare the whole log. Both let the session run on a little
// at the end, so that a surplus event shows up as well.
struct KeyRow {
  std::string name;
  std::string bytes;       // what the terminal sends
  std::uint16_t code;      // the key code that must arrive
  std::uint8_t modifiers;  // and its modifiers
};

constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kShift = kModShift;
constexpr std::uint8_t kCtrl = kModCtrl;
constexpr std::uint8_t kAlt = kModAlt;

// The rows of the key reference, in the forms of xterm (and of tmux where xterm's differ), both
// with and without the cursor and keypad application modes that the backend turns on.
std::vector<KeyRow> keyRows() {
  // A typed character's code has the key's scan code in the high byte and the character in the low
  // byte, so one character can have two codes: "+" is 0x0D2B from the main keys and 0x4E2B from
  // the keypad. The slash is the exception here, 0x352F from both. Shift is expected for a
  // character that needs it, such as "+" or "%", although the terminal sends only the character
  // itself.
  std::vector<KeyRow> rows = {
      {"Enter", "\r", kKeyEnter, kNone},
      {"KeypadEnter", "\x1bOM", kKeyEnter, kNone},
      {"TmuxKeypadEnter", "\n", kKeyEnter, kNone},
      {"Backspace", "\x7f", kKeyBackspace, kNone},
      {"CtrlH", "\x08", keyCtrl('h'), kCtrl},
      {"CtrlBackslash", "\x1c", 0x2B1C, kCtrl},
      {"AltBackspace", "\x1b\x7f", kKeyAltBackspace, kAlt},
      {"Tab", "\t", kKeyTab, kNone},
      {"ShiftTab", "\x1b[Z", kKeyShiftTab, kShift},
      {"Esc", "\x1b", kKeyEsc, kNone},
      {"AltEsc", "\x1b\x1b", kKeyAltEsc, kAlt},
      {"AltEnter", "\x1b\r", kKeyAltEnter, kAlt},
      {"Up", "\x1b[A", kKeyUp, kNone},
      {"Down", "\x1b[B", kKeyDown, kNone},
      {"Right", "\x1b[C", kKeyRight, kNone},
      {"Left", "\x1b[D", kKeyLeft, kNone},
      {"UpApp", "\x1bOA", kKeyUp, kNone},
      {"DownApp", "\x1bOB", kKeyDown, kNone},
      {"RightApp", "\x1bOC", kKeyRight, kNone},
      {"LeftApp", "\x1bOD", kKeyLeft, kNone},
      {"Home", "\x1b[H", kKeyHome, kNone},
      {"End", "\x1b[F", kKeyEnd, kNone},
      {"HomeApp", "\x1bOH", kKeyHome, kNone},
      {"EndApp", "\x1bOF", kKeyEnd, kNone},
      {"HomeTmux", "\x1b[1~", kKeyHome, kNone},
      {"EndTmux", "\x1b[4~", kKeyEnd, kNone},
      {"PgUp", "\x1b[5~", kKeyPgUp, kNone},
      {"PgDn", "\x1b[6~", kKeyPgDn, kNone},
      {"Ins", "\x1b[2~", kKeyIns, kNone},
      {"Del", "\x1b[3~", kKeyDel, kNone},
      {"CtrlLeft", "\x1b[1;5D", kKeyCtrlLeft, kCtrl},
      {"CtrlRight", "\x1b[1;5C", kKeyCtrlRight, kCtrl},
      {"CtrlPgUp", "\x1b[5;5~", kKeyCtrlPgUp, kCtrl},
      {"CtrlPgDn", "\x1b[6;5~", kKeyCtrlPgDn, kCtrl},
      {"ShiftUp", "\x1b[1;2A", kKeyUp, kShift},
      {"ShiftDown", "\x1b[1;2B", kKeyDown, kShift},
      {"ShiftRight", "\x1b[1;2C", kKeyRight, kShift},
      {"ShiftLeft", "\x1b[1;2D", kKeyLeft, kShift},
      {"ShiftHome", "\x1b[1;2H", kKeyHome, kShift},
      {"ShiftEnd", "\x1b[1;2F", kKeyEnd, kShift},
      {"ShiftPgUp", "\x1b[5;2~", kKeyPgUp, kShift},
      {"ShiftPgDn", "\x1b[6;2~", kKeyPgDn, kShift},
      {"ShiftCtrlLeft", "\x1b[1;6D", kKeyCtrlLeft, kShift | kCtrl},
      {"ShiftCtrlRight", "\x1b[1;6C", kKeyCtrlRight, kShift | kCtrl},
      {"ShiftCtrlPgUp", "\x1b[5;6~", kKeyCtrlPgUp, kShift | kCtrl},
      {"ShiftCtrlPgDn", "\x1b[6;6~", kKeyCtrlPgDn, kShift | kCtrl},
      {"ShiftIns", "\x1b[2;2~", kKeyShiftIns, kShift},
      {"ShiftDel", "\x1b[3;2~", kKeyShiftDel, kShift},
      {"CtrlIns", "\x1b[2;5~", kKeyCtrlIns, kCtrl},
      {"CtrlDel", "\x1b[3;5~", kKeyCtrlDel, kCtrl},
      {"F1", "\x1bOP", keyF(1), kNone},
      {"F2", "\x1bOQ", keyF(2), kNone},
      {"F3", "\x1bOR", keyF(3), kNone},
      {"F4", "\x1bOS", keyF(4), kNone},
      {"F5", "\x1b[15~", keyF(5), kNone},
      {"F6", "\x1b[17~", keyF(6), kNone},
      {"F7", "\x1b[18~", keyF(7), kNone},
      {"F8", "\x1b[19~", keyF(8), kNone},
      {"F9", "\x1b[20~", keyF(9), kNone},
      {"F10", "\x1b[21~", keyF(10), kNone},
      {"F11", "\x1b[23~", keyF(11), kNone},
      {"F12", "\x1b[24~", keyF(12), kNone},
      {"ShiftF1", "\x1b[1;2P", keyShiftF(1), kShift},
      {"ShiftF6", "\x1b[17;2~", keyShiftF(6), kShift},
      {"CtrlF5", "\x1b[15;5~", keyCtrlF(5), kCtrl},
      {"AltF1", "\x1b[1;3P", keyAltF(1), kAlt},
      {"AltF2", "\x1b[1;3Q", keyAltF(2), kAlt},
      {"AltF3", "\x1b[1;3R", keyAltF(3), kAlt},
      {"AltF4", "\x1b[1;3S", keyAltF(4), kAlt},
      {"AltF1Konsole", "\x1bO3P", keyAltF(1), kAlt},
      {"ShiftF4Konsole", "\x1bO2S", keyShiftF(4), kShift},
      // The calculator's keys, typed and from the keypad in application mode.
      {"Plus", "+", 0x0D2B, kShift},
      {"Minus", "-", 0x0C2D, kNone},
      {"Star", "*", 0x092A, kShift},
      {"Slash", "/", 0x352F, kNone},
      {"Equals", "=", 0x0D3D, kNone},
      {"Percent", "%", 0x0625, kShift},
      {"Dot", ".", 0x342E, kNone},
      {"Zero", "0", 0x0B30, kNone},
      {"Nine", "9", 0x0A39, kNone},
      {"Underscore", "_", 0x0C5F, kShift},
      {"KeypadPlus", "\x1bOk", 0x4E2B, kNone},
      {"KeypadMinus", "\x1bOm", 0x4A2D, kNone},
      {"KeypadStar", "\x1bOj", 0x372A, kNone},
      {"KeypadSlash", "\x1bOo", 0x352F, kNone},
      {"KeypadDot", "\x1bOn", 0x532E, kNone},
      {"KeypadZero", "\x1bOp", 0x5230, kNone},
      {"KeypadFive", "\x1bOu", 0x4C35, kNone},
      {"KeypadNine", "\x1bOy", 0x4939, kNone},
      // Keypad 5 with Num Lock off: xterm and screen under the cursor mode, xterm without it.
      {"KeypadCentreApp", "\x1bOE", kKeyKeypadCentre, kNone},
      {"KeypadCentre", "\x1b[E", kKeyKeypadCentre, kNone},
      // Typed Cyrillic: the CP866 byte with the scan code of the key it sits on.
      {"CyrillicEl", "\xd0\xbb", 0x25AB, kNone},
      {"CyrillicYo", "\xd1\x91", 0x29F1, kNone},
      {"AltCyrillicEl", "\x1b\xd0\xbb", keyAlt('k'), kAlt},
  };
  // Indexed by the digit, but the codes follow the order of the keys, where 0 comes after 9: 1 to
  // 9 run from 0x7800 to 0x8000, and 0 is next with 0x8100. That is why the first entry is the
  // highest.
  const std::uint16_t altDigits[] = {0x8100, 0x7800, 0x7900, 0x7A00, 0x7B00,
                                     0x7C00, 0x7D00, 0x7E00, 0x7F00, 0x8000};
  // Alt arrives as an Esc before the character: digit 7 sends Esc and "7" and must give 0x7E00.
  // The low byte is zero, as an Alt key carries no character.
  for (int digit = 0; digit <= 9; ++digit)
    rows.push_back({"Alt" + std::to_string(digit),
                    std::string("\x1b") + static_cast<char>('0' + digit), altDigits[digit], kAlt});
  // Minus and equals continue the run of the digit row after 0x8100 for the zero.
  rows.push_back({"AltMinus", "\x1b-", 0x8200, kAlt});
  rows.push_back({"AltEquals", "\x1b=", 0x8300, kAlt});
  // Each letter adds a plain, a Shift and an Alt row, and 23 of the 26 add a Ctrl row too, which
  // makes 101 rows.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string upper(1, static_cast<char>(letter - 'a' + 'A'));
    // The scan code moves to the high byte to leave room for the character. With scan code 0x2E,
    // "c" (0x63) becomes 0x2E63 and "C" (0x43) becomes 0x2E43.
    const std::uint16_t scan = static_cast<std::uint16_t>(letterScanCode(letter) << 8);
    // The cast is needed because the operands of | are promoted to int, and a braced initializer
    // refuses to narrow an int to 16 bits.
    rows.push_back({std::string(1, letter), std::string(1, letter),
                    static_cast<std::uint16_t>(scan | static_cast<unsigned char>(letter)), kNone});
    // The capital keeps the scan code of the small letter; only the low byte and the expected
    // Shift differ.
    rows.push_back({upper, upper,
                    static_cast<std::uint16_t>(scan | static_cast<unsigned char>(upper[0])),
                    kShift});
    rows.push_back({"Alt" + upper, std::string("\x1b") + letter, keyAlt(letter), kAlt});
    // Ctrl-I, Ctrl-J and Ctrl-M are the bytes of Tab, LF and Enter (rows above).
    if (letter != 'i' && letter != 'j' && letter != 'm')
      rows.push_back({"Ctrl" + upper, std::string(1, static_cast<char>(letter - 'a' + 1)),
                      keyCtrl(letter), kCtrl});
  }
  return rows;
}

// One probe takes the whole table, so a sequence that leaves the decoder in a wrong state also
// spoils the rows after it. When several rows fail, look at the first one.
TEST(ProbeInputTest, EveryKeyArrivesWithItsCodeAndModifiers) {
  ProbeSession probe;
  ASSERT_TRUE(probe.ready());
  const std::vector<KeyRow> rows = keyRows();
  for (const KeyRow& row : rows) {
    const std::vector<std::string> got = probe.exchange(row.bytes, 1);
    // Has to stop the test, since front() on an empty vector is undefined.
    ASSERT_FALSE(got.empty()) << row.name << ": nothing arrived";
    EXPECT_EQ(got.front(), keyLine(row.code, row.modifiers)) << row.name;
    // Checked after the code, so that a row with a wrong first event and a surplus one reports
    // both before the test stops.
    ASSERT_EQ(got.size(), 1u) << row.name << ": more than one event";
  }
  // A late event of the last key has no later row to disturb, so the log gets extra time and is
  // then counted. The total equals the number of rows because the probe logs decoded events only;
  // its initial "ready" is drawn but not logged.
  probe.pty().pump(150);
  EXPECT_EQ(probe.log().size(), rows.size()) << "events after the last key";
}

// The events must not be empty, because the test reads the last one to check the screen.
struct MouseCase {
  const char* name;
  std::vector<std::string> reports;  // what the terminal sends
  std::vector<std::string> events;   // what must arrive, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// bytes of the struct.
void PrintTo(const MouseCase& c, std::ostream* out) {
  *out << c.name;
}

class ProbeMouseTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(ProbeMouseTest, ArrivesAsEvents) {
  const MouseCase& c = GetParam();
  ProbeSession probe;
  ASSERT_TRUE(probe.ready());
  // Sent without waiting in between, so several reports may reach the probe in one read and must
  // still come out as separate events.
  for (const std::string& report : c.reports) probe.pty().send(report);
  ASSERT_TRUE(probe.waitForLog(c.events.size())) << probe.log().size() << " events";
  // The wait above ends once enough events are there; this extra time lets a surplus one arrive
  // before the exact comparison.
  probe.pty().pump(50);
  EXPECT_EQ(probe.log(), c.events);
  // The last one is also shown on the probe's screen.
  EXPECT_TRUE(probe.pty().waitFor([&] {
    // Needs a wait of its own: the probe logs an event first and draws it on its next pass, so the
    // log can be complete while the row still shows the event before.
    return probe.screen().rowText(kEventRow) == c.events.back();
  })) << probe.screen().rowText(kEventRow);
}

// Reports count columns and rows from 1, events from 0: "0;10;5M" is a press at 9,4. In the first
// number 32 marks a move, 8 adds Alt, and 64 and 65 are the wheel's two directions, -1 and 1. A
// final "m" is a release, whose buttons are those still held, hence 00. In the paste the newline
// arrives as 0D, and the two UTF-8 bytes D0 BB as the single CP866 byte AB.
INSTANTIATE_TEST_SUITE_P(
    Reports, ProbeMouseTest,
    ::testing::Values(
        MouseCase{"LeftDrag",
                  {"\x1b[<0;10;5M", "\x1b[<32;11;5M", "\x1b[<32;12;6M", "\x1b[<0;12;6m"},
                  {"press 9,4 buttons 01 mods 00", "move 10,4 buttons 01 mods 00",
                   "move 11,5 buttons 01 mods 00", "release 11,5 buttons 00 mods 00"}},
        MouseCase{"RightClickInTheCorner",
                  {"\x1b[<2;80;25M", "\x1b[<2;80;25m"},
                  {"press 79,24 buttons 02 mods 00", "release 79,24 buttons 00 mods 00"}},
        MouseCase{"AltClick",
                  {"\x1b[<8;1;1M", "\x1b[<8;1;1m"},
                  {"press 0,0 buttons 01 mods 08", "release 0,0 buttons 00 mods 08"}},
        MouseCase{"Wheel",
                  {"\x1b[<64;3;4M", "\x1b[<65;3;4M"},
                  {"wheel 2,3 -1 mods 00", "wheel 2,3 1 mods 00"}},
        MouseCase{"Paste", {"\x1b[200~ab\ncd\xd0\xbb\x1b[201~"}, {"paste 61 62 0D 63 64 AB"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace quorlane::testing
