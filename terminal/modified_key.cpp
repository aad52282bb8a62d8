#include "terminal/modified_key.h"

#include <array>

#include "terminal/input_event.h"
#include "terminal/key_codes.h"

namespace quorlane {
namespace {

constexpr std::uint8_t scanOf(std::uint16_t key) {
  return static_cast<std::uint8_t>(key >> 8);
}

// The grey navigation keys and their Shift, Ctrl and Alt codes (0: as plain).
struct NavigationKey {
  std::uint16_t plain, shift, ctrl, alt;
};
constexpr std::array<NavigationKey, 10> kNavigation = {{
    {kKeyUp, 0, kKeyCtrlUp, 0x9800},
    {kKeyDown, 0, kKeyCtrlDown, 0xA000},
    {kKeyLeft, 0, kKeyCtrlLeft, 0x9B00},
    {kKeyRight, 0, kKeyCtrlRight, 0x9D00},
    {kKeyHome, 0, kKeyCtrlHome, 0x9700},
    {kKeyEnd, 0, kKeyCtrlEnd, 0x9F00},
    {kKeyPgUp, 0, kKeyCtrlPgUp, 0x9900},
    {kKeyPgDn, 0, kKeyCtrlPgDn, 0xA100},
    {kKeyIns, kKeyShiftIns, kKeyCtrlIns, 0xA200},
    {kKeyDel, kKeyShiftDel, kKeyCtrlDel, 0xA300},
}};

// The keys whose character is a control code, with their Shift, Ctrl and Alt codes.
constexpr std::array<NavigationKey, 5> kControlKeys = {{
    {kKeyTab, kKeyShiftTab, kKeyCtrlTab, kKeyAltTab},
    {kKeyEnter, 0, kKeyCtrlEnter, kKeyAltEnter},
    {kKeyBackspace, 0, kKeyCtrlBackspace, kKeyAltBackspace},
    {kKeyEsc, 0, 0, kKeyAltEsc},
    {kKeySpace, 0, 0, 0},
}};

// F1 to F12 by the scan code of the plain key; 0 for another key.
int functionKeyNumber(std::uint16_t key) {
  if (key & 0xFF) return 0;
  for (int n = 1; n <= 12; ++n)
    if (key == keyF(n)) return n;
  return 0;
}

// The Ctrl codes of the keys that have one besides the letters: Ctrl-[ Ctrl-] Ctrl-\ Ctrl-2
// Ctrl-6 and Ctrl-minus.
std::uint16_t ctrlPunctuation(std::uint8_t scan) {
  switch (scan) {
    case 0x1A:
      return 0x1A1B;
    case 0x1B:
      return 0x1B1D;
    case 0x2B:
      return 0x2B1C;
    case 0x03:
      return 0x0300;
    case 0x07:
      return 0x071E;
    case 0x0C:
      return 0x0C1F;
    default:
      return 0;
  }
}

constexpr std::uint8_t kDigitRowFirst = 0x02;      // the 1 key
constexpr std::uint8_t kDigitRowLast = 0x0D;       // the = key
constexpr std::uint8_t kAltDigitRowOffset = 0x76;  // Alt-1 is 0x7800

}  // namespace

std::uint16_t modifiedKey(std::uint16_t plainKey, std::uint8_t modifiers) {
  const bool alt = modifiers & kModAlt;
  const bool ctrl = modifiers & kModCtrl;
  const bool shift = modifiers & kModAnyShift;
  if (!alt && !ctrl && !shift) return plainKey;

  auto pick = [&](const NavigationKey& key) -> std::uint16_t {
    const std::uint16_t code = alt ? key.alt : ctrl ? key.ctrl : shift ? key.shift : 0;
    return code ? code : key.plain;
  };
  for (const auto& key : kNavigation)
    if (key.plain == plainKey) return pick(key);
  for (const auto& key : kControlKeys)
    if (key.plain == plainKey) return pick(key);

  if (const int n = functionKeyNumber(plainKey)) {
    return alt ? keyAltF(n) : ctrl ? keyCtrlF(n) : shift ? keyShiftF(n) : plainKey;
  }

  const std::uint8_t scan = scanOf(plainKey);
  if (scan == 0) return plainKey;  // a character no key types: nothing to fold
  if (alt) {
    if (scan >= kDigitRowFirst && scan <= kDigitRowLast)
      return static_cast<std::uint16_t>((scan + kAltDigitRowOffset) << 8);
    return static_cast<std::uint16_t>(scan << 8);
  }
  if (ctrl) {
    // By the key, not the character: Ctrl with the Cyrillic letter on K is Ctrl-K.
    for (char latin = 'a'; latin <= 'z'; ++latin)
      if (letterScanCode(latin) == scan) return keyCtrl(latin);
    if (const std::uint16_t code = ctrlPunctuation(scan)) return code;
  }
  return plainKey;
}

}  // namespace quorlane
