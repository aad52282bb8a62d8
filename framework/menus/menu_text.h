// A text of a menu item or status item, copied into the object heap so that the menus and the
// status line count against it as every other framework object does.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorlane {

class MenuText {
 public:
  MenuText() = default;
  // Copies `text`; when the heap has no room the text stays empty.
  explicit MenuText(std::string_view text);
  ~MenuText();
  MenuText(const MenuText&) = delete;
  MenuText& operator=(const MenuText&) = delete;

  std::string_view view() const { return {data_, size_}; }
  bool empty() const { return size_ == 0; }

 private:
  char* data_ = nullptr;  // the copy in the object heap, or none
  std::size_t size_ = 0;  // its length in bytes
};

}  // namespace quorlane
