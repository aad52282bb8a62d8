/*
 * Copies a text into the object heap and sets the size only after the copy, so a failed allocation
 * reads as empty.
 */
#include "framework/menus/menu_text.h"

#include <cstring>

#include "system/object_heap.h"

namespace quorlane {

MenuText::MenuText(std::string_view text) {
  if (text.empty()) return;
  data_ = static_cast<char*>(objectHeap().allocate(text.size()));
  if (data_ == nullptr) return;
  std::memcpy(data_, text.data(), text.size());
  size_ = text.size();
}

MenuText::~MenuText() {
  objectHeap().release(data_);
}

}  // namespace quorlane
