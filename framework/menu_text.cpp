/*
 * Copies menu texts into the object heap and decides whether a key press calls the letter that a
 * title marks with a tilde.
 */
#include "framework/menu_text.h"

#include <cstring>

#include "system/object_heap.h"
#include "terminal/key_codes.h"

namespace quorlane {

MenuText::MenuText(std::string_view text) {
  if (text.empty()) return;
  data_ = static_cast<char*>(objectHeap().allocate(text.size()));
  if (data_ == nullptr) return;
  std::memcpy(data_, text.data(), text.size());
  size_ = text.size();
}

MenuText::~MenuText() { objectHeap().release(data_); }

unsigned char hotLetter(std::string_view title) {
  const std::size_t tilde = title.find('~');
  // A tilde at the very end marks nothing, while "~N~o" gives 'N'.
  if (tilde == std::string_view::npos || tilde + 1 >= title.size()) return 0;
  return static_cast<unsigned char>(title[tilde + 1]);
}

namespace {

unsigned char latinUpper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

bool matchesHotLetter(std::string_view title, const KeyEvent& key) {
  const unsigned char hot = hotLetter(title);
  if (hot == 0) return false;
  const unsigned char typed = key.charCode();
  // Control characters never match. A code of 0 goes on, because a key that gives no character can
  // still match by its scan code.
  if (typed != 0 && typed < 0x20) return false;
  const std::uint8_t scan = letterScanCode(static_cast<char>(hot));
  if (scan != 0 && key.scanCode() == scan) return true;
  // Only a to z are folded to upper case, so other letters must match byte for byte.
  return typed != 0 && latinUpper(typed) == latinUpper(hot);
}

}  // namespace quorlane
