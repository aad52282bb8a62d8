/*
 * Supplies a list viewer with texts it owns and carries the focused item's number in and out of a
 * 16-bit record.
 */
#include "framework/controls/list_box.h"

#include <cstring>

namespace quorlane {

ListBox::ListBox(const Rect& bounds, int columns, ScrollBar* vertical)
    : ListViewer(bounds, columns, nullptr, vertical) {}

void ListBox::newList(std::vector<std::string> texts) {
  items = std::move(texts);
  // Both go back to 0 before setRange, which clamps them against the new count and redraws from
  // the new items.
  focused = topItem = 0;
  setRange(static_cast<int>(items.size()));
}

std::string ListBox::getText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(items.size()) || maxLen <= 0) return {};
  return items[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(maxLen));
}

void ListBox::getData(void* record) const {
  const auto item = static_cast<std::uint16_t>(focused);
  std::memcpy(record, &item, sizeof item);
}

void ListBox::setData(const void* record) {
  std::uint16_t item = 0;
  std::memcpy(&item, record, sizeof item);
  // A number past the end lands on the last item; an empty list ignores it.
  focusItemNum(item);
}

}  // namespace quorlane
