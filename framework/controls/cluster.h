// A group of items that share one value, one item per row (further columns when the rows run
// out), each with a marker box before its text. The arrow keys move among the items, Space
// presses the current one, a click or an item's hot letter presses that one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "framework/core/heap_containers.h"
#include "framework/core/view.h"

namespace quorlane {

class Cluster : public View {
 public:
  // One item for each text of `items`, in order.
  Cluster(const Rect& bounds, std::initializer_list<std::string_view> items);

  // True when item `item` shows its mark.
  virtual bool mark(int item) const = 0;
  // What pressing item `item` does to the value.
  virtual void press(int item) = 0;
  // The focus moved to item `item`; nothing by default.
  virtual void movedTo(int item);

  // The whole 16-bit value.
  std::size_t dataSize() const override { return sizeof(std::uint16_t); }
  void getData(void* record) const override;
  void setData(const void* record) override;

  void handleEvent(Event& event) override;
  void setState(std::uint16_t bits, bool enable) override;
  // 1 normal text, 2 current item, 3 normal hot letter, 4 current hot letter, 5 disabled.
  Palette getPalette() const override;

  std::uint16_t value = 0;                     // the shared value
  int sel = 0;                                 // the current item
  HeapVector<HeapString> strings{viewHeap()};  // the item texts, hot letters between tildes

 protected:
  // Draws every item as `icon` (such as " [ ] ") with `marker` at icon column 2 when marked.
  void drawBox(std::string_view icon, std::uint8_t marker);

 private:
  // Where item `item` starts, and which item a local point falls on (-1: none).
  Point itemOrigin(int item) const;
  int itemAt(Point local) const;
  int columnWidth() const;
  void moveSel(int item);
};

}  // namespace quorlane
