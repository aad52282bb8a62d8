/*
 * Holds a grid of character cells in one flat block, and copies single rows out as text or
 * attributes.
 */
#include "terminal/screen_buffer.h"

#include <algorithm>

namespace quorlane {

void ScreenBuffer::resize(int width, int height) {
  width_ = std::clamp(width, 0, kMaxScreenWidth);
  height_ = std::clamp(height, 0, kMaxScreenHeight);
  // Overwrites every cell, so old contents are lost even at an unchanged size; a width of -5
  // clamps to 0 and leaves no cells.
  cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{});
}

void ScreenBuffer::fill(Cell cell) {
  std::fill(cells_.begin(), cells_.end(), cell);
}

std::string ScreenBuffer::rowText(int y) const {
  std::string text;
  text.reserve(static_cast<std::size_t>(width_));
  // Characters go out as stored, without conversion or trimming.
  for (const Cell& cell : row(y)) text.push_back(static_cast<char>(cell.ch));
  return text;
}

std::vector<std::uint8_t> ScreenBuffer::rowAttributes(int y) const {
  std::vector<std::uint8_t> attributes;
  attributes.reserve(static_cast<std::size_t>(width_));
  for (const Cell& cell : row(y)) attributes.push_back(cell.attr);
  return attributes;
}

}  // namespace quorlane
