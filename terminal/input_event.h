// What the terminal layer delivers to the framework: keys as DOS keyboard codes, mouse reports,
// pasted text, size changes and the loss of the terminal.
#pragma once

#include <cstdint>
#include <string>

namespace quorlane {

// Modifier bits, laid out as the PC keyboard flags byte (bit 0 right Shift, bit 1 left Shift,
// bit 2 Ctrl, bit 3 Alt). A terminal cannot tell the two Shift keys apart and reports the left.
inline constexpr std::uint8_t kModRightShift = 0x01;
inline constexpr std::uint8_t kModLeftShift = 0x02;
inline constexpr std::uint8_t kModShift = kModLeftShift;
inline constexpr std::uint8_t kModAnyShift = kModRightShift | kModLeftShift;
inline constexpr std::uint8_t kModCtrl = 0x04;
inline constexpr std::uint8_t kModAlt = 0x08;

// Mouse button bits, as the framework's mouse events carry them.
inline constexpr std::uint8_t kButtonLeft = 0x01;
inline constexpr std::uint8_t kButtonRight = 0x02;
inline constexpr std::uint8_t kButtonMiddle = 0x04;

enum class InputKind : std::uint8_t {
  Key,           // keyCode and modifiers
  MousePress,    // a button went down: x, y, buttons (all held now), modifiers
  MouseRelease,  // a button went up: x, y, buttons (those still held), modifiers
  MouseMove,     // the mouse moved to another cell: x, y, buttons held, modifiers
  MouseWheel,    // one wheel step: x, y, wheel, modifiers
  Paste,         // bracketed paste: text
  Resize,        // the terminal changed size: width, height (the screen already has it)
  HangUp,        // the terminal went away (SIGHUP, or a read reported hang-up); nothing more
                 // will arrive, and the program should save what it must and end
  Terminate,     // a signal asked the program to end (SIGTERM, or SIGINT sent by kill)
};

struct InputEvent {
  InputKind kind = InputKind::Key;
  std::uint16_t keyCode = 0;   // Key: scan code in the high byte, CP866 character in the low
  std::uint8_t modifiers = 0;  // Key and mouse: kMod* bits
  std::uint8_t buttons = 0;    // mouse: kButton* bits
  std::int16_t x = 0;          // mouse: column, 0 at the left
  std::int16_t y = 0;          // mouse: row, 0 at the top
  std::int8_t wheel = 0;       // MouseWheel: -1 up (away from the user), +1 down
  std::int16_t width = 0;      // Resize: columns
  std::int16_t height = 0;     // Resize: rows
  std::string text;            // Paste: the pasted text as CP866 bytes, line breaks as CR

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace quorlane
