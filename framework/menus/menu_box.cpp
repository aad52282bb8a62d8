/*
 * Works out the size and place of a framed box for a menu and draws it, one row per item.
 * placement measures the items before the box exists, and draw relies on that width for the
 * columns of titles, labels and submenu marks. Separators take a row too, so getItemRect counts
 * them as draw does.
 */
#include "framework/menus/menu_box.h"

#include <algorithm>

#include "framework/core/draw_buffer.h"

namespace quorlane {

namespace {

// Frame glyphs (CP866).
constexpr std::uint8_t kTopLeft = 0xDA;      // ┌
constexpr std::uint8_t kTopRight = 0xBF;     // ┐
constexpr std::uint8_t kBottomLeft = 0xC0;   // └
constexpr std::uint8_t kBottomRight = 0xD9;  // ┘
constexpr std::uint8_t kHorizontal = 0xC4;   // ─
constexpr std::uint8_t kVertical = 0xB3;     // │
constexpr std::uint8_t kTeeLeft = 0xC3;      // ├
constexpr std::uint8_t kTeeRight = 0xB4;     // ┤
constexpr std::uint8_t kSubmenuMark = 0x10;  // ►

// Cells an item needs between the frame's spaces: title, then a gap and the key label or
// the submenu mark.
int itemWidth(const MenuItem& item) {
  int width = cstrLength(item.title);
  if (item.subMenu != nullptr)
    width += 2;
  else if (!item.keyLabel.empty())
    width += 2 + static_cast<int>(item.keyLabel.size());
  return width;
}

}  // namespace

MenuBox::MenuBox(const Rect& bounds, Menu* items, MenuView* parent)
    : MenuView(bounds, items, parent) {
  state |= StateShadow;
}

// A title of 4 cells with the label "F3" needs 4 + 2 + 2 = 8 cells, which makes the box 12 wide.
Rect MenuBox::placement(const Menu& menu, Point where, const Rect& limits) {
  int width = 0;
  int rows = 0;
  for (const MenuItem* item = menu.items; item != nullptr; item = item->next, ++rows)
    width = std::max(width, itemWidth(*item));
  // Frame and one space on either side.
  const Point size{width + 4, rows + 2};
  Rect r{where, where + size};
  // A box 30 wide placed at column 60 within 80 columns ends at 90 and so moves back by 10. The
  // left and top limits are applied last, so a box too large for the limits keeps its top-left
  // corner inside and runs over on the right or below.
  if (r.b.x > limits.b.x) r.move(limits.b.x - r.b.x, 0);
  if (r.b.y > limits.b.y) r.move(0, limits.b.y - r.b.y);
  if (r.a.x < limits.a.x) r.move(limits.a.x - r.a.x, 0);
  if (r.a.y < limits.a.y) r.move(0, limits.a.y - r.a.y);
  return r;
}

void MenuBox::draw() {
  const std::uint8_t frame = static_cast<std::uint8_t>(getColor(kNormal));
  const int w = size.x;
  // One buffer serves all rows. Each row fills all `w` cells, so nothing is left over from the row
  // before.
  DrawBuffer b(w);
  auto frameRow = [&](int y, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    b.moveChar(0, left, frame, 1);
    b.moveChar(1, fill, frame, w - 2);
    b.moveChar(w - 1, right, frame, 1);
    writeLine(0, y, w, 1, b);
  };
  frameRow(0, kTopLeft, kHorizontal, kTopRight);
  int y = 1;
  // The loop stops short of the last row, which belongs to the frame, when the box is too low for
  // its items.
  for (const MenuItem* item = menu->items; item != nullptr && y < size.y - 1;
       item = item->next, ++y) {
    if (item->isSeparator()) {
      frameRow(y, kTeeLeft, kHorizontal, kTeeRight);
      continue;
    }
    const std::uint16_t colors = itemColors(item);
    const auto text = static_cast<std::uint8_t>(colors & 0xFF);
    b.moveChar(0, kVertical, frame, 1);
    b.moveChar(1, ' ', text, w - 2);
    b.moveCStr(2, item->title, colors);
    if (item->subMenu != nullptr) {
      // Column w - 2 stays blank between the mark and the frame.
      b.moveChar(w - 3, kSubmenuMark, text, 1);
    } else if (!item->keyLabel.empty()) {
      const std::string_view label = item->keyLabel;
      // The label ends at the same column as a submenu mark: in a box 12 wide "F3" takes columns 8
      // and 9, with 10 blank and the frame at 11.
      b.moveStr(w - 2 - static_cast<int>(label.size()), label, text);
    }
    b.moveChar(w - 1, kVertical, frame, 1);
    writeLine(0, y, w, 1, b);
  }
  // With a single row the bottom edge would overwrite the top one.
  if (size.y >= 2) frameRow(size.y - 1, kBottomLeft, kHorizontal, kBottomRight);
}

Rect MenuBox::getItemRect(const MenuItem* item) const {
  // An item that is not in the list gives the row below the last item.
  int y = 1;
  for (const MenuItem* p = menu->items; p != nullptr && p != item; p = p->next) ++y;
  return {1, y, size.x - 1, y + 1};
}

}  // namespace quorlane
