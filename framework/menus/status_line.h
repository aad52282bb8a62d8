// The status line: the bottom row with the keys the user can press. Each item is a text with
// its key between tildes, a key code and a command; an item with an empty text is not shown but
// its key still works. Definitions tie a list of items to a range of help contexts; the line
// shows the list of the first definition that holds the focused view's context.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "framework/core/heap_containers.h"
#include "framework/core/object.h"
#include "framework/core/view.h"

namespace quorlane {

class StatusItem : public Object {
 public:
  StatusItem(std::string_view text, std::uint16_t keyCode, std::uint16_t command);

  bool hidden() const { return text.empty(); }

  StatusItem* next = nullptr;   // the item to the right, or none
  HeapString text{viewHeap()};  // the shown text with the key between tildes; empty: hidden
  std::uint16_t keyCode = 0;    // the key that issues the command, or 0
  std::uint16_t command = 0;    // the command issued
};

class StatusDef : public Object {
 public:
  // Links `items` in the order given (null ones, refused by a full heap, are left out) and
  // takes them over.
  StatusDef(std::uint16_t min, std::uint16_t max, std::initializer_list<StatusItem*> items);
  StatusDef(std::uint16_t min, std::uint16_t max, std::span<StatusItem* const> items);
  ~StatusDef() override;

  bool holds(std::uint16_t helpCtx) const { return helpCtx >= min && helpCtx <= max; }

  StatusDef* next = nullptr;    // the next definition, or none
  std::uint16_t min = 0;        // the first help context it covers
  std::uint16_t max = 0;        // the last one
  StatusItem* items = nullptr;  // its first item, or none
};

class StatusLine : public View {
 public:
  // Colour indices of the status line's palette (the menus' palette).
  static constexpr std::uint8_t kNormal = 1;
  static constexpr std::uint8_t kDisabled = 2;
  static constexpr std::uint8_t kHighlight = 3;
  static constexpr std::uint8_t kSelected = 4;
  static constexpr std::uint8_t kSelectedDisabled = 5;
  static constexpr std::uint8_t kSelectedHighlight = 6;

  // Takes over `defs` (null ones left out), tried in the order given.
  StatusLine(const Rect& bounds, std::initializer_list<StatusDef*> defs);
  ~StatusLine() override;

  void draw() override;
  Palette getPalette() const override;
  // A key that an item with an enabled command holds becomes that command, in place; a press
  // on a shown item highlights it while the button is held, and its release there puts the
  // item's command in the queue. A changed command set redraws the dimmed items.
  void handleEvent(Event& event) override;
  // Takes the items of the definition for the focused view's help context, redrawing when
  // they change.
  void update();

  // Where a shown item is drawn (row 0), or an empty rectangle for a hidden item or one that
  // does not fit.
  Rect getItemRect(const StatusItem* item) const;
  // The shown item at column x, or null.
  StatusItem* itemAt(int x) const;

  StatusDef* defs = nullptr;       // the definitions (owned)
  StatusItem* items = nullptr;     // the items shown now, of one of the definitions
  std::uint16_t shownContext = 0;  // the help context they were chosen for

 private:
  void drawSelect(const StatusItem* selected);
  // The items of the first definition holding `context`, or null.
  StatusItem* itemsFor(std::uint16_t context) const;
};

}  // namespace quorlane
