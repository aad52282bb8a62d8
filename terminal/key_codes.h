// The 16-bit key codes of the DOS keyboard: scan code in the high byte, character in the low.
// Keys without a character carry 0 there. Five combinations have codes of the framework's own.
#pragma once

#include <cstdint>

namespace quorlane {

inline constexpr std::uint16_t kKeyEsc = 0x011B;
inline constexpr std::uint16_t kKeyAltEsc = 0x0100;
inline constexpr std::uint16_t kKeyBackspace = 0x0E08;
inline constexpr std::uint16_t kKeyCtrlBackspace = 0x0E7F;
inline constexpr std::uint16_t kKeyTab = 0x0F09;
inline constexpr std::uint16_t kKeyShiftTab = 0x0F00;
inline constexpr std::uint16_t kKeyCtrlTab = 0x9400;
inline constexpr std::uint16_t kKeyAltTab = 0xA500;
inline constexpr std::uint16_t kKeyEnter = 0x1C0D;
inline constexpr std::uint16_t kKeyCtrlEnter = 0x1C0A;
inline constexpr std::uint16_t kKeyAltEnter = 0x1C00;
inline constexpr std::uint16_t kKeySpace = 0x3920;  // the same with Shift, Ctrl and Alt

inline constexpr std::uint16_t kKeyUp = 0x4800;
inline constexpr std::uint16_t kKeyDown = 0x5000;
inline constexpr std::uint16_t kKeyLeft = 0x4B00;
inline constexpr std::uint16_t kKeyRight = 0x4D00;
inline constexpr std::uint16_t kKeyHome = 0x4700;
inline constexpr std::uint16_t kKeyEnd = 0x4F00;
inline constexpr std::uint16_t kKeyPgUp = 0x4900;
inline constexpr std::uint16_t kKeyPgDn = 0x5100;
inline constexpr std::uint16_t kKeyIns = 0x5200;
inline constexpr std::uint16_t kKeyDel = 0x5300;
inline constexpr std::uint16_t kKeyKeypadCentre = 0x4C00;  // keypad 5 with Num Lock off

inline constexpr std::uint16_t kKeyCtrlUp = 0x8D00;
inline constexpr std::uint16_t kKeyCtrlDown = 0x9100;
inline constexpr std::uint16_t kKeyCtrlLeft = 0x7300;
inline constexpr std::uint16_t kKeyCtrlRight = 0x7400;
inline constexpr std::uint16_t kKeyCtrlHome = 0x7700;
inline constexpr std::uint16_t kKeyCtrlEnd = 0x7500;
inline constexpr std::uint16_t kKeyCtrlPgUp = 0x8400;
inline constexpr std::uint16_t kKeyCtrlPgDn = 0x7600;

// The framework's own codes for the clipboard keys and Alt-Backspace.
inline constexpr std::uint16_t kKeyCtrlIns = 0x0400;
inline constexpr std::uint16_t kKeyShiftIns = 0x0500;
inline constexpr std::uint16_t kKeyCtrlDel = 0x0600;
inline constexpr std::uint16_t kKeyShiftDel = 0x0700;
inline constexpr std::uint16_t kKeyAltBackspace = 0x0800;

// Function keys: F1 to F10 are consecutive scan codes, and so are their Shift, Ctrl and Alt
// forms; F11 and F12 sit elsewhere.
constexpr std::uint16_t keyF(int n) {
  return static_cast<std::uint16_t>(n <= 10 ? (0x3A + n) << 8 : (0x84 + n - 10) << 8);
}
constexpr std::uint16_t keyShiftF(int n) {
  return static_cast<std::uint16_t>(n <= 10 ? (0x53 + n) << 8 : (0x86 + n - 10) << 8);
}
constexpr std::uint16_t keyCtrlF(int n) {
  return static_cast<std::uint16_t>(n <= 10 ? (0x5D + n) << 8 : (0x88 + n - 10) << 8);
}
constexpr std::uint16_t keyAltF(int n) {
  return static_cast<std::uint16_t>(n <= 10 ? (0x67 + n) << 8 : (0x8A + n - 10) << 8);
}

// The scan code of the key that carries a Latin letter ('a' to 'z' or 'A' to 'Z'); 0 otherwise.
constexpr std::uint8_t letterScanCode(char letter) {
  constexpr std::uint8_t scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (letter >= 'a' && letter <= 'z') return scans[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return scans[letter - 'A'];
  return 0;
}

// Ctrl with a letter: the letter's scan code and the control character 1 to 26.
constexpr std::uint16_t keyCtrl(char letter) {
  const int index = (letter >= 'a' ? letter - 'a' : letter - 'A');
  return static_cast<std::uint16_t>(letterScanCode(letter) << 8 | (index + 1));
}
// Alt with a letter: the letter's scan code and no character.
constexpr std::uint16_t keyAlt(char letter) {
  return static_cast<std::uint16_t>(letterScanCode(letter) << 8);
}
// Alt with a digit: Alt-1 0x7800 to Alt-9 0x8000, Alt-0 0x8100.
constexpr std::uint16_t keyAltDigit(char digit) {
  return static_cast<std::uint16_t>((digit == '0' ? 0x81 : 0x77 + (digit - '0')) << 8);
}
inline constexpr std::uint16_t kKeyAltMinus = 0x8200;
inline constexpr std::uint16_t kKeyAltEquals = 0x8300;

}  // namespace quorlane
