/*
 * Writes cell by cell and drops whatever falls outside the buffer, so a caller may start left of
 * column 0 or run past the end and still get the part that fits.
 */
#include "framework/core/draw_buffer.h"

#include <algorithm>

namespace quorlane {

DrawBuffer::DrawBuffer(int width) : cells_(static_cast<std::size_t>(std::max(width, kMinWidth))) {}

void DrawBuffer::moveChar(int x, std::uint8_t ch, std::uint8_t attr, int count) {
  for (int i = 0; i < count; ++i) {
    if (!inside(x + i)) continue;
    Cell& cell = (*this)[x + i];
    cell.ch = ch;
    if (attr != 0) cell.attr = attr;
  }
}

int DrawBuffer::moveStr(int x, std::string_view text, std::uint8_t attr) {
  int used = 0;
  for (char c : text) {
    if (inside(x + used)) {
      Cell& cell = (*this)[x + used];
      cell.ch = static_cast<std::uint8_t>(c);
      if (attr != 0) cell.attr = attr;
    }
    // Counted even when the cell was dropped: "abcd" at column -2 writes c and d in columns 0 and
    // 1 and returns 4, so the next piece still starts in the right column.
    ++used;
  }
  return used;
}

int DrawBuffer::moveCStr(int x, std::string_view text, std::uint16_t attrs) {
  const auto normal = static_cast<std::uint8_t>(attrs & 0xFF);
  const auto high = static_cast<std::uint8_t>(attrs >> 8);
  bool highlighted = false;
  int used = 0;
  for (char c : text) {
    // A tilde takes no column: "~F~ile" fills four cells, with F alone in the high attribute.
    if (c == '~') {
      highlighted = !highlighted;
      continue;
    }
    // Attribute 0 is written as it is here, unlike in moveStr.
    if (inside(x + used))
      (*this)[x + used] = Cell{static_cast<std::uint8_t>(c), highlighted ? high : normal};
    ++used;
  }
  return used;
}

void DrawBuffer::moveBuf(int x, const Cell* source, int count) {
  for (int i = 0; i < count; ++i)
    if (inside(x + i)) (*this)[x + i] = source[i];
}

void DrawBuffer::putAttribute(int x, std::uint8_t attr) {
  if (inside(x)) (*this)[x].attr = attr;
}

void DrawBuffer::putChar(int x, std::uint8_t ch) {
  if (inside(x)) (*this)[x].ch = ch;
}

// Leaves out each tilde, paired or not, so the result equals what moveCStr returns for the same
// text.
int cstrLength(std::string_view text) {
  return static_cast<int>(text.size() -
                          static_cast<std::size_t>(std::count(text.begin(), text.end(), '~')));
}

}  // namespace quorlane
