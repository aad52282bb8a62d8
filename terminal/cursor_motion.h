// Where the terminal's cursor is, as far as the output sent so far tells, and the shortest
// escape sequence that takes it to a cell.
#pragma once

#include <cstddef>
#include <string>

namespace quorlane {

struct CursorSpot {
  int x = 0;                 // column, when `columnKnown`
  int y = 0;                 // row, when `rowKnown`
  bool rowKnown = false;     // the row is certain
  bool columnKnown = false;  // the column is certain (not after writing the last column, where
                             // terminals differ: the cursor stays, waits to wrap, or wraps)

  bool at(int column, int row) const { return rowKnown && columnKnown && x == column && y == row; }
};

// Appends the shortest sequence that moves the cursor from `from` to (x, y): an absolute CUP in
// its short forms, or relative moves (CR, BS, CR LF, CUU/CUD/CUF/CUB) where the position is known
// well enough. Moves only within the screen, so nothing scrolls.
void appendCursorMove(const CursorSpot& from, int x, int y, std::string& out);

// The number of bytes appendCursorMove would append.
std::size_t cursorMoveCost(const CursorSpot& from, int x, int y);

}  // namespace quorlane
