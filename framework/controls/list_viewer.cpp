/*
 * Keeps a list whose items run down each column in turn, and works out drawing, hit-testing and
 * the scroll bars from `topItem`, `focused` and `range`. Keys, the mouse and typed searches pick
 * an item and pass it to `focusItemNum`, which clamps it, lets `focusItem` scroll and redraws. The
 * wheel goes the other way: it moves `topItem` first and the focus only if that fell out of view.
 * The bars carry the focused item's number, not the top, and changes pass in both directions
 * between them and the list.
 */
#include "framework/controls/list_viewer.h"

#include <algorithm>

#include "framework/controls/scroll_bar.h"
#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "terminal/input_event.h"
#include "terminal/key_codes.h"

namespace quorlane {

namespace {

// The longest text a typed search compares.
constexpr int kSearchTextMax = 255;

// A CP866 letter in upper case: Latin, Cyrillic and the letters with marks after them.
std::uint8_t upperLetter(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 0x20);
  if (ch >= 0xA0 && ch <= 0xAF) return static_cast<std::uint8_t>(ch - 0x20);  // а to п
  // CP866 splits the small Cyrillic letters into two runs, so each has its own distance: 0xE0 -
  // 0x50 = 0x90. In the pairs from 0xF0 the capital is the even code, so clearing the lowest bit
  // gives it.
  if (ch >= 0xE0 && ch <= 0xEF) return static_cast<std::uint8_t>(ch - 0x50);  // р to я
  if (ch >= 0xF0 && ch <= 0xF7) return static_cast<std::uint8_t>(ch & 0xFE);  // ё, є, ї, ў
  return ch;
}

bool startsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto have = static_cast<std::uint8_t>(text[i]);
    const auto want = static_cast<std::uint8_t>(prefix[i]);
    if (upperLetter(have) != upperLetter(want)) return false;
  }
  return true;
}

}  // namespace

ListViewer::ListViewer(const Rect& bounds, int columns, ScrollBar* horizontal, ScrollBar* vertical)
    : View(bounds), hScrollBar(horizontal), vScrollBar(vertical), numCols(std::max(columns, 1)) {
  // The wheel is sent only to views that ask for it, and `followScrollBar` lives on broadcasts, so
  // both kinds go into the mask.
  options |= OptionSelectable | OptionFirstClick;
  eventMask |= EvBroadcast | EvMouseWheel;
  updateScrollBars();
}

bool ListViewer::isSelected(int) const {
  return false;
}

std::string ListViewer::searchText(int item) const {
  return getText(item, kSearchTextMax);
}

void ListViewer::selectItem(int) {
  message(owner, EvBroadcast, CmdListItemSelected, this);
}

// With `focused` 7 and `topItem` 5, a count of 4 moves both to 3. An empty list keeps `focused` at
// 0, not -1.
void ListViewer::setRange(int count) {
  range = std::max(count, 0);
  if (focused >= range) focused = range > 0 ? range - 1 : 0;
  if (topItem > focused) topItem = focused;
  updateScrollBars();
  drawView();
}

// `focused` must be up to date before this runs: a bar whose value changes broadcasts at once, and
// `followScrollBar` ignores that echo only because the value equals `focused`.
void ListViewer::updateScrollBars() {
  const int shown = std::max(size.y * numCols, 1);
  if (vScrollBar != nullptr) {
    vScrollBar->setParams(focused, 0, std::max(range - 1, 0), std::max(size.y - 1, 1), 1);
  }
  if (hScrollBar != nullptr) {
    hScrollBar->setParams(focused, 0, std::max(range - 1, 0), numCols > 1 ? size.y : shown, 1);
  }
}

// Neither clamps nor redraws; the callers here do both. In several columns the top moves by whole
// columns, so items keep their rows: with 5 rows, 2 columns and top 0, item 12 gives 12 - 2 - 10 +
// 5 = 5, which puts it in the last column. In one column of 5 rows it gives 12 - 5 + 1 = 8, the
// bottom line.
void ListViewer::focusItem(int item) {
  search_.clear();
  focused = item;
  const int shown = size.y * numCols;
  if (item < topItem) {
    topItem = numCols == 1 ? item : item - item % size.y;
  } else if (shown > 0 && item >= topItem + shown) {
    topItem = numCols == 1 ? item - size.y + 1 : item - item % size.y - shown + size.y;
  }
  if (topItem < 0) topItem = 0;
  updateScrollBars();
}

void ListViewer::focusItemNum(int item) {
  // On an empty list the upper bound below would be -1, under the lower one, which std::clamp does
  // not allow.
  if (range <= 0) return;
  focusItem(std::clamp(item, 0, range - 1));
  drawView();
}

