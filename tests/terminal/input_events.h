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

inline InputEvent key(std::uint16_t code, std::uint8_t modifiers = 0) {
  InputEvent event;
  event.keyCode = code;
  event.modifiers = modifiers;
  return event;
}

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
        std::snprintf(buffer, sizeof buffer, "[key %04X mod %X]", e.keyCode, e.modifiers);
        break;
      case InputKind::Paste:
        text += "[paste";
        for (const char ch : e.text) {
          std::snprintf(buffer, sizeof buffer, " %02X", static_cast<unsigned char>(ch));
          text += buffer;
        }
        buffer[0] = ']', buffer[1] = 0;
        break;
      default:
        std::snprintf(buffer, sizeof buffer, "[mouse %d at %d,%d buttons %X mod %X wheel %d]",
                      static_cast<int>(e.kind), e.x, e.y, e.buttons, e.modifiers, e.wheel);
        break;
    }
    text += buffer;
  }
  return text;
}

}  // namespace quorlane::testing
