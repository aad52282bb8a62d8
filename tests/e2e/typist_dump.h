// The frame the typist program drew, as it writes it after each flush for the tests to read: the
// size and the cursor on a line of text, then a CP866 byte and an attribute for each cell, row by
// row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/screen_buffer.h"
#include "terminal/terminal.h"

namespace quorlane::testing {

struct TypistFrame {
  int width = 0;
  int height = 0;
  CursorState cursor;
  std::vector<Cell> cells;  // row by row

  const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
};

// Writes the frame to a file beside `path` and renames it into place, so that a reader never
// sees half a frame. False when that failed.
bool writeTypistDump(const std::string& path, const ScreenBuffer& screen,
                     const CursorState& cursor);
// The frame last written to `path`; none when there is none yet or it is not one.
std::optional<TypistFrame> readTypistDump(const std::string& path);

}  // namespace quorlane::testing
