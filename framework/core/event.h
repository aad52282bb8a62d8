// The framework's event record: what happened (a mouse action, a key, a command or a
// broadcast) and its details. A handler that deals with an event clears it to `EvNothing`.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/rect.h"

namespace quorlane {

// Event kinds, one bit each, so that masks can combine them.
inline constexpr std::uint16_t EvNothing = 0x0000;
inline constexpr std::uint16_t EvMouseDown = 0x0001;
inline constexpr std::uint16_t EvMouseUp = 0x0002;
inline constexpr std::uint16_t EvMouseMove = 0x0004;
inline constexpr std::uint16_t EvMouseAuto = 0x0008;  // a button held still: repeated steadily
inline constexpr std::uint16_t EvKeyDown = 0x0010;
inline constexpr std::uint16_t EvMouseWheel = 0x0020;  // one step of the wheel; a view asks for it
inline constexpr std::uint16_t EvCommand = 0x0100;
inline constexpr std::uint16_t EvBroadcast = 0x0200;

// Masks of kinds.
inline constexpr std::uint16_t EvMouse = 0x002F;     // every mouse kind, going by position
inline constexpr std::uint16_t EvKeyboard = 0x0010;  // key presses
inline constexpr std::uint16_t EvMessage = 0xFF00;   // commands and broadcasts
// Kinds that go to the focused view (the others go by position or to every view).
inline constexpr std::uint16_t EvFocused = EvKeyboard | EvCommand;

struct MouseEvent {
  Point where;                 // position on the screen (global coordinates)
  std::uint8_t buttons = 0;    // kButton* bits held (for a release: those still held)
  std::uint8_t modifiers = 0;  // kMod* bits
  bool doubleClick = false;    // a press close in time and place to the one before
  std::int8_t wheel = 0;       // EvMouseWheel: -1 a step up (away from the user), +1 down
};

struct KeyEvent {
  std::uint16_t keyCode = 0;   // scan code in the high byte, CP866 character in the low
  std::uint8_t modifiers = 0;  // kMod* bits held with the key
  std::string text;            // pasted text (CP866, line breaks as CR) when keyCode is 0

  std::uint8_t charCode() const { return static_cast<std::uint8_t>(keyCode & 0xFF); }
  std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyCode >> 8); }
};

struct MessageEvent {
  std::uint16_t command = 0;  // the command number
  void* info = nullptr;       // what the command is about (a view, a record), or none
};

struct Event {
  std::uint16_t what = EvNothing;  // one Ev* kind
  MouseEvent mouse;                // for the mouse kinds
  KeyEvent keyDown;                // for EvKeyDown
  MessageEvent message;            // for EvCommand and EvBroadcast

  // Marks the event handled.
  void clear() { what = EvNothing; }

  static Event command(std::uint16_t cmd, void* info = nullptr) {
    Event e;
    e.what = EvCommand;
    e.message = {cmd, info};
    return e;
  }
  static Event broadcast(std::uint16_t cmd, void* info = nullptr) {
    Event e;
    e.what = EvBroadcast;
    e.message = {cmd, info};
    return e;
  }
  static Event key(std::uint16_t keyCode, std::uint8_t modifiers = 0) {
    Event e;
    e.what = EvKeyDown;
    e.keyDown.keyCode = keyCode;
    e.keyDown.modifiers = modifiers;
    return e;
  }
};

}  // namespace quorlane