void ListViewer::draw() {
  const bool active = (state & (StateSelected | StateActive)) == (StateSelected | StateActive);
  const std::uint8_t normal = static_cast<std::uint8_t>(getColor(active ? 1 : 2));
  const std::uint8_t focusColor = static_cast<std::uint8_t>(getColor(3));
  const std::uint8_t selectColor = static_cast<std::uint8_t>(getColor(4));
  const std::uint8_t divider = static_cast<std::uint8_t>(getColor(5));
  const int width = columnWidth();
  DrawBuffer row(size.x);
  for (int y = 0; y < size.y; ++y) {
    row.moveChar(0, ' ', normal, size.x);
    for (int column = 0; column < numCols; ++column) {
      const int item = topItem + column * size.y + y;
      const int x = column * width;
      std::uint8_t color = normal;
      if (item < range) {
        if (item == focused && active)
          color = focusColor;
        else if (isSelected(item))
          color = selectColor;
        // Fills the whole column width so that the colour also covers the blanks around the text,
        // which leaves one cell free on either side.
        row.moveChar(x, ' ', color, width);
        row.moveStr(x + 1, getText(item, width - 2), color);
      }
      if (numCols > 1) row.moveChar(x + width - 1, kListDivider, divider, 1);
    }
    writeLine(0, y, size.x, 1, row);
  }
  // Reverses the layout above: with 5 rows, top 5 and focus 12, the cursor goes to column 1, row
  // 2, on the first cell of the text.
  const int column = size.y > 0 ? (focused - topItem) / size.y : 0;
  setCursor(column * width + 1, size.y > 0 ? (focused - topItem) % size.y : 0);
}

int ListViewer::itemAt(Point local) const {
  if (local.x < 0 || local.y < 0 || local.y >= size.y || local.x >= size.x) return -1;
  // Cells right of the last column, where the width does not divide evenly, show no item.
  const int column = local.x / columnWidth();
  if (column >= numCols) return -1;
  const int item = topItem + column * size.y + local.y;
  return item < range ? item : -1;
}

void ListViewer::handleEvent(Event& event) {
  // If the base class clears the event, its kind is `EvNothing` and no case below acts on it.
  View::handleEvent(event);
  switch (event.what) {
    case EvMouseDown:
      trackMouse(event);
      break;
    case EvMouseWheel:
      wheelScroll(event.mouse.wheel);
      event.clear();
      break;
    case EvKeyDown:
      pressKey(event);
      break;
    case EvBroadcast:
      followScrollBar(event);
      break;
    default:
      break;
  }
}

void ListViewer::trackMouse(Event& event) {
  search_.clear();
  // Read before the loop, because `mouseEvent` is handed the same event and later passes go by its
  // new contents.
  const bool twice = event.mouse.doubleClick;
  do {
    const Point local = makeLocal(event.mouse.where);
    int item = itemAt(local);
    // Above or below the list the focus runs on past the shown items, up to the first or the
    // last.
    if (local.y < 0) item = std::max(topItem - 1, 0);
    // Replaces the -1 that `itemAt` gives outside the view. On an empty list this is still -1, so
    // nothing moves.
    if (local.y >= size.y) item = std::min(topItem + size.y * numCols, range - 1);
    if (item >= 0 && item != focused) focusItemNum(item);
  } while (mouseEvent(event, EvMouseMove | EvMouseAuto));
  if (twice && range > 0) selectItem(focused);
  event.clear();
}

// The search sees the key first, so a space can extend a search instead of selecting. A key that
// does nothing here still ends the search, but stays uncleared for others.
void ListViewer::pressKey(Event& event) {
  if (searchByTyping && searchKey(event.keyDown)) {
    event.clear();
    return;
  }
  search_.clear();
  if (range <= 0) return;
  if (const std::optional<int> next = focusTarget(event.keyDown.keyCode)) {
    focusItemNum(*next);
    event.clear();
  } else if (event.keyDown.charCode() == ' ') {
    selectItem(focused);
    event.clear();
  }
}

// Results may lie outside the list, since `focusItemNum` clamps them: Left from item 1 with 5 rows
// gives -4, which becomes 0. Home and End go to the ends of the shown part, Ctrl with Page Up or
// Down to those of the whole list.
std::optional<int> ListViewer::focusTarget(std::uint16_t keyCode) const {
  const int shown = size.y * numCols;
  switch (keyCode) {
    case kKeyUp:
      return focused - 1;
    case kKeyDown:
      return focused + 1;
    case kKeyLeft:
      return numCols > 1 ? focused - size.y : focused;
    case kKeyRight:
      return numCols > 1 ? focused + size.y : focused;
    case kKeyPgUp:
      return focused - shown;
    case kKeyPgDn:
      return focused + shown;
    case kKeyHome:
      return topItem;
    case kKeyEnd:
      return topItem + shown - 1;
    case kKeyCtrlPgUp:
      return 0;
    case kKeyCtrlPgDn:
      return range - 1;
    default:
      return std::nullopt;
  }
}

