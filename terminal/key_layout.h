// Where a typed character sits on the PC keyboard. A terminal sends the character a key typed,
// never the key; the DOS keyboard reported both. This recovers the key from the character: ASCII
// from the Latin (US) layout, Cyrillic from the Russian one, so a Cyrillic letter carries the scan
// code of the Latin letter on the same key (л is on K), and Alt or Ctrl with it works as with
// that Latin letter.
#pragma once

#include <cstdint>
#include <optional>

namespace quorlane {

struct TypedKey {
  std::uint8_t character = 0;  // the CP866 byte the key types
  std::uint8_t scanCode = 0;   // the key it sits on; 0 when no key of either layout carries it
  bool shifted = false;        // typed with Shift held (a capital, or the upper sign of a key)

  // The DOS key code: scan code in the high byte, character in the low one.
  std::uint16_t keyCode() const { return static_cast<std::uint16_t>(scanCode << 8 | character); }

  friend bool operator==(const TypedKey&, const TypedKey&) = default;
};

// The key for a printable character (U+0020 and up). None when CP866 lacks the character, and
// for the symbols that CP866 shows in place of control bytes (☺ is byte 01, which as a key would
// be Ctrl-A).
std::optional<TypedKey> typedKeyFor(char32_t character);

}  // namespace quorlane
