/*
 * Implements the window's behaviour: sizing, zooming, closing, and the commands that go with being
 * selected. Commands reach handleEvent, which checks them against the flags before calling zoom,
 * close or dragWindow. Zooming and dragging both take their limits from sizeLimits, and zoomRect
 * remembers where an enlarged window came from.
 */
#include "framework/windows/window.h"

#include <algorithm>

#include "framework/core/commands.h"
#include "framework/windows/frame.h"
#include "terminal/key_codes.h"

namespace quorlane {

Window::Window(const Rect& bounds, std::string_view windowTitle, int windowNumber)
    : Group(bounds), title(windowTitle, viewHeap()), number(windowNumber) {
  state |= StateShadow;
  options |= OptionSelectable | OptionTopSelect;
  growMode = GrowAll | GrowRel;
  // Gives zoom() bounds to return to even when the window is created at its largest size.
  zoomRect = getBounds();
  frame = new Frame(getExtent());
  insert(frame);
}

std::string Window::windowTitle(int) const {
  return std::string(title);
}

bool Window::zoomed() const {
  // Only the size is compared, so a window dragged out to the largest size counts as zoomed too.
  return size == zoomedSize();
}

Point Window::zoomedSize() const {
  Point min, max;
  sizeLimits(min, max);
  // Each axis is settled alone: an owner of 12 by 30 gives 16 by 30.
  return {std::max(min.x, max.x), std::max(min.y, max.y)};
}

void Window::zoom() {
  const Point max = zoomedSize();
  if (size != max) {
    zoomRect = getBounds();
    locate({{0, 0}, max});
  } else {
    // The owner may have shrunk since the zoom: the old bounds come back moved inside it.
    Rect back = zoomRect;
    if (owner != nullptr) back.moveInside(owner->getExtent());
    locate(back);
  }
}

void Window::close() {
  // A modal window is not destroyed here; only its loop is told to end.
  if (state & StateModal) {
    endModal(CmdCancel);
    return;
  }
  if (!valid(CmdClose)) return;
  // Without an owner the window deletes itself, so it must have been created with new.
  if (owner != nullptr)
    owner->destroy(this);
  else
    delete this;
}

void Window::dragWindow(Event& event, std::uint8_t mode) {
  if (owner == nullptr) return;
  Point min, max;
  sizeLimits(min, max);
  dragView(event, static_cast<std::uint8_t>(dragMode | mode), owner->getExtent(), min, max);
}

void Window::sizeLimits(Point& min, Point& max) const {
  View::sizeLimits(min, max);
  min = kMinWindowSize;
}

bool Window::valid(std::uint16_t command) {
  if (command == CmdValidityCheck && frame == nullptr) return false;
  return Group::valid(command);
}

Palette Window::getPalette() const {
  return windowPalette(colors);
}

void Window::setState(std::uint16_t bits, bool enable) {
  Group::setState(bits, enable);
  if (!(bits & StateSelected)) return;
  // This calls the same method again, which stops at the test above because StateSelected is not
  // among the bits.
  setState(StateActive, enable);
  CommandSet commands{CmdNextWindow, CmdPrevWindow};
  // The set is rebuilt from `flags` on selecting and on deselecting, so flags changed in between
  // can leave a command enabled.
  if (flags & (WindowMove | WindowGrow)) commands.add(CmdSizeMove);
  if (flags & WindowClose) commands.add(CmdClose);
  if (flags & WindowZoom) commands.add(CmdZoom);
  if (enable)
    enableCommands(commands);
  else
    disableCommands(commands);
}

void Window::handleEvent(Event& event) {
  Group::handleEvent(event);
  const bool forMe = event.message.info == nullptr || event.message.info == this;
  switch (event.what) {
    case EvCommand:
      switch (event.message.command) {
        case CmdSizeMove:
          if ((flags & (WindowMove | WindowGrow)) && forMe) {
            // Clearing first makes dragWindow see something other than a press, and so drag by
            // keys.
            event.clear();
            dragWindow(event, flags & (WindowMove | WindowGrow));
          }
          break;
        case CmdClose:
          if ((flags & WindowClose) && forMe) {
            event.clear();
            close();  // the window may be gone now: nothing of it is touched after this
            return;
          }
          break;
        case CmdZoom:
          if ((flags & WindowZoom) && forMe) {
            event.clear();
            zoom();
          }
          break;
        default:
          break;
      }
      break;
    case EvKeyDown:
      if (event.keyDown.keyCode == kKeyTab) {
        selectNext(true);
        event.clear();
      } else if (event.keyDown.keyCode == kKeyShiftTab) {
        selectNext(false);
        event.clear();
      }
      break;
    case EvBroadcast:
      // Here the info holds a number, not a pointer. Unnumbered windows never answer, and the one
      // that does leaves its own address there for the sender.
      if (event.message.command == CmdSelectWindowNum && number != 0 &&
          reinterpret_cast<std::intptr_t>(event.message.info) == number &&
          (options & OptionSelectable)) {
        select();
        event.clear();
        event.message.info = this;
      }
      break;
    default:
      break;
  }
}

}  // namespace quorlane
