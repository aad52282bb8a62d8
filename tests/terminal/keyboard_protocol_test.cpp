// Keys reported by code, as the terminals send them once asked: kitty's keyboard protocol with
// the base-layout key (flags 1 and 4), xterm's modifyOtherKeys (levels 1 and 2, and
// formatOtherKeys), tmux's extended keys. Ctrl and Alt with a Cyrillic letter are the key it sits
// on; Enter, Tab, Esc, Backspace, the keypad and typed text arrive as the legacy bytes give them.
#include <gtest/gtest.h>

#include "decoded_rows.h"
#include "terminal/key_codes.h"

namespace quorlane::testing {
namespace {

// Short names for the modifier bits that the rows below pass as the second argument of key; they
// combine by or, as S | C for Ctrl-Shift.
constexpr std::uint8_t S = kModShift;
constexpr std::uint8_t C = kModCtrl;
constexpr std::uint8_t A = kModAlt;

// The third subfield of the key code is the base-layout key, so 1083::107 is л on the key of k
// (107). Where it is absent the letter itself has to lead to the key. For the Ukrainian і the base
// key 115 is what gives Ctrl-S, as CP866 has no such letter.
TEST(KeyboardProtocol, KittyReportsTheBaseLayoutKey) {
  // The modifier field is one more than a sum of bits: Shift 1, Alt 2, Ctrl 4, Caps Lock 64, Num
  // Lock 128. So 69 is 1 + 4 + 64 and 133 is 1 + 4 + 128, and both must come out as plain Ctrl.
  // After the colon stands the event type: press 1 and repeat 2 give a key, release 3 gives none,
  // hence two keys from three sequences.
  expectDecoded({
      {"Ctrl with л (on K)", "\x1B[1083::107;5u", {key(keyCtrl('k'), C)}},
      {"Ctrl with и (on B)", "\x1B[1080::98;5u", {key(keyCtrl('b'), C)}},
      {"Ctrl with н (on Y)", "\x1B[1085::121;5u", {key(keyCtrl('y'), C)}},
      {"Ctrl-Shift with л", "\x1B[1083:1051:107;6u", {key(keyCtrl('k'), S | C)}},
      {"Alt with ч (on X)", "\x1B[1095::120;3u", {key(keyAlt('x'), A)}},
      {"Alt with а (on F)", "\x1B[1072::102;3u", {key(keyAlt('f'), A)}},
      {"Ctrl with the Ukrainian і (on S), which CP866 lacks",
       "\x1B[1110::115;5u",
       {key(keyCtrl('s'), C)}},
      {"Ctrl with л, Caps Lock on", "\x1B[1083::107;69u", {key(keyCtrl('k'), C)}},
      {"Ctrl with л, Num Lock on (kitty 0.26.5)", "\x1B[1083::107;133u", {key(keyCtrl('k'), C)}},
      {"Alt with л, Num Lock on (kitty 0.26.5)", "\x1B[1083::107;131u", {key(keyAlt('k'), A)}},
      {"Ctrl with л, without the base key", "\x1B[1083;5u", {key(keyCtrl('k'), C)}},
      {"a press of л with Ctrl, its repeat and its release",
       "\x1B[1083::107;5:1u\x1B[1083::107;5:2u\x1B[1083::107;5:3u",
       {key(keyCtrl('k'), C), key(keyCtrl('k'), C)}},
      {"Ctrl-K on the Latin layout", "\x1B[107;5u", {key(keyCtrl('k'), C)}},
      {"Shift-Alt-x", "\x1B[120:88;4u", {key(keyAlt('x'), S | A)}},
  });
}

// Keypad and lone modifier keys come as private-use codes from 57344 up, which must not be taken
// for typed characters. Caps Lock and Shift by themselves yield no key.
TEST(KeyboardProtocol, KittyKeysThatKeepTheirLegacyCodes) {
  // A literal key code has the scan code in its high byte and the character in its low one: 0x0837
  // is 7 (0x37) on scan 0x08 of the digit row, not of the keypad. The typed л and Л share scan
  // 0x25, and the capital adds Shift.
  expectDecoded({
      {"Esc", "\x1B[27u", {key(kKeyEsc)}},
      {"Shift-Enter", "\x1B[13;2u", {key(kKeyEnter, S)}},
      {"Ctrl-Enter", "\x1B[13;5u", {key(kKeyCtrlEnter, C)}},
      {"Shift-Tab", "\x1B[9;2u", {key(kKeyShiftTab, S)}},
      {"Alt-Backspace", "\x1B[127;3u", {key(kKeyAltBackspace, A)}},
      {"Ctrl-Backspace", "\x1B[127;5u", {key(kKeyCtrlBackspace, C)}},
      {"F3", "\x1B[13~", {key(keyF(3))}},
      {"keypad Enter", "\x1B[57414u", {key(kKeyEnter)}},
      {"keypad Left, Num Lock off", "\x1B[57417u", {key(kKeyLeft)}},
      {"keypad Home, Num Lock off", "\x1B[57423u", {key(kKeyHome)}},
      {"keypad 5, Num Lock off", "\x1B[57427u", {key(kKeyKeypadCentre)}},
      {"Shift with keypad PgDn", "\x1B[57422;2u", {key(kKeyPgDn, S)}},
      {"Shift with keypad Del", "\x1B[57426;2u", {key(kKeyShiftDel, S)}},
      {"Ctrl with keypad Ins", "\x1B[57425;5u", {key(kKeyCtrlIns, C)}},
      {"Ctrl with keypad 7, as the 7 it types", "\x1B[57406;5u", {key(0x0837, C)}},
      {"Ctrl with keypad +, as the + it types", "\x1B[57413;5u", {key(0x0D2B, C)}},
      {"Caps Lock, and a Shift key alone", "\x1B[57358u\x1B[57441;2u", {}},
      {"typed л", "л", {key(0x25AB)}},
      {"typed Л", "Л", {key(0x258B, S)}},
  });
}

// Here the modifier comes before the character and no base key is sent, so the Cyrillic letter
// alone must lead to its Latin key.
TEST(KeyboardProtocol, XtermModifyOtherKeys) {
  // х is the eleventh key of the row that starts at scan 0x10, hence 0x1A, and Ctrl turns its [
  // (0x5B) into 0x1B. Ctrl-M, Ctrl-I and Ctrl-H must stay apart from Enter, Tab and Backspace.
  // With Ctrl and Alt together the code is the Alt one.
  expectDecoded({
      {"Ctrl with л (on K)", "\x1B[27;5;1083~", {key(keyCtrl('k'), C)}},
      {"Ctrl with и (on B)", "\x1B[27;5;1080~", {key(keyCtrl('b'), C)}},
      {"Ctrl with н (on Y)", "\x1B[27;5;1085~", {key(keyCtrl('y'), C)}},
      {"Ctrl-Shift with Л", "\x1B[27;6;1051~", {key(keyCtrl('k'), S | C)}},
      {"Alt with ч (on X)", "\x1B[27;3;1095~", {key(keyAlt('x'), A)}},
      {"Ctrl with х (on [)", "\x1B[27;5;1093~", {key(0x1A1B, C)}},
      {"Ctrl with л, formatOtherKeys 1 and tmux", "\x1B[1083;5u", {key(keyCtrl('k'), C)}},
      {"Ctrl-K", "\x1B[27;5;107~", {key(keyCtrl('k'), C)}},
      {"Ctrl-Enter", "\x1B[27;5;13~", {key(kKeyCtrlEnter, C)}},
      {"Ctrl-M", "\x1B[27;5;109~", {key(keyCtrl('m'), C)}},
      {"Shift-Tab", "\x1B[27;2;9~", {key(kKeyShiftTab, S)}},
      {"Ctrl-I", "\x1B[27;5;105~", {key(keyCtrl('i'), C)}},
      {"Alt-Esc", "\x1B[27;3;27~", {key(kKeyAltEsc, A)}},
      {"Alt-Backspace", "\x1B[27;3;127~", {key(kKeyAltBackspace, A)}},
      {"Ctrl-H", "\x1B[27;5;104~", {key(keyCtrl('h'), C)}},
      {"Shift-Space", "\x1B[27;2;32~", {key(kKeySpace, S)}},
      {"Ctrl-Alt-x", "\x1B[27;7;120~", {key(keyAlt('x'), C | A)}},
      {"Alt-1", "\x1B[27;3;49~", {key(keyAltDigit('1'), A)}},
      {"Ctrl with keypad + under DECKPAM", "\x1BO5k", {key(0x4E2B, C)}},
  });
}

}  // namespace
}  // namespace quorlane::testing
