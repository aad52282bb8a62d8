#include "editor/position_indicator.h"

#include <string>
#include <string_view>

#include "framework/core/draw_buffer.h"
#include "framework/core/format_string.h"

namespace quorlane {

namespace {

using namespace std::string_view_literals;

// Entries 2 and 3 of the window: the active frame and the frame's icons.
constexpr std::string_view kIndicatorPalette = "\x02\x03"sv;

constexpr std::uint8_t kDoubleLine = 0xCD;
constexpr std::uint8_t kSingleLine = 0xC4;
constexpr std::uint8_t kModifiedMark = 0x0F;  // ☼
// The cell the colon of " line:column " lands in.
constexpr int kColonCell = 7;

}  // namespace

PositionIndicator::PositionIndicator(const Rect& bounds) : View(bounds) {
  growMode = GrowLoY | GrowHiY;
}

void PositionIndicator::setPosition(Point where, bool modified) {
  if (where == position && modified == modifiedMark) return;
  position = where;
  modifiedMark = modified;
  drawView();
}

void PositionIndicator::draw() {
  const bool dragging = (state & StateDragging) != 0;
  const std::uint8_t color = mapColor(dragging ? 2 : 1);
  DrawBuffer row(size.x);
  row.moveChar(0, dragging ? kSingleLine : kDoubleLine, color, size.x);
  if (modifiedMark) row.putChar(0, kModifiedMark);
  // The true numbers, also past 32767 lines: a text of 65520 bytes can hold 65521 lines.
  const std::string text =
      formatString(" %d:%d ", {std::int64_t{position.y} + 1, std::int64_t{position.x} + 1});
  const auto colon = static_cast<int>(text.find(':'));
  row.moveStr(kColonCell - colon, text, color);
  writeLine(0, 0, size.x, 1, row);
}

Palette PositionIndicator::getPalette() const {
  return Palette{kIndicatorPalette};
}

void PositionIndicator::setState(std::uint16_t bits, bool enable) {
  View::setState(bits, enable);
  if (bits & StateDragging) drawView();
}

}  // namespace quorlane
