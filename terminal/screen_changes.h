// How a frame differs from the one shown, in the two shapes a terminal can redo with few bytes:
// part of a row moved sideways (a character inserted into or deleted from a line: the terminal
// inserts or deletes characters), and a band of rows moved up or down (a view scrolled: the
// terminal inserts or deletes lines, or scrolls a region). Finding one only proposes it; the
// encoder still compares what it sends both ways. Each "apply" does to a copy of the shown cells
// what the terminal does, and marks the cells or rows it opens, whose content is then unknown
// (terminals differ in the colours they give them).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "terminal/screen_buffer.h"

namespace quorlane {

// The furthest a run of cells or a band of rows is looked for moved.
inline constexpr int kMaxRowShift = 8;
inline constexpr int kMaxLineScroll = 8;

// Cells [start, end) of a row moved by `count`: to the right when positive, opening the cells
// [start, start + count); to the left when negative, opening [end + count, end). The cells after
// `end` stay where they are: when `end` is short of the row's end, the terminal deletes (or
// inserts) as many cells there as it inserts (or deletes) at `start`.
struct RowShift {
  int start = 0;
  int end = 0;
  int count = 0;

  friend bool operator==(const RowShift&, const RowShift&) = default;
};

// The shift of a run that starts at the first cell that differs and saves the most cells that
// would otherwise be written again (at least four); none when there is none such.
std::optional<RowShift> findRowShift(std::span<const Cell> shown, std::span<const Cell> next);
// Moves the cells of `row` as the shift does and sets `opened` (as long as the row) to 1 for the
// cells it opens, 0 elsewhere.
void applyRowShift(const RowShift& shift, std::span<Cell> row, std::span<std::uint8_t> opened);

// Rows [top, bottom) scrolled by `count`: up when positive, opening the rows
// [bottom - count, bottom); down when negative, opening [top, top - count).
struct LineScroll {
  int top = 0;
  int bottom = 0;
  int count = 0;

  friend bool operator==(const LineScroll&, const LineScroll&) = default;
};

// Row `y` of `a` and row `from` of `b` (of the same width) hold the same cells.
bool sameRow(const ScreenBuffer& a, int y, const ScreenBuffer& b, int from);
// The scroll of a band of rows that leaves the fewest cells of `next` to write, counting those
// of the rows it opens; none when none saves at least two rows' worth. Only the scrolls that
// bring at least two whole rows into place are weighed. The frames are of the same size.
std::optional<LineScroll> findLineScroll(const ScreenBuffer& shown, const ScreenBuffer& next);
// Moves the rows of `screen` as the scroll does and sets `opened` (one per row) to 1 for the rows
// it opens, 0 elsewhere.
void applyLineScroll(const LineScroll& scroll, ScreenBuffer& screen,
                     std::vector<std::uint8_t>& opened);

}  // namespace quorlane
