// The text of one editor: one block of storage holding the text with a gap at the cursor, and
// the one level of undo kept inside it, the bytes removed in the current undo step lying at the
// top of the gap against the text after the cursor, so that the two move together. Positions
// are logical offsets from 0 to `textLength`; where one lives in the block is `storageIndex`.
// Every scan is a memchr-class loop over each side of the gap: there is no table of lines, and
// nothing is allocated here.
//
// Layout of the block (indices):
//   [0, cursorOffset)                                          text before the cursor
//   [cursorOffset, cursorOffset + gapLength - undoDeleted)     free
//   [cursorOffset + gapLength - undoDeleted, cursorOffset + gapLength)
//                                                              bytes removed in the undo step,
//                                                              in text order
//   [cursorOffset + gapLength, bufferSize)                     text after the cursor
//
// The block is its owner's to obtain and give back, bound to the field `blockBinding` names: an
// allocator that moves blocks (system/buffer_allocator.h) rewrites that field whenever it moves
// one. So the storage is never copied or moved, its owner gives the block back before it goes,
// and whoever must find the block again after something may have moved it keeps the field
// (`block`), not a copy of the pointer.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace quorlane {

// The most bytes of text and saved undo text one editor may hold.
inline constexpr std::uint32_t kMaxEditorContent = 65520;

inline constexpr std::uint8_t kCR = 13;
inline constexpr std::uint8_t kLF = 10;
inline constexpr std::uint8_t kTab = 9;

class TextStorage {
 public:
  TextStorage() = default;
  ~TextStorage();
  TextStorage(const TextStorage&) = delete;
  TextStorage& operator=(const TextStorage&) = delete;

  // --- The block ---
  // The field the block is bound to, for the owner that obtains, resizes and gives it back.
  char*& blockBinding() { return block_; }
  // The same field, read only: a reference that still finds the block after it has moved.
  char* const& block() const { return block_; }
  // Sets the capacity to `capacity` bytes (at least the content), keeping the layout: the text
  // after the gap and the undo bytes in front of it move to the new end. The block must hold
  // both the old and the new capacity: grow it first, shrink it afterwards.
  void setCapacity(std::uint16_t capacity);
  // Where a whole new text of `length` bytes goes for `setTextLength`: the storage's last
  // `length` bytes.
  char* textArea(std::uint16_t length) { return block_ + (bufferSize_ - length); }
  // Takes the last `length` bytes as the whole text, with the cursor at its start and no undo
  // step.
  void setTextLength(std::uint16_t length);

  // --- Sizes and places ---
  std::uint16_t bufferSize() const { return bufferSize_; }
  std::uint16_t textLength() const { return textLength_; }
  std::uint16_t gapLength() const { return static_cast<std::uint16_t>(bufferSize_ - textLength_); }
  std::uint16_t cursorOffset() const { return cursorOffset_; }
  std::uint16_t undoDeleted() const { return undoDeleted_; }
  std::uint16_t undoInserted() const { return undoInserted_; }
  // The bytes the storage must hold: the text and the bytes saved for undo.
  std::uint32_t contentSize() const { return std::uint32_t{textLength_} + undoDeleted_; }
  std::uint16_t storageIndex(std::uint16_t p) const {
    return p < cursorOffset_ ? p : static_cast<std::uint16_t>(p + gapLength());
  }
  // The byte at logical offset `p` (< textLength; not checked).
  std::uint8_t charAt(std::uint16_t p) const {
    return static_cast<std::uint8_t>(block_[storageIndex(p)]);
  }
  // The bytes from `from` up to `to` as they lie before the gap and after it (either may be
  // empty); (0, textLength) is the whole text.
  std::array<std::string_view, 2> runs(std::uint16_t from, std::uint16_t to) const {
    assert(from <= to && to <= textLength_);
    // An empty range forms no pointer: a storage with no block holds the empty text.
    if (from == to) return {};
    const std::uint16_t split = from > cursorOffset_ ? from
                                : to < cursorOffset_ ? to
                                                     : cursorOffset_;
    const char* after = block_ + gapLength();
    return {std::string_view(block_ + from, split - from),
            std::string_view(after + split, static_cast<std::size_t>(to - split))};
  }
  // The same bytes to be rewritten in place, one for one.
  std::array<std::span<char>, 2> writableRuns(std::uint16_t from, std::uint16_t to);
  // The bytes saved for undo, in text order.
  std::string_view undoBytes() const;

