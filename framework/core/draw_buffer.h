// A row (or a few rows) of cells that a view fills before writing it to the screen. It is as
// wide as asked and never narrower than 256 cells, so a view may fill past its own width.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/screen_buffer.h"

namespace quorlane {

class DrawBuffer {
 public:
  static constexpr int kMinWidth = 256;

  explicit DrawBuffer(int width = kMinWidth);

  int width() const { return static_cast<int>(cells_.size()); }
  Cell* data() { return cells_.data(); }
  const Cell* data() const { return cells_.data(); }
  Cell& operator[](int x) { return cells_[static_cast<std::size_t>(x)]; }
  const Cell& operator[](int x) const { return cells_[static_cast<std::size_t>(x)]; }

  // `count` cells of `ch` in `attr` from column x; attr 0 keeps the attributes there.
  void moveChar(int x, std::uint8_t ch, std::uint8_t attr, int count);
  // The bytes of `text` from column x; attr 0 keeps the attributes there. Returns the cells used.
  int moveStr(int x, std::string_view text, std::uint8_t attr);
  // `text` from column x in the low byte of `attrs`, the parts between tildes in the high
  // byte; the tildes are not shown. Returns the cells used.
  int moveCStr(int x, std::string_view text, std::uint16_t attrs);
  // Copies `count` cells from `source` to column x.
  void moveBuf(int x, const Cell* source, int count);
  // One cell's attribute or character.
  void putAttribute(int x, std::uint8_t attr);
  void putChar(int x, std::uint8_t ch);

 private:
  // True when column x lies in the buffer.
  bool inside(int x) const { return x >= 0 && x < width(); }

  std::vector<Cell> cells_;  // at least kMinWidth cells
};

// The number of cells `text` takes with its tildes left out.
int cstrLength(std::string_view text);

}  // namespace quorlane
