// Lines, columns and words over the gap buffer. Scans run over the two sides of the gap as
// plain runs of bytes, so their cost follows the distance covered.
#include <algorithm>
#include <cstring>

#include "editor/editor_view.h"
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
  // A tab runs to the next multiple of 8: from column 3, (3 | 7) + 1 gives 8, and from column 8 it
  // gives 16.
  return ch == kTab ? (column | 7) + 1 : column + 1;
}

}  // namespace

// Gives the offset of the first CR at or after `p`, or textLength when none is left; a `p` already
// on a CR comes back unchanged.
std::uint16_t EditorView::lineEndOf(std::uint16_t p) const {
  if (p < cursorOffset) {
    const char* hit = findForward(buffer + p, static_cast<std::size_t>(cursorOffset - p));
    if (hit != nullptr) return static_cast<std::uint16_t>(hit - buffer);
    // No CR before the gap, so the scan goes on at the first byte behind it.
    p = cursorOffset;
  }
  const char* after = buffer + gapLength;  // after[q] is the byte of offset q >= cursorOffset
  const char* hit = findForward(after + p, static_cast<std::size_t>(textLength - p));
  if (hit != nullptr) return static_cast<std::uint16_t>(hit - after);
  return textLength;
}

// Searches only the bytes before `p`, the side behind the gap first because it is nearer; a `p` on
// a CR therefore gets the start of the line which that CR ends.
std::uint16_t EditorView::lineStartOf(std::uint16_t p) const {
  const char* hit = nullptr;
  std::uint16_t q = 0;
  if (p > cursorOffset) {
    const char* after = buffer + gapLength;
    hit = findBackward(after + cursorOffset, static_cast<std::size_t>(p - cursorOffset));
    if (hit != nullptr) q = static_cast<std::uint16_t>(hit - after);
    p = cursorOffset;
  }
  if (hit == nullptr) {
    hit = findBackward(buffer, p);
    if (hit == nullptr) return 0;
    q = static_cast<std::uint16_t>(hit - buffer);
  }
  // `q` is the CR, and an LF after it belongs to the same break: in ab CR LF cd, offset 5 finds
  // the CR at 2 and the line starts at 4.
  const auto next = static_cast<std::uint16_t>(q + 1);
  return next < textLength && charAt(next) == kLF ? static_cast<std::uint16_t>(q + 2) : next;
}

std::uint16_t EditorView::nextCharOffset(std::uint16_t p) const {
  if (p >= textLength) return p;
  const auto next = static_cast<std::uint16_t>(p + 1);
  if (next == textLength) return next;
  return charAt(p) == kCR && charAt(next) == kLF ? static_cast<std::uint16_t>(p + 2) : next;
}

// At 0 or 1 there is no room for a CR LF pair, and p - 2 would wrap round in 16 bits.
std::uint16_t EditorView::prevCharOffset(std::uint16_t p) const {
  if (p <= 1) return 0;
  const auto back2 = static_cast<std::uint16_t>(p - 2);
  const auto back1 = static_cast<std::uint16_t>(p - 1);
  return charAt(back2) == kCR && charAt(back1) == kLF ? back2 : back1;
}

std::uint16_t EditorView::nextLineOffset(std::uint16_t p) const {
  return nextCharOffset(lineEndOf(p));
}

// From a line's start the step back crosses the break into the line before; from further in it
// stays in the line, and the result is that line's own start.
std::uint16_t EditorView::prevLineOffset(std::uint16_t p) const {
  return lineStartOf(prevCharOffset(p));
}

// With foo, two spaces and bar, offset 1 first goes to 3, the end of the word, then to 5, the
// start of the next.
std::uint16_t EditorView::nextWordOffset(std::uint16_t p) const {
  while (p < textLength && isWordChar(charAt(p))) p = nextCharOffset(p);
  while (p < textLength && !isWordChar(charAt(p))) p = nextCharOffset(p);
  return p;
}

// Tests the character before `p`, so in the same text offset 5 goes back over the spaces to 3 and
// then to 0.
std::uint16_t EditorView::prevWordOffset(std::uint16_t p) const {
  while (p > 0 && !isWordChar(charAt(prevCharOffset(p)))) p = prevCharOffset(p);
  while (p > 0 && isWordChar(charAt(prevCharOffset(p)))) p = prevCharOffset(p);
  return p;
}

int EditorView::advanceColumns(const char* from, std::size_t count, int column) {
  const char* const end = from + count;
  while (from < end) {
    const auto* tab =
        static_cast<const char*>(std::memchr(from, kTab, static_cast<std::size_t>(end - from)));
    if (tab == nullptr) return column + static_cast<int>(end - from);
    column = ((column + static_cast<int>(tab - from)) | 7) + 1;
    from = tab + 1;
  }
  return column;
}

// The column reached before the gap is carried into the part behind it, since a tab's width
// depends on the column it starts at.
int EditorView::columnAt(std::uint16_t lineStart, std::uint16_t p) const {
  if (lineStart >= p) return 0;
  int column = 0;
  if (lineStart < cursorOffset)
    column = advanceColumns(buffer + lineStart, std::min(p, cursorOffset) - lineStart, column);
  if (p > cursorOffset) {
    const std::uint16_t from = std::max(lineStart, cursorOffset);
    column = advanceColumns(buffer + gapLength + from, static_cast<std::size_t>(p - from), column);
  }
  return column;
}

// A line shorter than `column` gives its end. Only a tab can take `c` past `column`: with a tab
// first on the line, column 4 makes `c` 8, and the step back gives the tab's own offset.
std::uint16_t EditorView::offsetAtColumn(std::uint16_t lineStart, int column) const {
  std::uint16_t p = lineStart;
  int c = 0;
  while (c < column && p < textLength) {
    const std::uint8_t ch = charAt(p);
    if (ch == kCR) break;
    c = advanceColumn(c, ch);
    ++p;
  }
  // A column inside the span of a tab shows the tab.
  if (c > column && p > lineStart) --p;
  return p;
}

// Moves up for a negative `count` and down for a positive one, keeping the display column rather
// than the byte distance. When the last step could not move, `q` equals `previous` and is returned
// as it is: one line up from column 3 of the first line gives 0.
std::uint16_t EditorView::moveLines(std::uint16_t p, int count) const {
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
