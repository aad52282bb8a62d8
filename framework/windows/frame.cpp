/*
 * Draws the border of a window and turns presses on it into commands or drags. Drawing and press
 * handling both read the flags afresh from the owning window, and they use the same columns for
 * the icons and the resize corner, so a change to one needs the same change in the other. Close
 * and zoom are posted as commands that the window's own handler carries out, while moving and
 * resizing call the window directly.
 */
#include "framework/windows/frame.h"

#include <algorithm>
#include <string>

#include "framework/core/commands.h"
#include "framework/windows/window.h"

namespace quorlane {

namespace {

using namespace std::string_view_literals;

// Line characters: corners, horizontal and vertical, for the single and double line.
struct LineSet {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr LineSet kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr LineSet kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

constexpr std::uint8_t kCloseMark = 0xFE;   // ■
constexpr std::uint8_t kZoomMark = 0x18;    // ↑
constexpr std::uint8_t kUnzoomMark = 0x12;  // ↕

constexpr std::string_view kFramePalette = "\x01\x01\x02\x02\x03"sv;

// True when the press stays on the icon at columns [x, x + 3) of the top line until release.
bool trackIcon(Frame& frame, Event& event, int x) {
  // Each call overwrites `event`, so the caller's press is gone afterwards and the position read
  // below is that of the release. A pointer that leaves the icon and returns before the release
  // still counts.
  while (frame.mouseEvent(event, EvMouseMove | EvMouseAuto)) {
    // Only where the button goes up counts.
  }
  const Point p = frame.makeLocal(event.mouse.where);
  return p.y == 0 && p.x >= x && p.x < x + 3;
}

}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {
  growMode = GrowHiX | GrowHiY;
  eventMask |= EvBroadcast;
}

Palette Frame::getPalette() const {
  return Palette{kFramePalette};
}

void Frame::setState(std::uint16_t bits, bool enable) {
  View::setState(bits, enable);
  // The base call comes first because draw() reads the new bits from `state`.
  if (bits & (StateActive | StateDragging)) drawView();
}

void Frame::draw() {
  // Without a window as owner only the bare border is drawn: `flags` stays 0, which also rules out
  // the resize corner below.
  const auto* window = dynamic_cast<const Window*>(owner);
  // A dragged window stays active, icons and all: only its lines turn single and take the
  // dragging colour.
  const bool dragging = (state & StateDragging) != 0;
  const bool active = (state & StateActive) != 0;
  const LineSet& lines = active && !dragging ? kDouble : kSingle;
  const std::uint8_t frameColor = mapColor(dragging ? 5 : active ? 3 : 1);
  const std::uint8_t titleColor = mapColor(dragging ? 5 : active ? 4 : 2);
  const std::uint8_t iconColor = mapColor(5);
  const int w = size.x;
  const std::uint8_t flags = window != nullptr ? window->flags : 0;

  DrawBuffer b(w);
  // Top line: border, title, number, icons.
  b.moveChar(0, lines.horizontal, frameColor, w);
  b.putChar(0, lines.topLeft);
  b.putChar(w - 1, lines.topRight);
  if (window != nullptr) {
    const int room = std::max(0, w - 10);
    std::string text = window->windowTitle(room);
    if (static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(room));
    if (!text.empty()) {
      const int length = static_cast<int>(text.size());
      // An odd column left over goes to the right: at width 40 a title of 11 starts at 14, ends at
      // 24 and has blanks at 13 and 25.
      const int start = (w - length) / 2;
      b.moveChar(start - 1, ' ', titleColor, 1);
      b.moveStr(start, text, titleColor);
      b.moveChar(start + length, ' ', titleColor, 1);
    }
    if (window->number >= 1 && window->number <= 9) {
      // The flag decides, not the active state, so the number stays put when the icons come and
      // go. At width 40 it stands at 33, clear of the zoom icon at 35 to 37.
      const int x = (flags & WindowZoom) ? w - 7 : w - 3;
      b.putChar(x, static_cast<std::uint8_t>('0' + window->number));
    }
    // The icons are drawn after the title because its blanks can reach their brackets: at width 40
    // a title of 30 puts blanks at 4 and 35.
    if (active && (flags & WindowClose)) {
      b.moveChar(2, '[', frameColor, 1);
      b.moveChar(3, kCloseMark, iconColor, 1);
      b.moveChar(4, ']', frameColor, 1);
    }
    if (active && (flags & WindowZoom)) {
      b.moveChar(w - 5, '[', frameColor, 1);
      b.moveChar(w - 4, window->zoomed() ? kUnzoomMark : kZoomMark, iconColor, 1);
      b.moveChar(w - 3, ']', frameColor, 1);
    }
  }
  writeLine(0, 0, w, 1, b);

  // Sides, with the interior blank in the frame colour.
  b.moveChar(0, ' ', frameColor, w);
  b.putChar(0, lines.vertical);
  b.putChar(w - 1, lines.vertical);
  writeLine(0, 1, w, size.y - 2, b);

  // Bottom line, with the resize corner.
  b.moveChar(0, lines.horizontal, frameColor, w);
  b.putChar(0, lines.bottomLeft);
  b.putChar(w - 1, lines.bottomRight);
  if (active && (flags & WindowGrow)) {
    b.moveChar(w - 2, kSingle.horizontal, iconColor, 1);
    b.moveChar(w - 1, kSingle.bottomRight, iconColor, 1);
  }
  writeLine(0, size.y - 1, w, 1, b);
}

void Frame::handleEvent(Event& event) {
  View::handleEvent(event);
  auto* window = dynamic_cast<Window*>(owner);
  if (window == nullptr || event.what != EvMouseDown) return;
  const Point p = makeLocal(event.mouse.where);
  const std::uint8_t flags = window->flags;
  const bool active = (state & StateActive) != 0;
  const int w = size.x;
  if (p.y == 0) {
    // An inactive window shows no icons, so a press on their columns falls through to the double
    // click and move cases.
    if (active && (flags & WindowClose) && p.x >= 2 && p.x < 5) {
      // The command carries the window as its info so that no other window acts on it. Calling
      // close() here could destroy this frame while its handler is still running.
      if (trackIcon(*this, event, 2)) putEvent(Event::command(CmdClose, window));
      event.clear();
    } else if (active && (flags & WindowZoom) && p.x >= w - 5 && p.x < w - 2) {
      if (trackIcon(*this, event, w - 5)) putEvent(Event::command(CmdZoom, window));
      event.clear();
    } else if ((flags & WindowZoom) && event.mouse.doubleClick) {
      putEvent(Event::command(CmdZoom, window));
      event.clear();
    } else if (flags & WindowMove) {
      window->dragWindow(event, DragMove);
      event.clear();
    }
  } else if (active && (flags & WindowGrow) && p.y == size.y - 1 && p.x >= w - 2) {
    window->dragWindow(event, DragGrow);
    event.clear();
  }
}

}  // namespace quorlane
