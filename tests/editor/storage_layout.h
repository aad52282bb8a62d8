// What a text storage holds, as strings the tests compare: the text in logical order, and the
// block's whole layout around the gap.
#pragma once

#include <string>

#include "editor/text_storage.h"

namespace quorlane::testing {

// The text in logical order: the bytes in front of the gap, then those behind it.
inline std::string textOf(const TextStorage& s) {
  const auto [front, back] = s.runs(0, s.textLength());
  return std::string(front).append(back);
}

// The block as a picture: text before the gap, '.' for each free byte, the saved undo bytes in
// brackets, then the text after the gap.
inline std::string layoutOf(const TextStorage& s) {
  const char* block = s.block();
  const std::size_t top = std::size_t{s.cursorOffset()} + s.gapLength();
  return std::string(block, s.cursorOffset()) + std::string(s.gapLength() - s.undoDeleted(), '.') +
         "[" + std::string(block + top - s.undoDeleted(), s.undoDeleted()) + "]" +
         std::string(block + top, s.textLength() - s.cursorOffset());
}

}  // namespace quorlane::testing