  // --- Lines, columns, words ---
  // The offset of the first CR from `p` on, or textLength.
  std::uint16_t lineEndOf(std::uint16_t p) const;
  // The start of the line holding `p`: after the nearest CR before it (and its LF).
  std::uint16_t lineStartOf(std::uint16_t p) const;
  // One character on or back: a CR LF pair is one.
  std::uint16_t nextCharOffset(std::uint16_t p) const;
  std::uint16_t prevCharOffset(std::uint16_t p) const;
  // The start of the next line (textLength on the last), and of the line before.
  std::uint16_t nextLineOffset(std::uint16_t p) const;
  std::uint16_t prevLineOffset(std::uint16_t p) const;
  // The start of the next word, and of the current or previous one (editor/word_chars.h).
  std::uint16_t nextWordOffset(std::uint16_t p) const;
  std::uint16_t prevWordOffset(std::uint16_t p) const;
  // The display column of `p` counted from `lineStart` (tabs to the next multiple of 8); no
  // line break is looked for.
  int columnAt(std::uint16_t lineStart, std::uint16_t p) const;
  // The offset of the line starting at `lineStart` that shows at `column`: a column inside a
  // tab gives the tab, one past the line's end the line's end.
  std::uint16_t offsetAtColumn(std::uint16_t lineStart, int column) const;
  // `p` moved `count` lines down (up when negative), keeping its column where the line allows.
  std::uint16_t moveLines(std::uint16_t p, int count) const;
  // The number of CR bytes from `from` up to `to`.
  int lineBreaksIn(std::uint16_t from, std::uint16_t to) const {
    // Most ranges lie on one side of the gap (a selection always does): one count.
    if (from == to) return 0;
    if (to <= cursorOffset_ || from >= cursorOffset_) {
      const char* const bytes = block_ + storageIndex(from);
      const auto count = static_cast<std::uint16_t>(to - from);
      // The few bytes of a keystroke or a replaced word are counted here, without the call.
      if (count > kFewBytes) return countLineBreaks(bytes, count);
      int breaks = 0;
      for (std::uint16_t i = 0; i < count; ++i) breaks += bytes[i] == static_cast<char>(kCR);
      return breaks;
    }
    return lineBreaksIn(from, cursorOffset_) + lineBreaksIn(cursorOffset_, to);
  }
  // The number of CR bytes among `count` bytes at `bytes`.
  static int countLineBreaks(const char* bytes, std::uint16_t count);
  // The column reached from `column` over `bytes`: one column each, except that a tab goes on
  // to the next multiple of 8.
  static int columnAfter(std::string_view bytes, int column);

  // --- Changes ---
  // Moves the gap, and the cursor with it, to `target`, and ends the undo step (the move may
  // overwrite the saved bytes). Answers the line breaks passed: negative going back.
  int moveGap(std::uint16_t target);
  // The content after `replace` with the same arguments, for the room to ask for first.
  std::uint32_t contentAfterReplace(std::uint16_t start, std::uint16_t end, std::uint16_t length,
                                    bool keepForUndo) const {
    return contentSize() - (end - start) + savedByReplace(start, end, keepForUndo) + length;
  }
  // Replaces the bytes from `start` up to `end`, which have the cursor at one end, by the
  // `length` bytes at `bytes` (which may lie in this block), the cursor behind them. With
  // `keepForUndo` the step goes on: the removed bytes older than it join the saved ones and the
  // new ones count as inserted in it. The storage must hold contentAfterReplace.
  void replace(std::uint16_t start, std::uint16_t end, const char* bytes, std::uint16_t length,
               bool keepForUndo);
  // Ends the undo step. The saved bytes stay where they lie until the gap is written over.
  void endUndoStep();

