// The block's layout and its changes: the capacity, the reset of the whole text, the gap's
// moves and the replacement at the cursor that every edit comes down to, with the undo bytes it
// keeps at the top of the gap.
#include "editor/text_storage.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace quorlane {

TextStorage::~TextStorage() {
  // A block still bound here would leave its allocator rewriting a field that is gone.
  assert(block_ == nullptr);
}

void TextStorage::setCapacity(std::uint16_t capacity) {
  assert(capacity >= contentSize());
  const std::size_t kept = std::size_t{textLength_} - cursorOffset_ + undoDeleted_;
  if (kept != 0) std::memmove(block_ + capacity - kept, block_ + bufferSize_ - kept, kept);
  bufferSize_ = capacity;
  checkInvariants();
}

void TextStorage::setTextLength(std::uint16_t length) {
  assert(length <= bufferSize_);
  textLength_ = length;
  cursorOffset_ = 0;
  undoDeleted_ = 0;
  undoInserted_ = 0;
  checkInvariants();
}

std::array<std::span<char>, 2> TextStorage::writableRuns(std::uint16_t from, std::uint16_t to) {
  const std::array<std::string_view, 2> read = std::as_const(*this).runs(from, to);
  // The runs lie in this storage's own block, which is writable through it.
  return {std::span<char>(const_cast<char*>(read[0].data()), read[0].size()),
          std::span<char>(const_cast<char*>(read[1].data()), read[1].size())};
}

std::string_view TextStorage::undoBytes() const {
  if (undoDeleted_ == 0) return {};
  return {block_ + storageIndex(cursorOffset_) - undoDeleted_, undoDeleted_};
}

int TextStorage::moveGap(std::uint16_t target) {
  assert(target <= textLength_);
  int breaks = 0;
  if (target > cursorOffset_) {
    // The bytes after the gap up to the target move down in front of it.
    const auto count = static_cast<std::uint16_t>(target - cursorOffset_);
    const char* from = block_ + cursorOffset_ + gapLength();
    breaks = countLineBreaks(from, count);
    std::memmove(block_ + cursorOffset_, from, count);
  } else if (target < cursorOffset_) {
    // The bytes before the gap down to the target move up behind it.
    const auto count = static_cast<std::uint16_t>(cursorOffset_ - target);
    char* from = block_ + target;
    breaks = -countLineBreaks(from, count);
    std::memmove(from + gapLength(), from, count);
  }
  cursorOffset_ = target;
  endUndoStep();
  return breaks;
}

void TextStorage::endUndoStep() {
  undoDeleted_ = 0;
  undoInserted_ = 0;
  checkInvariants();
}

}  // namespace quorlane
