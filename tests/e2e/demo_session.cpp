// Starting the demo and reading its windows off the emulator's screen.
#include "tests/e2e/demo_session.h"

namespace quorlane::testing {

namespace {

// There is no bottom-right glyph because showsFrame leaves that corner unchecked.
struct LineGlyphs {
  char32_t topLeft, topRight, bottomLeft, horizontal, vertical;
};
constexpr LineGlyphs kDoubleGlyphs{U'\u2554', U'\u2557', U'\u255A', U'\u2550', U'\u2551'};
constexpr LineGlyphs kSingleGlyphs{U'\u250C', U'\u2510', U'\u2514', U'\u2500', U'\u2502'};

}  // namespace

// The row below the menu bar is desktop row 0, so the first window's {2, 1, 42, 13} becomes {2, 2,
// 42, 14}.
Rect desktopToScreen(Rect bounds) {
  return bounds.move(0, 1);
}

bool showsFrame(const VirtualScreen& screen, Rect bounds, FrameLine line, int attr) {
  const LineGlyphs& glyphs = line == FrameLine::Double ? kDoubleGlyphs : kSingleGlyphs;
  const auto is = [&](int x, int y, char32_t ch) {
    const ScreenCell cell = screen.cell(x, y);
    return cell.ch == ch && pcAttribute(cell) == attr;
  };
  // The b corner is exclusive: for {2, 2, 42, 14} the last column is 41 and the last row 13.
  const int left = bounds.a.x;
  const int top = bounds.a.y;
  const int right = bounds.b.x - 1;
  const int bottom = bounds.b.y - 1;
  if (!is(left, top, glyphs.topLeft) || !is(right, top, glyphs.topRight) ||
      !is(left, bottom, glyphs.bottomLeft))
    return false;
  // Between its corners the top line is not compared, since the title, number and icons interrupt
  // it there.
  for (int y = top + 1; y < bottom; ++y)
    if (!is(left, y, glyphs.vertical) || !is(right, y, glyphs.vertical)) return false;
  // The last two cells of the bottom line are the resize corner of an active window.
  for (int x = left + 1; x < right - 1; ++x)
    if (!is(x, bottom, glyphs.horizontal)) return false;
  return true;
}

// An empty rectangle passes, as there is no cell to fail.
bool showsDesktop(const VirtualScreen& screen, Rect bounds) {
  for (int y = bounds.a.y; y < bounds.b.y; ++y) {
    for (int x = bounds.a.x; x < bounds.b.x; ++x) {
      const ScreenCell cell = screen.cell(x, y);
      if (cell.ch != kDesktopGlyph || pcAttribute(cell) != kDesktopAttr) return false;
    }
  }
  return true;
}

DemoSession::DemoSession()
    : pty_(std::make_unique<PtySession>(std::vector<std::string>{QUORLANE_DEMO})) {
  const int last = pty_->screen().rows() - 1;
  // If the start failed, the wait is skipped. The status line is matched by its beginning only.
  ready_ = pty_->started() && pty_->waitFor([this, last] {
    return pty_->screen().rowText(0) == kDemoMenuBarText &&
           pty_->screen().rowText(last).rfind(" Alt-X Exit", 0) == 0;
  });
}

// The condition should not hold before the bytes are sent, or it proves nothing about them.
bool DemoSession::sendAndWait(std::string_view bytes, const std::function<bool()>& shown) {
  pty_->send(bytes);
  return pty_->waitFor(shown);
}

// Windows closed since count towards the index too; index 8 is back at the place of index 0.
bool DemoSession::openWindow(int index) {
  const Rect bounds = desktopToScreen(demoWindowBounds(index));
  return sendAndWait(
      kSendF3, [&] { return showsFrame(screen(), bounds, FrameLine::Double, kActiveFrameAttr); });
}

}  // namespace quorlane::testing