void ListViewer::followScrollBar(Event& event) {
  const void* from = event.message.info;
  // Without the null test, a broadcast with no info would match a bar the list does not have.
  if (from == nullptr || (from != hScrollBar && from != vScrollBar)) return;
  if (event.message.command == CmdScrollBarClicked) {
    select();
  } else if (event.message.command == CmdScrollBarChanged) {
    const int value = static_cast<const ScrollBar*>(from)->value;
    if (value != focused && range > 0) {
      focusItem(std::clamp(value, 0, range - 1));
      drawView();
    }
  }
}

// The last top is counted in whole columns: 23 items in 5 rows fill 5 columns, so with 3 shown it
// is (5 - 3) * 5 = 10. A single column of 5 rows gives 23 - 5 = 18.
void ListViewer::wheelScroll(int direction) {
  if (range <= 0 || size.y <= 0 || direction == 0) return;
  // Columns are the unit of a list in columns, as for its keys and its bar.
  const int unit = numCols > 1 ? size.y : 1;
  const int shown = size.y * numCols;
  // The top that shows the last item in the last place it can take.
  const int lastTop = numCols > 1 ? std::max((range + size.y - 1) / size.y - numCols, 0) * size.y
                                  : std::max(range - size.y, 0);
  const int step = direction * (numCols > 1 ? size.y : kWheelLines);
  // Never the other way, from a top that lies past the last one already.
  const int top =
      step > 0 ? std::min(topItem + step, std::max(lastTop, topItem)) : std::max(topItem + step, 0);
  if (top == topItem) return;
  topItem = top;
  int next = focused;
  // Rounds the distance up to whole units to keep the row: with 5 rows and top 5, focus 2 moves by
  // (5 - 2 + 4) / 5 * 5 = 5 to item 7.
  if (next < top) next += (top - next + unit - 1) / unit * unit;
  const int bottom = top + shown - 1;
  if (next > bottom) next -= (next - bottom + unit - 1) / unit * unit;
  next = std::min(next, range - 1);
  // `topItem` is already set and `next` is in view, so `focusItem` leaves the top alone and just
  // updates the focus and the bars.
  if (next != focused) focusItem(next);
  drawView();
}

bool ListViewer::searchKey(const KeyEvent& key) {
  if (key.keyCode == kKeyBackspace) {
    if (search_.empty()) return true;
    // Copies: a focus move on the way starts the search afresh.
    const std::string shorter(std::string_view(search_).substr(0, search_.size() - 1));
    if (!shorter.empty()) searchFor(shorter);
    search_.assign(shorter);
    return true;
  }
  const std::uint8_t ch = key.charCode();
  // Keys without a character have code 0 and are turned away here, which leaves the arrows to
  // `pressKey`.
  if (ch < 0x20 || ch == 0x7F || (key.modifiers & (kModAlt | kModCtrl))) return false;
  // Space selects, unless it goes on with a search.
  if (ch == ' ' && search_.empty()) return false;
  const std::string wanted = std::string(search_) + static_cast<char>(ch);
  // Stored only after the move, as `focusItem` clears `search_`. When nothing matches, the old
  // text stays and the character is dropped, yet the key counts as handled.
  if (searchFor(wanted)) search_.assign(wanted);
  return true;
}

// Scans from the first item each time, not from the focus, so a longer prefix can be found
// anywhere in the list.
bool ListViewer::searchFor(std::string_view prefix) {
  for (int item = 0; item < range; ++item) {
    if (startsWithFolded(searchText(item), prefix)) {
      focusItemNum(item);
      return true;
    }
  }
  return false;
}

void ListViewer::setState(std::uint16_t bits, bool enable) {
  if (bits & (StateSelected | StateFocused)) search_.clear();
  View::setState(bits, enable);
  // Redraws after the base class has changed `state`, which `draw` reads to choose the colours.
  if (bits & (StateSelected | StateActive | StateFocused)) drawView();
}

void ListViewer::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  // The page steps of the bars depend on the height, so they are set again once the new size is in
  // place.
  updateScrollBars();
}

Palette ListViewer::getPalette() const {
  return Palette{"\x1A\x1A\x1B\x1C\x1D"};
}

}  // namespace quorlane
