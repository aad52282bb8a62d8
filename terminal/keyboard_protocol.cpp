#include "terminal/keyboard_protocol.h"

#include <array>
#include <string_view>

#include "terminal/input_event.h"
#include "terminal/key_codes.h"
#include "terminal/key_layout.h"

namespace quorlane {
namespace {

constexpr long kAbsent = -1;  // a number the terminal left out

// The protocol's numbers for keys without a character (the Unicode private use area): those
// the PC has are the keypad's, reported on their own when they type no text. Num Lock off gives
// the navigation keys; the rest come only with a modifier held, and are taken as the character
// they type, as when they arrive as text.
std::optional<ReportedKey> keypadKey(long code, std::uint8_t modifiers) {
  constexpr long kFirstDigit = 57399;  // KP_0 to KP_9, then the signs
  constexpr std::string_view kSigns = "./*-+\r=,";
  constexpr std::array<std::uint16_t, 11> kNavigation = {
      kKeyLeft, kKeyRight, kKeyUp,  kKeyDown, kKeyPgUp,        kKeyPgDn,
      kKeyHome, kKeyEnd,   kKeyIns, kKeyDel,  kKeyKeypadCentre};
  constexpr long kFirstNavigation = 57417;  // KP_LEFT, in the order above, to KP_BEGIN
  if (code >= kFirstNavigation && code < kFirstNavigation + static_cast<long>(kNavigation.size()))
    return ReportedKey{kNavigation[static_cast<std::size_t>(code - kFirstNavigation)], modifiers};
  char character = 0;
  if (code >= kFirstDigit && code < kFirstDigit + 10) {
    character = static_cast<char>('0' + (code - kFirstDigit));
  } else if (code >= kFirstDigit + 10 && code < kFirstDigit + 10 + 8) {
    character = kSigns[static_cast<std::size_t>(code - kFirstDigit - 10)];
  } else {
    return std::nullopt;  // Caps Lock, F13 and up, media keys, the modifier keys themselves
  }
  if (character == '\r') return ReportedKey{kKeyEnter, modifiers};
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): every printable ASCII byte has a key
  return ReportedKey{typedKeyFor(static_cast<char32_t>(character))->keyCode(), modifiers};
}

}  // namespace

std::uint8_t modifiersFromParameter(long parameter) {
  if (parameter < 2) return 0;
  const long bits = parameter - 1;
  std::uint8_t modifiers = 0;
  if (bits & 1) modifiers |= kModShift;
  if (bits & (2 | 8)) modifiers |= kModAlt;
  if (bits & 4) modifiers |= kModCtrl;
  return modifiers;
}

std::optional<ReportedKey> keyReportedByCode(const CodeReport& report) {
  long code = report.code;
  std::uint8_t modifiers = modifiersFromParameter(report.modifierParameter);
  switch (code) {
    case 8:
    case 127:
      return ReportedKey{kKeyBackspace, modifiers};
    case 9:
      return ReportedKey{kKeyTab, modifiers};
    case 13:
      return ReportedKey{kKeyEnter, modifiers};
    case 27:
      return ReportedKey{kKeyEsc, modifiers};
    default:
      break;
  }
  if (code >= 0xE000 && code <= 0xF8FF) return keypadKey(code, modifiers);
  // With Ctrl or Alt the key counts, not what it types: the key of the base layout when the
  // terminal names it (Ctrl with the letter on K is Ctrl-K in any layout).
  if ((modifiers & (kModCtrl | kModAlt)) && report.base != kAbsent) {
    code = report.base;
  } else if ((modifiers & kModShift) && report.shifted != kAbsent) {
    code = report.shifted;
  }
  if (code < 0x20 || code > 0x10FFFF) return std::nullopt;
  if ((modifiers & kModShift) && code >= 'a' && code <= 'z') code -= 'a' - 'A';
  const auto key = typedKeyFor(static_cast<char32_t>(code));
  if (!key) return std::nullopt;
  if (key->shifted) modifiers |= kModShift;
  return ReportedKey{key->keyCode(), modifiers};
}

}  // namespace quorlane
