// The decoder against the byte sequences real terminals send: every key of the xterm family,
// tmux and screen, and the Linux console (with its shift state), whole, split at every byte
// and mixed with broken sequences; the Esc timeout, the mouse, bracketed paste and typed
// Cyrillic.
#include "terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "decoded_rows.h"
#include "input_events.h"
#include "system/cp866.h"
#include "terminal/input_event.h"

namespace quorlane::testing {
namespace {

using namespace std::string_literals;

// Short names that keep the tables below in columns; a row joins them with |, as S | C. Rows about
// the right Shift key spell out kModRightShift instead.
constexpr std::uint8_t S = kModShift;
constexpr std::uint8_t C = kModCtrl;
constexpr std::uint8_t A = kModAlt;

// Gives two upper-case hex digits and a space for a byte, so that Up, ESC [ A, reads "1B 5B 41 "
// in a failure message, where the raw control bytes would not show.
std::string hex(const std::string& bytes) {
  std::string text;
  // Room for two digits, the space and the closing NUL.
  char buffer[4];
  for (const char ch : bytes) {
    // Without the cast a byte such as C3 is negative where char is signed; it would widen to
    // FFFFFFC3 and be cut to "FFF" by the buffer.
    std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned char>(ch));
    text += buffer;
  }
  return text;
}

// One key press and the single event it must give. The bytes are a std::string, not a C string,
// because the Ctrl-Space row is a lone NUL byte.
struct KeyRow {
  const char* key;     // what was pressed
  std::string bytes;   // what the terminal sends
  // High byte the scan code, low byte the character: 0x1E61 is the A key with 'a'. A key that
  // gives no character has 00 below, as Up with 0x4800.
  std::uint16_t code;  // the DOS key code
  std::uint8_t modifiers;
};

// Each row whole, byte by byte, and cut in two at every point; all must give the one key.
void expectKeys(const std::vector<KeyRow>& rows, const std::function<InputDecoder()>& make) {
  // The row's name is joined with its bytes in hex, because many rows share a name such as
  // "letter" and the bytes tell which one failed. `make` is a factory so that decoders can be
  // built afresh, without state left by an earlier row.
  std::vector<DecodedRow> decoded;
  for (const KeyRow& row : rows)
    decoded.push_back(
        {std::string(row.key) + ": " + hex(row.bytes), row.bytes, {key(row.code, row.modifiers)}});
  expectDecoded(decoded, make);
}

// A decoder with no terminfo strings, no shift state reader and Meta-sends-Escape not set. The
// xterm Alt rows rely on the last: C3 B8 is read here as Alt-x, while with that setting on it is a
// character.
InputDecoder plainDecoder() {
  return InputDecoder();
}

// The 26 letters: plain, Shift, Ctrl and Alt codes.
struct LetterRow {
  // Must be a lower-case letter: the capital and the control byte are computed from its distance
  // to 'a'.
  char letter;
  // The four codes of a row share the scan code in the high byte. The low byte is the small
  // letter, the capital, the control byte 01 to 1A, and 00 for Alt.
  std::uint16_t plain, shift, ctrl, alt;
};
// The Ctrl codes of i, j and m are not used by ctrlLetterRow, which expects Tab or Enter for those
// bytes. XtermFamily expects two of them, 0x1709 and 0x320D, from the longer forms that name the
// letter itself.
constexpr LetterRow kLetters[] = {
    {'a', 0x1E61, 0x1E41, 0x1E01, 0x1E00}, {'b', 0x3062, 0x3042, 0x3002, 0x3000},
    {'c', 0x2E63, 0x2E43, 0x2E03, 0x2E00}, {'d', 0x2064, 0x2044, 0x2004, 0x2000},
    {'e', 0x1265, 0x1245, 0x1205, 0x1200}, {'f', 0x2166, 0x2146, 0x2106, 0x2100},
    {'g', 0x2267, 0x2247, 0x2207, 0x2200}, {'h', 0x2368, 0x2348, 0x2308, 0x2300},
    {'i', 0x1769, 0x1749, 0x1709, 0x1700}, {'j', 0x246A, 0x244A, 0x240A, 0x2400},
    {'k', 0x256B, 0x254B, 0x250B, 0x2500}, {'l', 0x266C, 0x264C, 0x260C, 0x2600},
    {'m', 0x326D, 0x324D, 0x320D, 0x3200}, {'n', 0x316E, 0x314E, 0x310E, 0x3100},
    {'o', 0x186F, 0x184F, 0x180F, 0x1800}, {'p', 0x1970, 0x1950, 0x1910, 0x1900},
    {'q', 0x1071, 0x1051, 0x1011, 0x1000}, {'r', 0x1372, 0x1352, 0x1312, 0x1300},
    {'s', 0x1F73, 0x1F53, 0x1F13, 0x1F00}, {'t', 0x1474, 0x1454, 0x1414, 0x1400},
    {'u', 0x1675, 0x1655, 0x1615, 0x1600}, {'v', 0x2F76, 0x2F56, 0x2F16, 0x2F00},
    {'w', 0x1177, 0x1157, 0x1117, 0x1100}, {'x', 0x2D78, 0x2D58, 0x2D18, 0x2D00},
    {'y', 0x1579, 0x1559, 0x1519, 0x1500}, {'z', 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},
};

// A terminal cannot tell these Ctrl-letters from other keys: Ctrl-I is Tab, Ctrl-J (LF, which
// tmux sends for keypad Enter) and Ctrl-M are Enter.
KeyRow ctrlLetterRow(const LetterRow& letter) {
  // Ctrl keeps the letter's place in the alphabet: 'a' gives 01, 'i' 09, 'j' 0A, 'm' 0D and 'z'
  // 1A.
  const std::string byte(1, static_cast<char>(letter.letter - 'a' + 1));
  switch (letter.letter) {
    // These three expect no modifier, since the byte is the same one that the unmodified Tab or
    // Enter key sends.
    case 'i':
      return {"Ctrl-I", byte, 0x0F09, 0};
    case 'j':
      return {"Ctrl-J", byte, 0x1C0D, 0};
    case 'm':
      return {"Ctrl-M", byte, 0x1C0D, 0};
    // Ctrl-H comes through here too: a plain decoder takes 08 as 0x2308 with Ctrl, because
    // Backspace is expected to send 7F.
    default:
      return {"Ctrl-letter", byte, letter.ctrl, C};
  }
}
// Esc before a control byte. Where the byte stands for a key of its own (08, 09, 0A, 0D) the
// result is Alt with that key and no Ctrl; otherwise both modifiers are reported with the Alt
// code, so 1B 01 gives 0x1E00 with C | A.
KeyRow ctrlAltLetterRow(const LetterRow& letter) {
  // The s suffix matters: adding a char to a bare literal would move a pointer instead of
  // appending.
  const std::string bytes = "\x1B"s + static_cast<char>(letter.letter - 'a' + 1);
  switch (letter.letter) {
    case 'h':  // Alt-Backspace where Backspace sends 08 (qterminal)
      return {"Alt-Backspace", bytes, 0x0800, A};
    case 'i':
      return {"Alt-Tab", bytes, 0xA500, A};
    case 'j':
    case 'm':
      return {"Alt-Enter", bytes, 0x1C00, A};
    default:
      return {"Ctrl-Alt-letter", bytes, letter.alt, C | A};
  }
}

// A character's UTF-8 with bit 7 set, as a default xterm sends Alt.
std::string eightBit(char ch) {
  // For 'x', 78 becomes F8; its top two bits give the lead byte C3 and its low six bits give B8.
  // An ASCII argument lands in 80 to FF, so two bytes are enough and the lead is C2 or C3.
  const auto high = static_cast<unsigned char>(ch) | 0x80u;
  return {static_cast<char>(0xC0 | (high >> 6)), static_cast<char>(0x80 | (high & 0x3F))};
}

// Builds eight rows for each of the 26 letters, so that the three ways of sending Alt (Esc before
// the letter, Esc before its control byte, bit 7 set) are checked against one table of codes.
TEST(InputDecoderKeys, LettersPlainShiftCtrlAlt) {
  std::vector<KeyRow> rows;
  for (const LetterRow& letter : kLetters) {
    const char capital = static_cast<char>(letter.letter - 'a' + 'A');
    rows.push_back({"letter", std::string(1, letter.letter), letter.plain, 0});
    // No modifier is sent with a letter; the decoder has to infer Shift from the capital itself.
    rows.push_back({"capital", std::string(1, capital), letter.shift, S});
    rows.push_back(ctrlLetterRow(letter));
    rows.push_back({"Alt-letter", "\x1B"s + letter.letter, letter.alt, A});
    // For 'O' the bytes are 1B 4F, which also open an SS3 sequence, so that row can give its key
    // only once the timeout has passed.
    rows.push_back({"Shift-Alt-letter", "\x1B"s + capital, letter.alt, S | A});
    rows.push_back({"xterm Alt-letter", eightBit(letter.letter), letter.alt, A});
    // Alt with a capital keeps the small letter's Alt code and differs by the Shift bit alone: 'X'
    // arrives as C3 98 and gives 0x2D00 with S | A.
    rows.push_back({"xterm Shift-Alt-letter", eightBit(capital), letter.alt, S | A});
    rows.push_back(ctrlAltLetterRow(letter));
  }
  expectKeys(rows, plainDecoder);
}

// Column (a), xterm, VTE, Konsole and kitty, with the forms that tmux and screen share.
TEST(InputDecoderKeys, XtermFamily) {
  // Several rows may give one code, as ESC [ H and ESC O H do for Home, but one byte string must
  // not have two meanings. The Alt-1, Alt-9 and Alt-0 literals are split because a hex escape
  // takes in every hex digit after it: "\x1B1" would be one oversized character. Alt-F3, ESC [
  // 1;3R, has the shape of a cursor position report, which MalformedAndUnknownAreDropped expects
  // to vanish when it reads 12;40R.
  const std::vector<KeyRow> rows = {
      {"Enter", "\r", 0x1C0D, 0},
      {"keypad Enter, DECKPAM", "\x1BOM", 0x1C0D, 0},
      {"Backspace", "\x7F", 0x0E08, 0},
      {"Ctrl-H, Ctrl-Backspace", "\x08", 0x2308, C},
      {"Alt-Backspace", "\x1B\x7F", 0x0800, A},
      {"xterm Alt-Backspace", "\xC3\xBF", 0x0800, A},
      {"Tab", "\t", 0x0F09, 0},
      {"Shift-Tab", "\x1B[Z", 0x0F00, S},
      {"Esc", "\x1B", 0x011B, 0},
      {"Up", "\x1B[A", 0x4800, 0},
      {"Down", "\x1B[B", 0x5000, 0},
      {"Right", "\x1B[C", 0x4D00, 0},
      {"Left", "\x1B[D", 0x4B00, 0},
      {"Up, DECCKM", "\x1BOA", 0x4800, 0},
      {"Down, DECCKM", "\x1BOB", 0x5000, 0},
      {"Right, DECCKM", "\x1BOC", 0x4D00, 0},
      {"Left, DECCKM", "\x1BOD", 0x4B00, 0},
      {"Home", "\x1B[H", 0x4700, 0},
      {"End", "\x1B[F", 0x4F00, 0},
      {"Home, DECCKM", "\x1BOH", 0x4700, 0},
      {"End, DECCKM", "\x1BOF", 0x4F00, 0},
      {"PgUp", "\x1B[5~", 0x4900, 0},
      {"PgDn", "\x1B[6~", 0x5100, 0},
      {"Ins", "\x1B[2~", 0x5200, 0},
      {"Del", "\x1B[3~", 0x5300, 0},
      {"Ctrl-Left", "\x1B[1;5D", 0x7300, C},
      {"Ctrl-Right", "\x1B[1;5C", 0x7400, C},
      {"Ctrl-PgUp", "\x1B[5;5~", 0x8400, C},
      {"Ctrl-PgDn", "\x1B[6;5~", 0x7600, C},
      {"Shift-Up", "\x1B[1;2A", 0x4800, S},
      {"Shift-Down", "\x1B[1;2B", 0x5000, S},
      {"Shift-Left", "\x1B[1;2D", 0x4B00, S},
      {"Shift-Right", "\x1B[1;2C", 0x4D00, S},
      {"Shift-Home", "\x1B[1;2H", 0x4700, S},
      {"Shift-End", "\x1B[1;2F", 0x4F00, S},
      {"Shift-PgUp", "\x1B[5;2~", 0x4900, S},
      {"Shift-PgDn", "\x1B[6;2~", 0x5100, S},
      {"Shift-Ctrl-Left", "\x1B[1;6D", 0x7300, S | C},
      {"Shift-Ctrl-Right", "\x1B[1;6C", 0x7400, S | C},
      {"Shift-Ctrl-PgUp", "\x1B[5;6~", 0x8400, S | C},
      {"Shift-Ctrl-PgDn", "\x1B[6;6~", 0x7600, S | C},
      {"Shift-Ins", "\x1B[2;2~", 0x0500, S},
      {"Shift-Del", "\x1B[3;2~", 0x0700, S},
      {"Ctrl-Ins", "\x1B[2;5~", 0x0400, C},
      {"Ctrl-Del", "\x1B[3;5~", 0x0600, C},
      {"F1", "\x1BOP", 0x3B00, 0},
      {"F2", "\x1BOQ", 0x3C00, 0},
      {"F3", "\x1BOR", 0x3D00, 0},
      {"F4", "\x1BOS", 0x3E00, 0},
      {"F5", "\x1B[15~", 0x3F00, 0},
      {"F6", "\x1B[17~", 0x4000, 0},
      {"F7", "\x1B[18~", 0x4100, 0},
      {"F8", "\x1B[19~", 0x4200, 0},
      {"F9", "\x1B[20~", 0x4300, 0},
      {"F10", "\x1B[21~", 0x4400, 0},
      {"F11", "\x1B[23~", 0x8500, 0},
      {"F12", "\x1B[24~", 0x8600, 0},
      {"Shift-F6", "\x1B[17;2~", 0x5900, S},
      {"Ctrl-F5", "\x1B[15;5~", 0x6200, C},
      {"Alt-F1", "\x1B[1;3P", 0x6800, A},
      {"Alt-F2", "\x1B[1;3Q", 0x6900, A},
      {"Alt-F3, not a cursor report", "\x1B[1;3R", 0x6A00, A},
      {"Alt-F4", "\x1B[1;3S", 0x6B00, A},
      {"Konsole Alt-F1", "\x1BO3P", 0x6800, A},
      {"Konsole Alt-F2", "\x1BO3Q", 0x6900, A},
      {"Konsole Alt-F3", "\x1BO3R", 0x6A00, A},
      {"Konsole Alt-F4", "\x1BO3S", 0x6B00, A},
      {"Konsole Shift-F4", "\x1BO2S", 0x5700, S},
      {"Shift-F1", "\x1B[1;2P", 0x5400, S},
      {"Ctrl-F10", "\x1B[21;5~", 0x6700, C},
      {"Alt-F10", "\x1B[21;3~", 0x7100, A},
      {"Ctrl-F12", "\x1B[24;5~", 0x8A00, C},
      {"Alt-X", "\x1Bx", 0x2D00, A},
      {"xterm Alt-X", "\xC3\xB8", 0x2D00, A},
      {"Alt-Enter", "\x1B\r", 0x1C00, A},
      {"Alt-Esc", "\x1B\x1B", 0x0100, A},
      {"xterm Alt-Esc", "\xC2\x9B", 0x0100, A},
      {"xterm Alt-Tab", "\xC2\x89", 0xA500, A},
      {"Alt-1",
       "\x1B"
       "1",
       0x7800, A},
      {"Alt-9",
       "\x1B"
       "9",
       0x8000, A},
      {"Alt-0",
       "\x1B"
       "0",
       0x8100, A},
      {"Alt-minus", "\x1B-", 0x8200, A},
      {"Alt-=", "\x1B=", 0x8300, A},
      {"Ctrl-Space", "\0"s, 0x3920, C},
      {"Ctrl-backslash", "\x1C", 0x2B1C, C},
      {"Ctrl-]", "\x1D", 0x1B1D, C},
      {"Space", " ", 0x3920, 0},
      // Esc before a whole sequence: Alt with that key.
      {"Alt-Up, Esc-prefixed", "\x1B\x1B[A", 0x9800, A},
      {"Alt-Del, Esc-prefixed", "\x1B\x1B[3~", 0xA300, A},
      // The other-keys forms: xterm modifyOtherKeys, tmux extended keys, kitty.
      {"Ctrl-Tab, modifyOtherKeys", "\x1B[27;5;9~", 0x9400, C},
      {"Ctrl-Enter, modifyOtherKeys", "\x1B[27;5;13~", 0x1C0A, C},
      {"Ctrl-I, modifyOtherKeys 2", "\x1B[27;5;105~", 0x1709, C},
      {"Ctrl-H, modifyOtherKeys 2", "\x1B[27;5;104~", 0x2308, C},
      {"Ctrl-A, modifyOtherKeys 2", "\x1B[27;5;97~", 0x1E01, C},
      {"Alt-x, modifyOtherKeys 2", "\x1B[27;3;120~", 0x2D00, A},
      {"Alt-Backspace, modifyOtherKeys 2", "\x1B[27;3;127~", 0x0800, A},
      {"Shift-a, modifyOtherKeys 2", "\x1B[27;2;65~", 0x1E41, S},
      {"Ctrl-Tab, tmux", "\x1B[9;5u", 0x9400, C},
      {"Ctrl-Enter, tmux", "\x1B[13;5u", 0x1C0A, C},
      {"Ctrl-Backspace, tmux", "\x1B[127;5u", 0x0E7F, C},
      {"Ctrl-Shift-A, tmux", "\x1B[65;6u", 0x1E01, S | C},
      {"Esc, kitty", "\x1B[27u", 0x011B, 0},
      {"Ctrl-I, kitty", "\x1B[105;5u", 0x1709, C},
      {"Ctrl-M, kitty", "\x1B[109;5u", 0x320D, C},
      {"Ctrl-K, kitty", "\x1B[107;5u", 0x250B, C},
      {"Alt-Backspace, kitty", "\x1B[127;3u", 0x0800, A},
      {"F1, kitty", "\x1B[P", 0x3B00, 0},
      {"keypad Enter, kitty", "\x1B[57414u", 0x1C0D, 0},
      {"Ctrl with the Cyrillic letter on K, kitty", "\x1B[1083;5u", 0x250B, C},
      {"Ctrl-a with Caps Lock and Num Lock, kitty", "\x1B[97;197u", 0x1E01, C},
      {"qterminal Alt-Backspace", "\x1B\x08", 0x0800, A},
      // urxvt, whatever its terminfo entry holds: the small letters and the endings $ ^ @.
      {"urxvt Ctrl-Up", "\x1BOa", 0x8D00, C},
      {"urxvt Ctrl-Down", "\x1BOb", 0x9100, C},
      {"urxvt Ctrl-Right", "\x1BOc", 0x7400, C},
      {"urxvt Ctrl-Left", "\x1BOd", 0x7300, C},
      {"urxvt Shift-Up", "\x1B[a", 0x4800, S},
      {"urxvt Shift-Down", "\x1B[b", 0x5000, S},
      {"urxvt Shift-Right", "\x1B[c", 0x4D00, S},
      {"urxvt Shift-Left, and Ctrl-Shift-Left", "\x1B[d", 0x4B00, S},
      {"urxvt Alt-Ctrl-Left", "\x1B\x1BOd", 0x9B00, C | A},
      {"urxvt Alt-Shift-Left", "\x1B\x1B[d", 0x9B00, S | A},
      {"urxvt Ctrl-PgUp", "\x1B[5^", 0x8400, C},
      {"urxvt Ctrl-PgDn", "\x1B[6^", 0x7600, C},
      {"urxvt Ctrl-Ins", "\x1B[2^", 0x0400, C},
      {"urxvt Ctrl-Del", "\x1B[3^", 0x0600, C},
      {"urxvt Ctrl-Home", "\x1B[7^", 0x7700, C},
      {"urxvt Ctrl-End", "\x1B[8^", 0x7500, C},
      {"urxvt Ctrl-F5", "\x1B[15^", 0x6200, C},
      {"urxvt Ctrl-F10", "\x1B[21^", 0x6700, C},
      {"urxvt Shift-Ins", "\x1B[2$", 0x0500, S},
      {"urxvt Shift-Del", "\x1B[3$", 0x0700, S},
      {"urxvt Shift-Home", "\x1B[7$", 0x4700, S},
      {"urxvt Shift-End", "\x1B[8$", 0x4F00, S},
      {"urxvt Shift-PgDn", "\x1B[6$", 0x5100, S},
      {"urxvt Shift-F11", "\x1B[23$", 0x8700, S},
      {"urxvt Shift-F6, as F16", "\x1B[29~", 0x5900, S},
      {"urxvt Ctrl-Shift-PgUp", "\x1B[5@", 0x8400, S | C},
      {"urxvt Ctrl-Shift-Del", "\x1B[3@", 0x0600, S | C},
      {"urxvt Ctrl-Shift-Home", "\x1B[7@", 0x7700, S | C},
      {"urxvt Alt-Ctrl-PgUp", "\x1B\x1B[5^", 0x9900, C | A},
  };
  expectKeys(rows, plainDecoder);
}

// Column (b): where tmux and screen send what the xterm family does not.
TEST(InputDecoderKeys, TmuxAndScreen) {
  // Run on the same plain decoder as the xterm rows, so both families must be understood without
  // being told which one is at the other end: Home is ESC [ 1~ here and ESC [ H there. LF gives
  // Enter with no modifier, as in ctrlLetterRow.
  const std::vector<KeyRow> rows = {
      {"Home", "\x1B[1~", 0x4700, 0},
      {"End", "\x1B[4~", 0x4F00, 0},
      {"keypad Enter as LF", "\n", 0x1C0D, 0},
      {"Ctrl-B Ctrl-B", "\x02", 0x3002, C},
      {"Ctrl-A a (screen)", "\x01", 0x1E01, C},
      {"Shift-Home", "\x1B[1;2H", 0x4700, S},
      {"Shift-Ins from send-keys", "\x1B[2;2~", 0x0500, S},
      {"Esc joined with x", "\x1Bx", 0x2D00, A},
      {"Alt-Backspace through screen in a default xterm", "\xC3\xBF", 0x0800, A},
  };
  expectKeys(rows, plainDecoder);
}

// The calculator's and calendar's keys, on the main keyboard and the keypad.
TEST(InputDecoderKeys, CalculatorKeys) {
  // The character alone does not settle the code: 5 is 0x0635 from the main keyboard and 0x4C35
  // from the keypad, told apart by the SS3 form. The main + and * carry Shift, as on a US
  // keyboard, while the keypad's do not. The two slashes share 0x352F, and both Enter keys share
  // 0x1C0D.
  const std::vector<KeyRow> rows = {
      {"+", "+", 0x0D2B, S},
      {"-", "-", 0x0C2D, 0},
      {"*", "*", 0x092A, S},
      {"/", "/", 0x352F, 0},
      {"=", "=", 0x0D3D, 0},
      {"%", "%", 0x0625, S},
      {".", ".", 0x342E, 0},
      {"0", "0", 0x0B30, 0},
      {"1", "1", 0x0231, 0},
      {"5", "5", 0x0635, 0},
      {"9", "9", 0x0A39, 0},
      {"C", "C", 0x2E43, S},
      {"c", "c", 0x2E63, 0},
      {"_", "_", 0x0C5F, S},
      {"ё", "\xD1\x91", 0x29F1, 0},
      {"keypad +", "\x1BOk", 0x4E2B, 0},
      {"keypad -", "\x1BOm", 0x4A2D, 0},
      {"keypad *", "\x1BOj", 0x372A, 0},
      {"keypad /", "\x1BOo", 0x352F, 0},
      {"keypad .", "\x1BOn", 0x532E, 0},
      {"keypad 0", "\x1BOp", 0x5230, 0},
      {"keypad 1", "\x1BOq", 0x4F31, 0},
      {"keypad 4", "\x1BOt", 0x4B34, 0},
      {"keypad 5", "\x1BOu", 0x4C35, 0},
      {"keypad 5 with Num Lock off, DECCKM", "\x1BOE", 0x4C00, 0},
      {"keypad 5 with Num Lock off", "\x1B[E", 0x4C00, 0},
      {"Ctrl with keypad 5 with Num Lock off", "\x1B[1;5E", 0x4C00, C},
      {"keypad 9", "\x1BOy", 0x4939, 0},
      {"keypad Enter", "\x1BOM", 0x1C0D, 0},
  };
  expectKeys(rows, plainDecoder);
}

// The modifier parameter m = 1 + bits (Shift 1, Alt 2, Ctrl 4, Meta 8, Meta taken as Alt), on
// Left: Alt wins over Ctrl, and Ctrl over Shift.
TEST(InputDecoderKeys, ModifierParameter) {
  // One value of the modifier parameter, the code it must select and the modifiers reported with
  // it.
  struct Row {
    int m;
    std::uint16_t code;
    std::uint8_t modifiers;
  };
  // The parameter less one is the bit set. For 6 that is 5, Shift and Ctrl, giving Ctrl's code
  // 0x7300; for 11 it is 10, Meta and Alt, which fold into the one Alt bit and give 0x9B00. The
  // losing modifiers do not choose the code but are still reported.
  const Row rows[] = {
      {1, 0x4B00, 0},      {2, 0x4B00, S},          {3, 0x9B00, A},      {4, 0x9B00, S | A},
      {5, 0x7300, C},      {6, 0x7300, S | C},      {7, 0x9B00, A | C},  {8, 0x9B00, S | A | C},
      {9, 0x9B00, A},      {10, 0x9B00, S | A},     {11, 0x9B00, A},     {12, 0x9B00, S | A},
      {13, 0x9B00, A | C}, {14, 0x9B00, S | A | C}, {15, 0x9B00, A | C}, {16, 0x9B00, S | A | C},
  };
  std::vector<KeyRow> keys;
  for (const Row& row : rows)
    keys.push_back({"Left", "\x1B[1;" + std::to_string(row.m) + "D", row.code, row.modifiers});
  expectKeys(keys, plainDecoder);
}

// Every n of `CSI n ~`, and the Linux console's `CSI [ A` to `CSI [ E`.
TEST(InputDecoderKeys, TildeNumbers) {
  struct Row {
    int n;
    std::uint16_t code;
    std::uint8_t modifiers;
  };
  // Home is both 1 and 7, End both 4 and 8, because terminals differ. From 25 on the numbers mean
  // shifted function keys, 0x5600 being Shift-F3, so these rows expect the Shift bit though no
  // parameter carries it. The numbers have gaps, as at 16 and 22, so a code cannot be computed
  // from n.
  const Row rows[] = {
      {1, 0x4700, 0},  {2, 0x5200, 0},  {3, 0x5300, 0},  {4, 0x4F00, 0},  {5, 0x4900, 0},
      {6, 0x5100, 0},  {7, 0x4700, 0},  {8, 0x4F00, 0},  {11, 0x3B00, 0}, {12, 0x3C00, 0},
      {13, 0x3D00, 0}, {14, 0x3E00, 0}, {15, 0x3F00, 0}, {17, 0x4000, 0}, {18, 0x4100, 0},
      {19, 0x4200, 0}, {20, 0x4300, 0}, {21, 0x4400, 0}, {23, 0x8500, 0}, {24, 0x8600, 0},
      {25, 0x5600, S}, {26, 0x5700, S}, {28, 0x5800, S}, {29, 0x5900, S}, {31, 0x5A00, S},
      {32, 0x5B00, S}, {33, 0x5C00, S}, {34, 0x5D00, S},
  };
  std::vector<KeyRow> keys;
  for (const Row& row : rows)
    keys.push_back({"CSI n ~", "\x1B[" + std::to_string(row.n) + "~", row.code, row.modifiers});
  // F1 to F5 have consecutive scan codes, so 'A' gives 0x3B00 and 'E' 0x3F00. The cast is needed
  // because the sum is an int, which a braced uint16_t member does not accept.
  for (char final = 'A'; final <= 'E'; ++final)
    keys.push_back(
        {"CSI [ X", "\x1B[["s + final, static_cast<std::uint16_t>((0x3B + final - 'A') << 8), 0});
  expectKeys(keys, plainDecoder);
}

// Column (c), the Linux console: no modifier parameters, so the held modifiers come from the
// shift state reader.
TEST(InputDecoderKeys, LinuxConsole) {
  // `held` goes in through the reader and `modifiers` is expected out. They are separate because
  // some rows could otherwise hide a decoder that merely copies one to the other without choosing
  // the right code.
  struct Row {
    const char* key;
    std::string bytes;
    std::uint8_t held;  // what the reader reports
    std::uint16_t code;
    std::uint8_t modifiers;
  };
  // The same bytes change meaning with the held keys: ESC [ 23~ is F11 with nothing held and
  // Shift-F1 with Shift. Having a reader matters as well: ESC O R is the keypad * here but F3 on a
  // plain decoder, and ESC O S is the keypad - instead of F4. Right Shift selects the Shift code,
  // 0x0700 for Del, yet is reported as its own bit.
  const std::vector<Row> rows = {
      {"Enter", "\r", 0, 0x1C0D, 0},
      {"Backspace", "\x7F", 0, 0x0E08, 0},
      {"Ctrl-Backspace", "\x08", C, 0x2308, C},
      {"Alt-Backspace", "\x1B\x7F", A, 0x0800, A},
      {"Tab", "\t", 0, 0x0F09, 0},
      {"Shift-Tab", "\t", S, 0x0F00, S},
      {"Up", "\x1B[A", 0, 0x4800, 0},
      {"Home", "\x1B[1~", 0, 0x4700, 0},
      {"End", "\x1B[4~", 0, 0x4F00, 0},
      {"Ctrl-Left", "\x1B[D", C, 0x7300, C},
      {"Ctrl-Right", "\x1B[C", C, 0x7400, C},
      {"Ctrl-PgUp", "\x1B[5~", C, 0x8400, C},
      {"Ctrl-PgDn", "\x1B[6~", C, 0x7600, C},
      {"Shift-Up", "\x1B[A", S, 0x4800, S},
      {"Shift-Right", "\x1B[C", S, 0x4D00, S},
      {"Shift-Home", "\x1B[1~", S, 0x4700, S},
      {"Shift-End", "\x1B[4~", S, 0x4F00, S},
      {"Shift-Ctrl-Left", "\x1B[D", S | C, 0x7300, S | C},
      {"Shift-Ctrl-PgDn", "\x1B[6~", S | C, 0x7600, S | C},
      {"Shift-Ins", "\x1B[2~", S, 0x0500, S},
      {"Shift-Del", "\x1B[3~", S, 0x0700, S},
      {"Ctrl-Ins", "\x1B[2~", C, 0x0400, C},
      {"Ctrl-Del", "\x1B[3~", C, 0x0600, C},
      {"right Shift-Del", "\x1B[3~", kModRightShift, 0x0700, kModRightShift},
      {"F1", "\x1B[[A", 0, 0x3B00, 0},
      {"F4", "\x1B[[D", 0, 0x3E00, 0},
      {"F5", "\x1B[[E", 0, 0x3F00, 0},
      {"F6", "\x1B[17~", 0, 0x4000, 0},
      {"F10", "\x1B[21~", 0, 0x4400, 0},
      {"Ctrl-F5", "\x1B[[E", C, 0x6200, C},
      {"F11", "\x1B[23~", 0, 0x8500, 0},
      {"Shift-F1", "\x1B[23~", S, 0x5400, S},
      {"Shift-F2", "\x1B[24~", S, 0x5500, S},
      {"Shift-F6", "\x1B[29~", S, 0x5900, S},
      {"Shift-F10", "\x1B[34~", S, 0x5D00, S},
      {"Alt-X", "\x1Bx", A, 0x2D00, A},
      {"keypad Enter, DECKPAM", "\x1BOM", 0, 0x1C0D, 0},
      {"keypad +, DECKPAM", "\x1BOl", 0, 0x4E2B, 0},
      {"keypad -, DECKPAM", "\x1BOS", 0, 0x4A2D, 0},
      {"keypad *, DECKPAM", "\x1BOR", 0, 0x372A, 0},
      {"keypad /, DECKPAM", "\x1BOQ", 0, 0x352F, 0},
      {"keypad ., DECKPAM", "\x1BOn", 0, 0x532E, 0},
      {"keypad 7, DECKPAM", "\x1BOw", 0, 0x4737, 0},
      {"Shift with keypad 4", "\x1BOt", S, 0x4B34, S},
  };
  // Rows go to expectKeys one at a time, since the decoder must be built around the modifiers of
  // that row.
  for (const Row& row : rows) {
    std::uint8_t held = row.held;
    // Both lambdas refer to `held` by reference, so it has to outlive every decoder made here. It
    // does, because expectKeys returns before the loop body ends.
    auto make = [&held] {
      InputDecoder decoder;
      decoder.setShiftStateReader([&held] { return held; });
      return decoder;
    };
    expectKeys({{row.key, row.bytes, row.code, row.modifiers}}, make);
  }
}

// The reader is consulted for keys without a parameter only; a parameter says it all.
TEST(InputDecoderKeys, ParameterWinsOverShiftState) {
  // One decoder serves both checks, with a reader that reports Ctrl all the time, so anything
  // wrongly taken from the reader would show.
  InputDecoder decoder;
  decoder.setShiftStateReader([] { return kModCtrl; });
  // Parameter 2 is Shift alone, so Left keeps 0x4B00. Had the reader's Ctrl been mixed in, the
  // code would be 0x7300.
  EXPECT_EQ(describe(decodeWhole(decoder, "\x1B[1;2D")), describe({key(0x4B00, S)}));
  // A typed letter keeps its plain code and no modifier even while the reader says Ctrl: a Ctrl-A
  // would have arrived as the byte 01.
  EXPECT_EQ(describe(decodeWhole(decoder, "a")), describe({key(0x1E61, 0)}));
}

TEST(InputDecoderText, CyrillicCarriesTheScanCodeOfItsKey) {
  // The low byte is the character in CP866 and the high byte the key it sits on in the Russian
  // layout: 0x25AB is AB on the K key. Alt clears the character, so Alt with that letter equals
  // Alt-K, 0x2500. A character that no key types has scan code 00.
  const std::vector<KeyRow> rows = {
      {"л", "л", 0x25AB, 0},
      {"Л", "Л", 0x258B, S},
      {"й", "й", 0x10A9, 0},
      {"я", "я", 0x2CEF, 0},
      {"ё", "ё", 0x29F1, 0},
      {"Ё", "Ё", 0x29F0, S},
      {"№", "№", 0x04FC, S},
      {"Alt-л is Alt-K", "\x1Bл", 0x2500, A},
      {"Alt-Л", "\x1BЛ", 0x2500, S | A},
      {"Alt-ч is Alt-X", "\x1Bч", 0x2D00, A},
      {"Alt-ё", "\x1Bё", 0x2900, A},
      {"a box-drawing line, on no key", "─", 0x00C4, 0},
  };
  expectKeys(rows, plainDecoder);
}

// Characters CP866 lacks, and malformed UTF-8, are dropped; what follows them is kept.
TEST(InputDecoderText, DropsWhatCp866LacksAndMalformedBytes) {
  struct Row {
    const char* what;
    std::string bytes;
  };
  // A q is added to each row, and it must be the one event that comes out. For the cut lead bytes
  // this checks that q is not swallowed as a continuation byte; for Alt with an emoji, that no
  // stray Esc is left behind.
  const Row rows[] = {
      {"a letter CP866 lacks", "ł"},
      {"a sign CP866 lacks", "€"},
      {"an emoji", "\xF0\x9F\x98\x80"},
      {"a symbol CP866 shows for a control byte", "☺"},
      {"a lone continuation byte", "\x80"},
      {"a lead byte cut short by ASCII", "\xD0"},
      {"a three-byte lead cut short", "\xE2\x94"},
      {"an overlong form", "\xC0\xAF"},
      {"a surrogate", "\xED\xA0\x80"},
      {"a byte that is never UTF-8", "\xFF"},
      {"Alt with an emoji", "\x1B\xF0\x9F\x98\x80"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    InputDecoder decoder;
    EXPECT_EQ(describe(decodeWhole(decoder, row.bytes + "q")), describe({key(0x1071)}));
    // A fresh decoder for the bytewise run, so that nothing the first run left can help or spoil
    // it.
    InputDecoder bytewise;
    EXPECT_EQ(describe(decodeBytewise(bytewise, row.bytes + "q")), describe({key(0x1071)}));
  }
}

// With this setting on, Alt is expected as an Esc prefix, so two-byte UTF-8 in the Latin-1 range
// is taken as plain characters and no longer as Alt.
TEST(InputDecoderText, MetaSendsEscapeMakesLatin1Characters) {
  InputDecoder decoder;
  decoder.setMetaSendsEscape(true);
  // Of the three characters CP866 has the degree sign alone, at F8, and it sits on no key: hence
  // 0x00F8. The bytes C3 B8, Alt-x on a plain decoder, are a letter here and are dropped, as is
  // the last one.
  EXPECT_EQ(describe(decodeWhole(decoder, "°\xC3\xB8é")), describe({key(0x00F8)}));
  // The Esc form of Alt has to keep working under the setting.
  EXPECT_EQ(describe(decodeWhole(decoder, "\x1Bx")), describe({key(0x2D00, A)}));
}

// Broken and unknown sequences go; the bytes after them stay.
TEST(InputDecoderSequences, MalformedAndUnknownAreDropped) {
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
  };
  // Two rules meet in this table. A sequence broken by a byte that cannot belong to it is dropped
  // and that byte is read afresh, so ESC [ 1;5 CR x gives Enter and x. A complete but unknown
  // sequence goes with its final byte, so ESC [ 99~ leaves just the q. With a doubled Esc the
  // following bytes decide: before a letter the first is the Esc key and the second is Alt, while
  // before a mouse report the extra Esc vanishes.
  const std::vector<Row> rows = {
      {"a CSI broken by Esc", "\x1B[1;5\x1B[A", {key(0x4800)}},
      {"a CSI broken by CR", "\x1B[1;5\rx", {key(0x1C0D), key(0x2D78)}},
      {"a CSI broken by a UTF-8 letter", "\x1B[2л", {key(0x25AB)}},
      {"an SS3 broken by a control byte", "\x1BO5\x01", {key(0x1E01, C)}},
      {"an unknown SS3", "\x1BOzq", {key(0x1071)}},
      {"an unknown CSI", "\x1B[99~q", {key(0x1071)}},
      {"an unknown final", "\x1B[5;5Yq", {key(0x1071)}},
      {"a cursor position report", "\x1B[12;40Rq", {key(0x1071)}},
      {"focus in and out", "\x1B[I\x1B[Oq", {key(0x1071)}},
      {"a device attributes reply", "\x1B[?62;22cq", {key(0x1071)}},
      {"a kitty flags reply", "\x1B[?1uq", {key(0x1071)}},
      {"kitty key releases", "\x1B[97;5:3u\x1B[1;2:3D\x1B[5;1:3~q", {key(0x1071)}},
      {"a kitty key repeat is a press", "\x1B[1;5:2D", {key(0x7300, C)}},
      {"a stray paste end", "\x1B[201~q", {key(0x1071)}},
      {"a Linux F-key with a wrong final", "\x1B[[Zq", {key(0x2C5A, S), key(0x1071)}},
      {"an endless parameter run", "\x1B[" + std::string(100, '1') + "~q", {key(0x1071)}},
      {"Esc before a mouse report",
       "\x1B\x1B[<0;1;1M\x1B[<0;1;1m",
       {mouse(InputKind::MousePress, 0, 0, kButtonLeft), mouse(InputKind::MouseRelease, 0, 0, 0)}},
      {"two keys in one read", "\x1B[A\x1BOB", {key(0x4800), key(0x5000)}},
      {"Esc, then Alt-x, in one read", "\x1B\x1Bx", {key(0x011B), key(0x2D00, A)}},
      {"Esc, then Alt-л, in one read", "\x1B\x1Bл", {key(0x011B), key(0x2500, A)}},
      {"Esc, then a default xterm's Alt-x", "\x1B\xC3\xB8", {key(0x011B), key(0x2D00, A)}},
      {"Esc, then Alt-Esc", "\x1B\x1B\x1B", {key(0x011B), key(0x0100, A)}},
      {"urxvt's Shift-Del, then a letter", "\x1B[3$q", {key(0x0700, S), key(0x1071)}},
      {"a $ after more than a number ends nothing", "\x1B[1;2$yq", {key(0x1071)}},
      {"an rxvt ending after two numbers", "\x1B[5;5^q", {key(0x1071)}},
      {"an rxvt ending after no key's number", "\x1B[99^\x1B[9$q", {key(0x1071)}},
      {"a key, Esc alone, and a key", "a\x1B", {key(0x1E61), key(0x011B)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Whole and bytewise runs must agree, since a read may end inside a sequence at any byte. Each
    // gets its own decoder.
    InputDecoder whole;
    EXPECT_EQ(describe(decodeWhole(whole, row.bytes)), describe(row.events));
    InputDecoder bytewise;
    EXPECT_EQ(describe(decodeBytewise(bytewise, row.bytes)), describe(row.events));
  }
}

// Pins the default timeout of 100 ms and both of its edges, on a clock that the test supplies
// itself.
TEST(InputDecoderTimeout, LoneEscWaitsForTheTimeout) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  // With nothing held back there is no deadline, and -1 says so.
  EXPECT_EQ(decoder.msUntilExpiry(0), -1);
  decoder.feed("\x1B", 1000, out);
  EXPECT_TRUE(out.empty());
  // Fed at 1000, the Esc is due at 1100, so 70 ms remain at 1030.
  EXPECT_EQ(decoder.msUntilExpiry(1030), 70);
  decoder.expire(1099, out);
  EXPECT_TRUE(out.empty());
  // The deadline itself counts as passed: nothing at 1099, the Esc key at 1100.
  decoder.expire(1100, out);
  EXPECT_EQ(describe(out), describe({key(0x011B)}));
  EXPECT_EQ(decoder.msUntilExpiry(1100), -1);
}

TEST(InputDecoderTimeout, WhatFollowsDecidesBeforeTheTimeout) {
  struct Row {
    const char* what;
    std::string first, second;
    // The time of the second read is also the gap between the two reads, to be compared with the
    // 100 ms timeout.
    std::uint64_t secondAt;  // the first arrives at 0
    std::vector<InputEvent> events;
  };
  // The first two rows straddle the limit: at 99 ms Esc and x join into Alt-x, at 100 they are two
  // keys. In the late row the held ESC [ 1; is gone by 150 ms, so 5D is read as typed text, a 5
  // and a capital D with Shift.
  const std::vector<Row> rows = {
      {"x within the timeout: Alt-x", "\x1B", "x", 99, {key(0x2D00, A)}},
      {"x after it: Esc, then x", "\x1B", "x", 100, {key(0x011B), key(0x2D78)}},
      {"a sequence cut in two", "\x1B[1;", "5D", 60, {key(0x7300, C)}},
      {"a cut sequence whose end is late is dropped",
       "\x1B[1;",
       "5D",
       150,
       {key(0x0635, 0), key(0x2044, S)}},
      {"UTF-8 cut in two", "\xD0", "\xBB", 50, {key(0x25AB)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    InputDecoder decoder;
    std::vector<InputEvent> out;
    decoder.feed(row.first, 0, out);
    // There is no expire() between the reads, so feed() has to apply the timeout to what it holds
    // before it looks at the new bytes. The 100 and 150 ms rows depend on that order.
    decoder.feed(row.second, row.secondAt, out);
    // Far past any wait these rows can leave, so that a wrongly held item would come out and fail
    // the comparison.
    decoder.expire(row.secondAt + 1000, out);
    EXPECT_EQ(describe(out), describe(row.events));
  }
}

TEST(InputDecoderTimeout, WhatTheTimeoutCompletes) {
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
  };
  // What is left at the timeout is a key if a person could have typed it: Esc, or Esc with one
  // more key, where the capital O adds Shift to Alt. Longer remains, such as ESC [ 1;5, can only
  // be a cut sequence and give no event.
  const std::vector<Row> rows = {
      {"Esc", "\x1B", {key(0x011B)}},
      {"Esc Esc is Alt-Esc", "\x1B\x1B", {key(0x0100, A)}},
      {"Esc [ is Alt-[", "\x1B[", {key(0x1A00, A)}},
      {"Esc O is Alt-O", "\x1BO", {key(0x1800, S | A)}},
      {"a truncated CSI is dropped", "\x1B[1;5", {}},
      {"a truncated SS3 is dropped", "\x1BO3", {}},
      {"truncated UTF-8 is dropped", "\xE2\x94", {}},
      {"a lone UTF-8 lead byte is dropped", "\xD0", {}},
      {"Alt with truncated UTF-8 is dropped", "\x1B\xD0", {}},
      {"a truncated legacy mouse report is dropped", "\x1B[M a", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A timeout of 40 ms instead of the default, which shows that the constructor's value is the
    // one used: 30 ms remain at 10, nothing comes at 39, and the item is settled at 40.
    InputDecoder decoder(TerminfoKeys{}, 40);
    std::vector<InputEvent> out;
    decoder.feed(row.bytes, 0, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(decoder.msUntilExpiry(10), 30);
    decoder.expire(39, out);
    EXPECT_TRUE(out.empty());
    decoder.expire(40, out);
    EXPECT_EQ(describe(out), describe(row.events));
    // Holds for the dropped rows too: discarded bytes must not leave a deadline behind, or a
    // caller waiting on it would wake for nothing.
    EXPECT_EQ(decoder.msUntilExpiry(40), -1);
  }
}

// Builds an SGR mouse report. Coordinates count from 1, and the final is M for a press or move and
// m for a release: sgr(0, 10, 2, 'm') is ESC [ <0;10;2m.
std::string sgr(int cb, int x, int y, char final = 'M') {
  return "\x1B[<" + std::to_string(cb) + ";" + std::to_string(x) + ";" + std::to_string(y) + final;
}
// Builds the older report, three raw bytes each offset by 32: column 10 is sent as 42, an
// asterisk. A coordinate must not exceed 223, since 223 + 32 = 255 fills the byte; 200 is sent as
// 232, which the decoder must not take for UTF-8.
std::string legacyMouse(int cb, int x, int y) {
  return {'\x1B',
          '[',
          'M',
          static_cast<char>(cb + 32),
          static_cast<char>(x + 32),
          static_cast<char>(y + 32)};
}

TEST(InputDecoderMouse, Reports) {
  using K = InputKind;
  // Events count cells from 0, so a report for column 10, row 2 is expected at 9, 1.
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
  };
  // The button number is a sum: 32 marks motion, 64 the wheel, and 4, 8 and 16 are Shift, Alt and
  // Ctrl. So 35 is 32 + 3, a move with no button, and 80 is 64 + 16, a wheel step up with Ctrl. An
  // event's buttons are those held after it: with middle and right down, releasing the middle
  // leaves the right. A legacy release sends 3, which does not name the button.
  const std::vector<Row> rows = {
      {"left press and release at column 10, row 2",
       sgr(0, 10, 2) + sgr(0, 10, 2, 'm'),
       {mouse(K::MousePress, 9, 1, kButtonLeft), mouse(K::MouseRelease, 9, 1, 0)}},
      {"a drag: press, moves, release",
       sgr(0, 5, 3) + sgr(32, 6, 3) + sgr(32, 7, 4) + sgr(0, 7, 4, 'm'),
       {mouse(K::MousePress, 4, 2, kButtonLeft), mouse(K::MouseMove, 5, 2, kButtonLeft),
        mouse(K::MouseMove, 6, 3, kButtonLeft), mouse(K::MouseRelease, 6, 3, 0)}},
      {"a move to the same cell is no move",
       sgr(0, 5, 3) + sgr(32, 5, 3) + sgr(32, 6, 3),
       {mouse(K::MousePress, 4, 2, kButtonLeft), mouse(K::MouseMove, 5, 2, kButtonLeft)}},
      {"middle and right buttons",
       sgr(1, 1, 1) + sgr(2, 1, 1) + sgr(1, 1, 1, 'm'),
       {mouse(K::MousePress, 0, 0, kButtonMiddle),
        mouse(K::MousePress, 0, 0, kButtonMiddle | kButtonRight),
        mouse(K::MouseRelease, 0, 0, kButtonRight)}},
      {"motion with no button, and with the right one",
       sgr(35, 2, 2) + sgr(34, 3, 2),
       {mouse(K::MouseMove, 1, 1, 0), mouse(K::MouseMove, 2, 1, kButtonRight)}},
      {"wheel up and down, no release",
       sgr(64, 4, 4) + sgr(65, 4, 4) + sgr(64, 4, 4, 'm'),
       {wheel(3, 3, -1), wheel(3, 3, 1)}},
      {"modifiers: Alt click, Ctrl click, Ctrl wheel, Alt wheel, Shift wheel",
       sgr(8, 1, 1) + sgr(8, 1, 1, 'm') + sgr(16, 1, 1) + sgr(16, 1, 1, 'm') + sgr(80, 1, 1) +
           sgr(72, 1, 1) + sgr(68, 1, 1),
       {mouse(K::MousePress, 0, 0, kButtonLeft, A), mouse(K::MouseRelease, 0, 0, 0, A),
        mouse(K::MousePress, 0, 0, kButtonLeft, C), mouse(K::MouseRelease, 0, 0, 0, C),
        wheel(0, 0, -1, C), wheel(0, 0, -1, A), wheel(0, 0, -1, S)}},
      {"the bottom-right cell of 80x25",
       sgr(0, 80, 25),
       {mouse(K::MousePress, 79, 24, kButtonLeft)}},
      {"coordinates beyond 223", sgr(0, 300, 240), {mouse(K::MousePress, 299, 239, kButtonLeft)}},
      {"horizontal wheel and buttons 8 and up are ignored",
       sgr(66, 1, 1) + sgr(67, 1, 1) + sgr(128, 1, 1),
       {}},
      {"a report with a zero or missing coordinate is dropped",
       sgr(0, 0, 3) + "\x1B[<0;5M" + "q",
       {key(0x1071)}},
      {"legacy press and release at column 10, row 2",
       legacyMouse(0, 10, 2) + legacyMouse(3, 10, 2),
       {mouse(K::MousePress, 9, 1, kButtonLeft), mouse(K::MouseRelease, 9, 1, 0)}},
      {"legacy wheel up and Alt press",
       legacyMouse(64, 3, 3) + legacyMouse(8, 3, 3),
       {wheel(2, 2, -1), mouse(K::MousePress, 2, 2, kButtonLeft, A)}},
      {"legacy report with raw high bytes",
       legacyMouse(0, 200, 150),
       {mouse(K::MousePress, 199, 149, kButtonLeft)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new decoder for each run is essential here: held buttons and the last cell carry over from
    // report to report, so a button left down by one row would appear in the events of the next.
    InputDecoder whole;
    EXPECT_EQ(describe(decodeWhole(whole, row.bytes)), describe(row.events));
    InputDecoder bytewise;
    EXPECT_EQ(describe(decodeBytewise(bytewise, row.bytes)), describe(row.events));
  }
}

TEST(InputDecoderPaste, OneEventInCp866WithCrLineBreaks) {
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
  };
  // CR LF, LF and CR each become one CR, so a CR LF must not count twice even when a read ends
  // between its bytes. Between the markers an Esc begins no key, but it may begin the end marker:
  // ESC [ 20 has to be held until the x shows that it is text. The FF literal is split because the
  // b after it is a hex digit.
  const std::vector<Row> rows = {
      {"line breaks CR LF, LF and CR",
       "\x1B[200~ab\r\ncd\nef\rg\x1B[201~",
       {paste("ab\rcd\ref\rg")}},
      {"Russian text", "\x1B[200~Привет, мир\x1B[201~", {paste(std::string("Привет, мир"_cp866))}},
      {"Esc and sequences inside are text", "\x1B[200~\x1B[A\x1B\x1B[201~", {paste("\x1B[A\x1B")}},
      {"what CP866 lacks is dropped",
       "\x1B[200~a\xF0\x9F\x98\x80\xFF"
       "b\x1B[201~",
       {paste("ab")}},
      {"keys around it", "x\x1B[200~y\x1B[201~z", {key(0x2D78), paste("y"), key(0x2C7A)}},
      {"an empty paste gives nothing", "\x1B[200~\x1B[201~q", {key(0x1071)}},
      {"a marker look-alike inside", "\x1B[200~\x1B[20x\x1B[201~", {paste("\x1B[20x")}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    InputDecoder whole;
    EXPECT_EQ(describe(decodeWhole(whole, row.bytes)), describe(row.events));
    InputDecoder bytewise;
    EXPECT_EQ(describe(decodeBytewise(bytewise, row.bytes)), describe(row.events));
  }
}

// A paste waits a full second, not the 100 ms of an Esc, and the second is counted from the last
// bytes received, not from the start of the paste.
TEST(InputDecoderPaste, WithoutItsEndMarkerEndsAfterASecondOfSilence) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed("\x1B[200~abc", 0, out);
  decoder.feed("def\x1B[2", 800, out);  // an Esc timeout later: still the paste
  EXPECT_TRUE(out.empty());
  // The last read came at 800, so the paste ends at 1800 and 800 ms remain at 1000.
  EXPECT_EQ(decoder.msUntilExpiry(1000), 800);
  decoder.expire(1799, out);
  EXPECT_TRUE(out.empty());
  decoder.expire(1800, out);
  // The held ESC [ 2 could have been the start of the end marker; when the paste ends by silence
  // it is kept as text and not lost.
  EXPECT_EQ(describe(out), describe({paste("abcdef\x1B[2")}));
  out.clear();
  // Paste mode must be over by now: the q is a key and not more pasted text.
  decoder.feed("q", 1900, out);
  EXPECT_EQ(describe(out), describe({key(0x1071)}));
}

TEST(InputDecoderTerminfo, TheTerminalsOwnStrings) {
  // An entry gives the unmodified key's code and its modifiers, not the final code: Ins with Shift
  // is entered as 0x5200 and comes out as 0x0500. The entry for 08 overrides the built-in reading,
  // which is Ctrl-H, 0x2308.
  const TerminfoKeys rxvt = {
      {"\x1B[2$", 0x5200, kModShift},
      {"\x1B[3$", 0x5300, kModShift},
      {"\x1B[d", 0x4B00, kModShift},
      {"\x1B[7~", 0x4700, 0},
      {"\x08", 0x0E08, 0},
  };
  // The last two rows use strings that are not in the table, to check that it adds to the built-in
  // forms and does not replace them.
  const std::vector<KeyRow> rows = {
      {"Shift-Ins", "\x1B[2$", 0x0500, S},
      {"Shift-Del", "\x1B[3$", 0x0700, S},
      {"Shift-Left", "\x1B[d", 0x4B00, S},
      {"Home", "\x1B[7~", 0x4700, 0},
      {"Backspace that sends 08", "\x08", 0x0E08, 0},
      {"Backspace 7F still", "\x7F", 0x0E08, 0},
      {"the built-in forms still", "\x1B[2;5~", 0x0400, C},
  };
  // Capturing the table by reference is enough, as it lives until the test ends and the factory is
  // used during this call.
  expectKeys(rows, [&rxvt] { return InputDecoder(rxvt); });
}

}  // namespace
}  // namespace quorlane::testing
