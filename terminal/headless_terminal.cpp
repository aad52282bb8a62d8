/*
 * Keeps two screens: drawing goes into one, and flush copies it, with the pending cursor, to the
 * other, from which the shown state is read back. The push methods build events and queue them,
 * and nextEvent hands them out oldest first. A queued resize touches the screens only when it is
 * taken out, so until then drawing still sees the old size.
 */
#include "terminal/headless_terminal.h"

#include <algorithm>

namespace quorlane {

namespace {

std::int16_t toCoordinate(int value) {
  // Clamping before the narrowing keeps far values at the edge: 40000 becomes 32767, not -25536.
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

HeadlessTerminal::HeadlessTerminal(int width, int height, PaletteKind palette)
    : screen_(width, height), shown_(width, height), palette_(palette) {}

void HeadlessTerminal::flush() {
  shown_ = screen_;
  shownCursor_ = pendingCursor_;
  ++flushCount_;
}

std::optional<InputEvent> HeadlessTerminal::nextEvent(int /*timeoutMs*/) {
  if (input_.empty()) return std::nullopt;
  InputEvent event = std::move(input_.front());
  input_.pop_front();
  if (event.kind == InputKind::Resize) {
    // Both screens change together, so cells can be read back at the new size before the next
    // flush.
    screen_.resize(event.width, event.height);
    shown_.resize(event.width, event.height);
  }
  return event;
}

void HeadlessTerminal::pushKey(std::uint16_t keyCode, std::uint8_t modifiers) {
  InputEvent event;
  event.kind = InputKind::Key;
  event.keyCode = keyCode;
  event.modifiers = modifiers;
  pushEvent(std::move(event));
}

void HeadlessTerminal::pushMouse(InputKind kind, int x, int y, std::uint8_t buttons,
                                 std::uint8_t modifiers) {
  InputEvent event;
  event.kind = kind;
  event.x = toCoordinate(x);
  event.y = toCoordinate(y);
  event.buttons = buttons;
  event.modifiers = modifiers;
  pushEvent(std::move(event));
}

void HeadlessTerminal::pushWheel(int x, int y, int direction, std::uint8_t modifiers) {
  InputEvent event;
  event.kind = InputKind::MouseWheel;
  event.x = toCoordinate(x);
  event.y = toCoordinate(y);
  // A direction of 0 counts as 1.
  event.wheel = static_cast<std::int8_t>(direction < 0 ? -1 : 1);
  event.modifiers = modifiers;
  pushEvent(std::move(event));
}

void HeadlessTerminal::pushPaste(std::string cp866Text) {
  InputEvent event;
  event.kind = InputKind::Paste;
  event.text = std::move(cp866Text);
  pushEvent(std::move(event));
}

void HeadlessTerminal::pushResize(int width, int height) {
  InputEvent event;
  event.kind = InputKind::Resize;
  // A width of -5 is queued as 0, and nextEvent passes the queued size on unchanged.
  event.width = static_cast<std::int16_t>(std::clamp(width, 0, kMaxScreenWidth));
  event.height = static_cast<std::int16_t>(std::clamp(height, 0, kMaxScreenHeight));
  pushEvent(std::move(event));
}

}  // namespace quorlane