 private:
  // How many of the bytes from `start` up to `end` undo must keep: those older than the step.
  // Bytes after the cursor are all older text. Before it, the last undoInserted ones were typed
  // in this step: dropping them only shortens the step.
  std::uint16_t savedByReplace(std::uint16_t start, std::uint16_t end, bool keepForUndo) const {
    if (!keepForUndo) return 0;
    const auto selected = static_cast<std::uint16_t>(end - start);
    if (cursorOffset_ == start) return selected;
    return selected > undoInserted_ ? static_cast<std::uint16_t>(selected - undoInserted_) : 0;
  }
  // Runs up to this long have their line breaks counted inline.
  static constexpr std::uint16_t kFewBytes = 8;
  // The layout's invariants, asserted in debug builds after every change.
  void checkInvariants() const {
    assert(textLength_ <= bufferSize_);
    assert(cursorOffset_ <= textLength_);
    assert(undoInserted_ <= cursorOffset_);
    assert(undoDeleted_ <= gapLength());
    assert(contentSize() <= kMaxEditorContent);
  }

  char* block_ = nullptr;           // the block; holds at least bufferSize_ bytes when set
  std::uint16_t bufferSize_ = 0;    // capacity: textLength_ + the gap's length
  std::uint16_t textLength_ = 0;    // bytes of text; <= bufferSize_
  std::uint16_t cursorOffset_ = 0;  // the gap stands here; <= textLength_
  std::uint16_t undoDeleted_ = 0;   // saved bytes at the gap's top; <= the gap's length, and
                                    // textLength_ + undoDeleted_ <= kMaxEditorContent
  std::uint16_t undoInserted_ = 0;  // bytes of the step just before the gap; <= cursorOffset_
};

// Inline: it is the heart of every keystroke, and the view's bookkeeping around it is small.
inline void TextStorage::replace(std::uint16_t start, std::uint16_t end, const char* bytes,
                                 std::uint16_t length, bool keepForUndo) {
  assert(start <= end && end <= textLength_ && (cursorOffset_ == start || cursorOffset_ == end));
  assert(contentAfterReplace(start, end, length, keepForUndo) <= bufferSize_);
  const auto selected = static_cast<std::uint16_t>(end - start);
  const std::uint16_t save = savedByReplace(start, end, keepForUndo);
  // The counters are worked out in locals and each stored once: a store of one followed by a
  // load of both together (which the compiler makes of two neighbouring updates) stalls.
  std::uint16_t inserted = undoInserted_;
  std::uint16_t cursor = cursorOffset_;
  if (cursor == end) {
    // The bytes lie before the gap: their older part goes under the saved undo bytes, in front
    // of them in text order.
    if (keepForUndo) {
      if (save != 0)
        std::memmove(block_ + storageIndex(cursor) - undoDeleted_ - save, block_ + start, save);
      inserted = static_cast<std::uint16_t>(inserted - (selected - save));
    }
    cursor = start;
  }
  // (With the cursor at the start the bytes follow the gap and simply join its top, which is
  // where saved bytes belong.)
  if (length != 0) std::memmove(block_ + cursor, bytes, length);
  textLength_ = static_cast<std::uint16_t>(textLength_ + length - selected);
  cursorOffset_ = static_cast<std::uint16_t>(cursor + length);
  if (keepForUndo) {
    undoDeleted_ = static_cast<std::uint16_t>(undoDeleted_ + save);
    undoInserted_ = static_cast<std::uint16_t>(inserted + length);
  }
  checkInvariants();
}

}  // namespace quorlane
