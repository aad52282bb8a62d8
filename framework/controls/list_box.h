// A list viewer over a list of texts. Its record is the focused item's number (16 bits).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/controls/list_viewer.h"

namespace quorlane {

class ListBox : public ListViewer {
 public:
  ListBox(const Rect& bounds, int numCols, ScrollBar* vScrollBar);

  // Replaces the items; the focus goes to the first.
  void newList(std::vector<std::string> items);

  std::string getText(int item, int maxLen) const override;
  std::size_t dataSize() const override { return sizeof(std::uint16_t); }
  void getData(void* record) const override;
  void setData(const void* record) override;

  // The texts shown, CP866. On the C++ heap, not in the object heap: a list can be as long as a
  // directory, and one filling the object heap would have the dialog that shows it refused.
  std::vector<std::string> items;
};

}  // namespace quorlane
