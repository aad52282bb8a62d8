// A list of items in one or more columns divided by a bar, the focused item in the focus
// colour. The arrow keys, Page Up and Down, Home and End and the mouse move the focus; a double
// click, Space or Enter selects the focused item. Scroll bars beside it follow the focus.
// A step of the mouse wheel over the list scrolls it by three lines (a list in columns by one
// column), the focus staying on its item while that stays in view and else moving to the
// nearest place in view (in the same row of a list in columns), so the focused item is always
// shown.
// A list that searches by typing takes every typed character: the characters typed in a row
// (letters in either case) move the focus to the first item that starts with them, Backspace
// takes the last one back, and any other key or focus move starts the next search afresh. Such
// a list keeps typed letters from reaching the dialog's buttons as bare hot letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/heap_containers.h"
#include "framework/core/view.h"

namespace quorlane {

class ScrollBar;

// The bar between columns.
inline constexpr std::uint8_t kListDivider = 0xB3;

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

  // The text of `item`, at most `maxLen` bytes.
  virtual std::string getText(int item, int maxLen) const = 0;
  // True when `item` is drawn as selected; false by default.
  virtual bool isSelected(int item) const;
  // The text a typed search matches at the start of `item`; by default its shown text.
  virtual std::string searchText(int item) const;
  // Moves the focus to `item` and scrolls it into view.
  virtual void focusItem(int item);
  // Acts on the chosen `item`: by default tells the owner with CmdListItemSelected.
  virtual void selectItem(int item);
  // Sets the number of items (the focus and the top stay inside).
  void setRange(int count);
  // Moves the focus to `item` (clamped into the list) and redraws.
  void focusItemNum(int item);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t bits, bool enable) override;
  void changeBounds(const Rect& bounds) override;
  // 1 active, 2 inactive, 3 focused, 4 selected, 5 divider.
  Palette getPalette() const override;

  ScrollBar* hScrollBar;        // the horizontal bar, or none
  ScrollBar* vScrollBar;        // the vertical bar, or none
  int numCols;                  // the columns the items run in
  int topItem = 0;              // the first item shown
  int focused = 0;              // the focused item
  int range = 0;                // the number of items
  bool searchByTyping = false;  // typed characters search the items by their start

 private:
  // The item at a local point, or -1 past the end.
  int itemAt(Point local) const;
  int columnWidth() const { return numCols > 0 ? size.x / numCols : size.x; }
  void updateScrollBars();
  // The steps of handleEvent for each kind of event.
  void trackMouse(Event& event);
  void pressKey(Event& event);
  void followScrollBar(Event& event);
  // The item a key that moves the focus moves it to (clamped later), or none for another key.
  std::optional<int> focusTarget(std::uint16_t keyCode) const;
  // Scrolls by one step of the wheel: forwards (down) for a positive `direction`.
  void wheelScroll(int direction);
  // Acts on `key` as part of a typed search; false when the key is not one.
  bool searchKey(const KeyEvent& key);
  // Focuses the first item that starts with `prefix`; false, the focus staying, when none does.
  bool searchFor(std::string_view prefix);

  HeapString search_{viewHeap()};  // the characters typed in a row so far
};

}  // namespace quorlane
