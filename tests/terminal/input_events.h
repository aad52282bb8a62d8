// Building and showing the input events the decoder tests expect, so that a failure says what
// came instead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "terminal/input_event.h"

namespace quorlane::testing {

// Every modifier and button bit the decoder reports.
inline constexpr std::uint8_t kKnownModifiers = kModAnyShift | kModCtrl | kModAlt;
// eventFault() tests events against the complement of these two masks, so a bit the decoder newly
// reports must be added here too, or an event carrying it counts as faulty.
inline constexpr std::uint8_t kKnownButtons = kButtonLeft | kButtonMiddle | kButtonRight;

// Sets no kind, so the result is a key event only while a new InputEvent starts out as
// InputKind::Key.
inline InputEvent key(std::uint16_t code, std::uint8_t modifiers = 0) {
  InputEvent event;
  event.keyCode = code;
  event.modifiers = modifiers;
  return event;
}

// Coordinates have to fit in 16 signed bits: 40000 would be stored as -25536. The wheel step keeps
// its default, which wheel() then replaces.
inline InputEvent mouse(InputKind kind, int x, int y, std::uint8_t buttons,
                        std::uint8_t modifiers = 0) {
  InputEvent event;
  event.kind = kind;
  event.x = static_cast<std::int16_t>(x);
  event.y = static_cast<std::int16_t>(y);
  event.buttons = buttons;
  event.modifiers = modifiers;
  return event;
}

// Builds on mouse() with no button held, then adds the step. eventFault() accepts only -1 and 1 as
// a direction.
inline InputEvent wheel(int x, int y, int direction, std::uint8_t modifiers = 0) {
  InputEvent event = mouse(InputKind::MouseWheel, x, y, 0, modifiers);
  event.wheel = static_cast<std::int8_t>(direction);
  return event;
}

inline InputEvent paste(std::string text) {
  InputEvent event;
  event.kind = InputKind::Paste;
  event.text = std::move(text);
  return event;
}

// Events as text, so that a failure shows what came.
inline std::string describe(const std::vector<InputEvent>& events) {
  std::string text;
  char buffer[96];
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputKind::Key:
        (void)std::snprintf(buffer, sizeof buffer, "[key %04X mod %X]", e.keyCode, e.modifiers);
        break;
      case InputKind::Paste:
        // A paste goes straight into `text`, one byte at a time, so its length is not bounded by
        // the buffer.
        text += "[paste";
        for (const char ch : e.text) {
          (void)std::snprintf(buffer, sizeof buffer, " %02X", static_cast<unsigned char>(ch));
          text += buffer;
        }
        // Leaves just the closing bracket for the append after the switch, which would otherwise
        // repeat the last byte: a paste of "A\n" reads [paste 41 0A], an empty one [paste].
        buffer[0] = ']', buffer[1] = 0;
        break;
      // The kind is shown as its number, because every kind without a case above shares this form.
      default:
        (void)std::snprintf(buffer, sizeof buffer, "[mouse %d at %d,%d buttons %X mod %X wheel %d]",
                            static_cast<int>(e.kind), e.x, e.y, e.buttons, e.modifiers, e.wheel);
        break;
    }
    text += buffer;
  }
  return text;
}

// One event as text, a paste by its size only: for the checks of long random runs.
inline std::string describeOne(const InputEvent& e) {
  if (e.kind == InputKind::Paste) return "[paste of " + std::to_string(e.text.size()) + " bytes]";
  char buffer[128];
  (void)std::snprintf(
      buffer, sizeof buffer, "[kind %d key %04X mod %X at %d,%d buttons %X wheel %d]",
      static_cast<int>(e.kind), e.keyCode, e.modifiers, e.x, e.y, e.buttons, e.wheel);
  return buffer;
}

// Empty when `e` is an event the decoder may deliver, else what is wrong with it.
inline std::string eventFault(const InputEvent& e) {
  if ((e.modifiers & ~kKnownModifiers) != 0) return "unknown modifier bits";
  if (e.width != 0 || e.height != 0) return "a size in an input event";
  switch (e.kind) {
    case InputKind::Key:
      if (e.keyCode == 0) return "a key of no code";
      if (e.buttons != 0 || e.wheel != 0 || e.x != 0 || e.y != 0 || !e.text.empty())
        return "a key with mouse or paste fields";
      return {};
    case InputKind::MousePress:
    case InputKind::MouseRelease:
    case InputKind::MouseMove:
    case InputKind::MouseWheel:
      if (e.keyCode != 0 || !e.text.empty()) return "a mouse event with key fields";
      if (e.x < 0 || e.y < 0) return "a mouse position off the screen";
      if ((e.buttons & ~kKnownButtons) != 0) return "unknown button bits";
      if (e.kind == InputKind::MousePress && e.buttons == 0) return "a press of no button";
      // Both sides must agree: a MouseWheel with step 0 gives true != false and fails, and so does
      // a MouseMove with step 1.
      if ((e.kind == InputKind::MouseWheel) != (e.wheel == -1 || e.wheel == 1))
        return "a wheel step out of range";
      return {};
    case InputKind::Paste:
      if (e.text.empty()) return "an empty paste";
      if (e.text.find('\n') != std::string::npos) return "a line feed in a paste";
      if (e.keyCode != 0 || e.modifiers != 0) return "a paste with key fields";
      return {};
    // A kind without a case above ends here, so a new kind the decoder delivers needs its own
    // case.
    default:
      return "an event the decoder never makes";
  }
}

}  // namespace quorlane::testing
