/*
 * Lays out labelled items in columns, keeps one of them current, and leaves the change of value to
 * the derived class. Mouse and key handling leads to moveSel, which updates sel and calls movedTo,
 * to the derived press, or to both in that order. Drawing and hit testing share one geometry,
 * built on columnWidth and the view's height, so a change to itemOrigin needs a matching one in
 * itemAt.
 */
#include "framework/controls/cluster.h"

#include <algorithm>
#include <cstring>

#include "framework/core/group.h"
#include "framework/core/hot_key.h"
#include "terminal/key_codes.h"

namespace quorlane {

Cluster::Cluster(const Rect& bounds, std::initializer_list<std::string_view> items) : View(bounds) {
  strings.reserve(items.size());
  for (const std::string_view item : items) strings.emplace_back(item);
  options |= OptionSelectable | OptionFirstClick | OptionPreProcess | OptionPostProcess;
  showCursor();
}

void Cluster::movedTo(int) {}

void Cluster::getData(void* record) const {
  std::memcpy(record, &value, sizeof value);
}

void Cluster::setData(const void* record) {
  std::memcpy(&value, record, sizeof value);
  drawView();
}

int Cluster::columnWidth() const {
  std::size_t widest = 0;
  for (const auto& s : strings) widest = std::max(widest, static_cast<std::size_t>(cstrLength(s)));
  // With a five-cell icon such as " [ ] ", the six extra columns leave one blank after the widest
  // text: a widest text of 4 gives columns of 10.
  return static_cast<int>(widest) + 6;
}

Point Cluster::itemOrigin(int item) const {
  // At least one row is assumed, so a view without height causes no division by zero. With 3 rows,
  // item 4 lands in the second column, row 1.
  const int rows = size.y > 0 ? size.y : 1;
  return {(item / rows) * columnWidth(), item % rows};
}

int Cluster::itemAt(Point local) const {
  // A negative x must be refused before the division, which rounds toward zero and would put -3 in
  // the first column. The test on y also ensures that size.y is positive below.
  if (local.y < 0 || local.y >= size.y || local.x < 0) return -1;
  const int item = (local.x / columnWidth()) * size.y + local.y;
  return item < static_cast<int>(strings.size()) ? item : -1;
}

void Cluster::drawBox(std::string_view icon, std::uint8_t marker) {
  const std::uint16_t normal = (state & StateDisabled) ? getColor(0x0505) : getColor(0x0301);
  const std::uint16_t current = (state & StateDisabled) ? getColor(0x0505) : getColor(0x0402);
  const int width = columnWidth();
  const int count = static_cast<int>(strings.size());
  DrawBuffer row(size.x);
  for (int y = 0; y < size.y; ++y) {
    row.moveChar(0, ' ', static_cast<std::uint8_t>(normal & 0xFF), size.x);
    // Items run down the columns, so with 3 rows, row 1 shows items 1, 4, 7 and so on.
    for (int item = y; item < count; item += size.y) {
      const int x = itemOrigin(item).x;
      if (x >= size.x) break;
      const std::uint16_t colors = (item == sel && (state & StateFocused)) ? current : normal;
      row.moveChar(x, ' ', static_cast<std::uint8_t>(colors & 0xFF), width);
      row.moveStr(x, icon, static_cast<std::uint8_t>(colors & 0xFF));
      if (mark(item)) row.putChar(x + 2, marker);
      row.moveCStr(x + static_cast<int>(icon.size()), strings[static_cast<std::size_t>(item)],
                   colors);
    }
    writeLine(0, y, size.x, 1, row);
  }
  const Point at = itemOrigin(sel);
  setCursor(at.x + 2, at.y);
}

void Cluster::moveSel(int item) {
  const int count = static_cast<int>(strings.size());
  if (count == 0) return;
  // Wraps at both ends. With 3 items, -1 gives (-1 + 3) % 3 = 2 and 3 gives 0; adding count is
  // needed because the remainder of a negative number is negative.
  sel = (item % count + count) % count;
  movedTo(sel);
  drawView();
}

void Cluster::handleEvent(Event& event) {
  View::handleEvent(event);
  if (state & StateDisabled) return;
  switch (event.what) {
    case EvMouseDown: {
      const int item = itemAt(makeLocal(event.mouse.where));
      if (item >= 0) {
        moveSel(item);
        press(item);
        // moveSel drew the items before press changed the value, so they are drawn again.
        drawView();
      }
      event.clear();
      break;
    }
    case EvKeyDown: {
      if (state & StateFocused) {
        switch (event.keyDown.keyCode) {
          case kKeyUp:
          case kKeyLeft:
            moveSel(sel - 1);
            event.clear();
            return;
          case kKeyDown:
          case kKeyRight:
            moveSel(sel + 1);
            event.clear();
            return;
          default:
            break;
        }
        if (event.keyDown.charCode() == ' ' && owner != nullptr &&
            owner->phase == Group::Phase::Focused) {
          press(sel);
          drawView();
          event.clear();
          return;
        }
      }
      const bool alone = owner != nullptr && owner->phase == Group::Phase::PostProcess;
      for (int item = 0; item < static_cast<int>(strings.size()); ++item) {
        if (!hotKeyPressed(event.keyDown, hotKey(strings[static_cast<std::size_t>(item)]), alone))
          continue;
        // The first item with a matching letter wins, and the return below keeps a duplicate
        // letter from pressing a second one.
        select();
        moveSel(item);
        press(item);
        drawView();
        event.clear();
        return;
      }
      break;
    }
    default:
      break;
  }
}

void Cluster::setState(std::uint16_t bits, bool enable) {
  View::setState(bits, enable);
  // The current item is highlighted just while focused, and disabling changes the colours, so both
  // bits need a redraw.
  if (bits & (StateFocused | StateDisabled)) drawView();
}

Palette Cluster::getPalette() const {
  return Palette{"\x10\x11\x12\x12\x1F"};
}

}  // namespace quorlane
