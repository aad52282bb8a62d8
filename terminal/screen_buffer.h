// The grid of cells that views draw into and the terminal shows: one CP866 byte and one PC text
// attribute (foreground in the low nibble, background in the high) per cell.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorlane {

// The largest screen there is: more columns and rows than any display shows, even in a tiny
// font. A terminal that reports more (a broken or hostile size) gets a screen of this size in its
// top-left corner, instead of a buffer of absurd size.
inline constexpr int kMaxScreenWidth = 2048;
inline constexpr int kMaxScreenHeight = 1024;

struct Cell {
  std::uint8_t ch = ' ';     // CP866 byte; every byte is drawn as its screen glyph
  std::uint8_t attr = 0x07;  // PC attribute

  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ScreenBuffer(int width, int height) { resize(width, height); }

  // Sets the size; every cell becomes blank. Negative sizes count as 0, and sizes beyond the
  // largest screen as the largest.
  void resize(int width, int height);
  // Sets every cell to `cell`.
  void fill(Cell cell);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // The cell at (x, y); the caller keeps to the bounds (see `contains`).
  Cell& at(int x, int y) { return cells_[index(x, y)]; }
  const Cell& at(int x, int y) const { return cells_[index(x, y)]; }
  // Row y, `width()` cells.
  std::span<Cell> row(int y) {
    return {cells_.data() + index(0, y), static_cast<std::size_t>(width_)};
  }
  std::span<const Cell> row(int y) const {
    return {cells_.data() + index(0, y), static_cast<std::size_t>(width_)};
  }

  // The CP866 bytes of row y, for tests and diagnostics.
  std::string rowText(int y) const;
  // The attributes of row y as one byte each, for tests and diagnostics.
  std::vector<std::uint8_t> rowAttributes(int y) const;

  friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;  // row by row, width_ * height_ cells
};

}  // namespace quorlane
