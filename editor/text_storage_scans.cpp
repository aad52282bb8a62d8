// Lines, columns and words over the gap buffer. Scans run over the two sides of the gap as
// plain runs of bytes, so their cost follows the distance covered.
#include <algorithm>
#include <cstring>

#include "editor/text_storage.h"
#include "editor/word_chars.h"

namespace quorlane {

namespace {

// memchr and memrchr that take an empty run without touching its pointer (which may be null).
const char* findForward(const char* from, std::size_t count) {
  return count == 0 ? nullptr : static_cast<const char*>(std::memchr(from, kCR, count));
}
const char* findBackward(const char* from, std::size_t count) {
  return count == 0 ? nullptr : static_cast<const char*>(::memrchr(from, kCR, count));
}

// The display column after a character at column `column`.
int advanceColumn(int column, std::uint8_t ch) {
  return ch == kTab ? (column | 7) + 1 : column + 1;
}

}  // namespace

int TextStorage::countLineBreaks(const char* bytes, std::uint16_t count) {
  // In blocks of at most 255 bytes with a byte-wide count, which the compiler turns into a
  // vector compare-and-subtract; the block counts are then added up.
  int breaks = 0;
  std::size_t done = 0;
  while (done < count) {
    const std::size_t block = std::min<std::size_t>(255, count - done);
    std::uint8_t inBlock = 0;
    for (std::size_t i = 0; i < block; ++i)
      inBlock = static_cast<std::uint8_t>(inBlock + (bytes[done + i] == static_cast<char>(kCR)));
    breaks += inBlock;
    done += block;
  }
  return breaks;
}

std::uint16_t TextStorage::lineEndOf(std::uint16_t p) const {
  if (p < cursorOffset_) {
    const char* hit = findForward(block_ + p, static_cast<std::size_t>(cursorOffset_ - p));
    if (hit != nullptr) return static_cast<std::uint16_t>(hit - block_);
    p = cursorOffset_;
  }
  const char* after = block_ + gapLength();  // after[q] is the byte of offset q >= cursorOffset_
  const char* hit = findForward(after + p, static_cast<std::size_t>(textLength_ - p));
  if (hit != nullptr) return static_cast<std::uint16_t>(hit - after);
  return textLength_;
}

std::uint16_t TextStorage::lineStartOf(std::uint16_t p) const {
  const char* hit = nullptr;
  std::uint16_t q = 0;
  if (p > cursorOffset_) {
    const char* after = block_ + gapLength();
    hit = findBackward(after + cursorOffset_, static_cast<std::size_t>(p - cursorOffset_));
    if (hit != nullptr) q = static_cast<std::uint16_t>(hit - after);
    p = cursorOffset_;
  }
  if (hit == nullptr) {
    hit = findBackward(block_, p);
    if (hit == nullptr) return 0;
    q = static_cast<std::uint16_t>(hit - block_);
  }
  const auto next = static_cast<std::uint16_t>(q + 1);
  return next < textLength_ && charAt(next) == kLF ? static_cast<std::uint16_t>(q + 2) : next;
}

std::uint16_t TextStorage::nextCharOffset(std::uint16_t p) const {
  if (p >= textLength_) return p;
  const auto next = static_cast<std::uint16_t>(p + 1);
  if (next == textLength_) return next;
  return charAt(p) == kCR && charAt(next) == kLF ? static_cast<std::uint16_t>(p + 2) : next;
}

std::uint16_t TextStorage::prevCharOffset(std::uint16_t p) const {
  if (p <= 1) return 0;
  const auto back2 = static_cast<std::uint16_t>(p - 2);
  const auto back1 = static_cast<std::uint16_t>(p - 1);
  return charAt(back2) == kCR && charAt(back1) == kLF ? back2 : back1;
}

std::uint16_t TextStorage::nextLineOffset(std::uint16_t p) const {
  return nextCharOffset(lineEndOf(p));
}

std::uint16_t TextStorage::prevLineOffset(std::uint16_t p) const {
  return lineStartOf(prevCharOffset(p));
}

std::uint16_t TextStorage::nextWordOffset(std::uint16_t p) const {
  while (p < textLength_ && isWordChar(charAt(p))) p = nextCharOffset(p);
  while (p < textLength_ && !isWordChar(charAt(p))) p = nextCharOffset(p);
  return p;
}

std::uint16_t TextStorage::prevWordOffset(std::uint16_t p) const {
  while (p > 0 && !isWordChar(charAt(prevCharOffset(p)))) p = prevCharOffset(p);
  while (p > 0 && isWordChar(charAt(prevCharOffset(p)))) p = prevCharOffset(p);
  return p;
}

int TextStorage::columnAfter(std::string_view bytes, int column) {
  // Only the tabs are looked for.
  const char* from = bytes.data();
  const char* const end = from + bytes.size();
  while (from < end) {
    const auto* tab =
        static_cast<const char*>(std::memchr(from, kTab, static_cast<std::size_t>(end - from)));
    if (tab == nullptr) return column + static_cast<int>(end - from);
    column = ((column + static_cast<int>(tab - from)) | 7) + 1;
    from = tab + 1;
  }
  return column;
}

int TextStorage::columnAt(std::uint16_t lineStart, std::uint16_t p) const {
  if (lineStart >= p) return 0;
  const auto [front, back] = runs(lineStart, p);
  return columnAfter(back, columnAfter(front, 0));
}

std::uint16_t TextStorage::offsetAtColumn(std::uint16_t lineStart, int column) const {
  std::uint16_t p = lineStart;
  int c = 0;
  while (c < column && p < textLength_) {
    const std::uint8_t ch = charAt(p);
    if (ch == kCR) break;
    c = advanceColumn(c, ch);
    ++p;
  }
  // A column inside the span of a tab shows the tab.
  if (c > column && p > lineStart) --p;
  return p;
}

std::uint16_t TextStorage::moveLines(std::uint16_t p, int count) const {
  const std::uint16_t start = lineStartOf(p);
  const int column = columnAt(start, p);
  std::uint16_t previous = p;
  std::uint16_t q = start;
  while (count != 0) {
    previous = q;
    if (count < 0) {
      q = prevLineOffset(q);
      ++count;
    } else {
      q = nextLineOffset(q);
      --count;
    }
  }
  return q != previous ? offsetAtColumn(q, column) : q;
}

}  // namespace quorlane
