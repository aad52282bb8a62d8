/*
 * Fills a view with one pattern character: draw() builds a single row in the palette's only colour
 * and writes it over the view's full height.
 */
#include "framework/windows/background.h"

namespace quorlane {

namespace {
using namespace std::string_view_literals;
constexpr std::string_view kBackgroundPalette = "\x01"sv;
}  // namespace

Background::Background(const Rect& bounds, std::uint8_t fill) : View(bounds), pattern(fill) {
  growMode = GrowHiX | GrowHiY;
}

void Background::draw() {
  DrawBuffer b(size.x);
  b.moveChar(0, pattern, mapColor(1), size.x);
  writeLine(0, 0, size.x, size.y, b);
}

Palette Background::getPalette() const {
  return Palette{kBackgroundPalette};
}

}  // namespace quorlane
