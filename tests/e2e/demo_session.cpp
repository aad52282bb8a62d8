// Starting the demo and reading its windows off the emulator's screen.
#include "tests/e2e/demo_session.h"

#include "terminal/attribute_rendition.h"

namespace quorlane::testing {

namespace {

std::string mouseReport(int button, Point at, char end) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(at.x + 1) + ";" +
         std::to_string(at.y + 1) + end;
}

// The PC colour of an emulator colour, or -1: an ANSI colour, the palette entry the backend draws
// a PC colour with, or its VGA value by direct colour.
int pcColor(const ScreenColor& color) {
  if (color.isDefault) return -1;
  // Swapping red and blue back is the same exchange as the one that made the ANSI number.
  if (color.index >= 0 && color.index < 16) return ansiColor(color.index);
  const std::uint32_t rgb = static_cast<std::uint32_t>(color.red) << 16 |
                            static_cast<std::uint32_t>(color.green) << 8 | color.blue;
  for (int pc = 0; pc < 16; ++pc)
    if (color.index >= 0 ? nearestPaletteEntry(pc) == color.index : vgaColor(pc) == rgb) return pc;
  return -1;
}

struct LineGlyphs {
  char32_t topLeft, topRight, bottomLeft, horizontal, vertical;
};
constexpr LineGlyphs kDoubleGlyphs{U'\u2554', U'\u2557', U'\u255A', U'\u2550', U'\u2551'};
constexpr LineGlyphs kSingleGlyphs{U'\u250C', U'\u2510', U'\u2514', U'\u2500', U'\u2502'};

}  // namespace

std::string mousePress(Point at) {
  return mouseReport(0, at, 'M');
}
std::string mouseDrag(Point at) {
  return mouseReport(32, at, 'M');
}
std::string mouseRelease(Point at) {
  return mouseReport(0, at, 'm');
}
std::string mouseWheel(Point at, bool down) {
  return mouseReport(down ? 65 : 64, at, 'M');
}

int pcAttribute(const ScreenCell& cell) {
  const int fg = pcColor(cell.fg);
  const int bg = pcColor(cell.bg);
  if (fg < 0 || bg < 0 || cell.reverse) return -1;
  return bg << 4 | fg;
}

Rect desktopToScreen(Rect bounds) {
  return bounds.move(0, 1);
}

bool showsFrame(const VirtualScreen& screen, Rect bounds, FrameLine line, int attr) {
  const LineGlyphs& glyphs = line == FrameLine::Double ? kDoubleGlyphs : kSingleGlyphs;
  const auto is = [&](int x, int y, char32_t ch) {
    const ScreenCell cell = screen.cell(x, y);
    return cell.ch == ch && pcAttribute(cell) == attr;
  };
  const int left = bounds.a.x;
  const int top = bounds.a.y;
  const int right = bounds.b.x - 1;
  const int bottom = bounds.b.y - 1;
  if (!is(left, top, glyphs.topLeft) || !is(right, top, glyphs.topRight) ||
      !is(left, bottom, glyphs.bottomLeft))
    return false;
  for (int y = top + 1; y < bottom; ++y)
    if (!is(left, y, glyphs.vertical) || !is(right, y, glyphs.vertical)) return false;
  // The last two cells of the bottom line are the resize corner of an active window.
  for (int x = left + 1; x < right - 1; ++x)
    if (!is(x, bottom, glyphs.horizontal)) return false;
  return true;
}

bool showsDesktop(const VirtualScreen& screen, Rect bounds) {
  for (int y = bounds.a.y; y < bounds.b.y; ++y) {
    for (int x = bounds.a.x; x < bounds.b.x; ++x) {
      const ScreenCell cell = screen.cell(x, y);
      if (cell.ch != kDesktopGlyph || pcAttribute(cell) != kDesktopAttr) return false;
    }
  }
  return true;
}

std::u32string textAt(const VirtualScreen& screen, int x, int y, int count) {
  std::u32string text;
  for (int i = 0; i < count; ++i) text += screen.cell(x + i, y).ch;
  return text;
}

std::vector<int> attributesAt(const VirtualScreen& screen, int x, int y, int count) {
  std::vector<int> attrs;
  for (int i = 0; i < count; ++i) attrs.push_back(pcAttribute(screen.cell(x + i, y)));
  return attrs;
}

std::string dump(const VirtualScreen& screen) {
  std::string text = "\n";
  for (int y = 0; y < screen.rows(); ++y) text += screen.rowText(y) + "\n";
  return text;
}

DemoSession::DemoSession()
    : pty_(std::make_unique<PtySession>(std::vector<std::string>{QUORLANE_DEMO})) {
  const int last = pty_->screen().rows() - 1;
  ready_ = pty_->started() && pty_->waitFor([this, last] {
    return pty_->screen().rowText(0) == kDemoMenuBarText &&
           pty_->screen().rowText(last).rfind(" Alt-X Exit", 0) == 0;
  });
}

bool DemoSession::sendAndWait(std::string_view bytes, const std::function<bool()>& shown) {
  pty_->send(bytes);
  return pty_->waitFor(shown);
}

bool DemoSession::openWindow(int index) {
  const Rect bounds = desktopToScreen(demoWindowBounds(index));
  return sendAndWait(
      kSendF3, [&] { return showsFrame(screen(), bounds, FrameLine::Double, kActiveFrameAttr); });
}

}  // namespace quorlane::testing
