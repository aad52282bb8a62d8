// The shapes of change the encoder redoes with the terminal's own sequences: runs of a row moved
// sideways and bands of rows moved up or down, found only where they save enough, and applied as
// the terminal applies them.
#include "terminal/screen_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlane::testing {
namespace {

// Builds rows and screens from strings, asks the finders what moved between a shown and a next
// state, and checks the appliers on a single state. A RowShift holds the first column, the column
// past the last and the distance, positive to the right; a LineScroll holds the same for rows,
// positive upwards. Each range covers both where the cells came from and where they went. The
// appliers also fill `opened`, which marks with 1 the places the move left to be drawn.
std::vector<Cell> cells(const std::string& text, std::uint8_t attr = 0x07) {
  std::vector<Cell> row;
  for (const char ch : text) row.push_back(Cell{static_cast<std::uint8_t>(ch), attr});
  return row;
}

// Drops the attributes, so comparisons made through it check characters alone.
std::string text(const std::vector<Cell>& row) {
  std::string out;
  for (const Cell& cell : row) out.push_back(static_cast<char>(cell.ch));
  return out;
}

// The first row sets the width, so there must be at least one row and no later row may be shorter.
// Attributes stay as ScreenBuffer made them.
ScreenBuffer frame(const std::vector<std::string>& rows) {
  ScreenBuffer screen(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      screen.at(x, y).ch = static_cast<std::uint8_t>(rows[static_cast<std::size_t>(y)][x]);
  return screen;
}

TEST(RowShift, FoundWhereARunMovedSideways) {
  // Ends are exclusive: with 'Q' changed at column 12, the run d to k lands on columns 4 to 11 and
  // the shift is {3, 12, 1}. In the short line only columns 3 to 6 differ, so a shift would spare
  // just d, e and f, too few to be worth it.
  const struct {
    const char* what;
    const char* shown;
    const char* next;
    std::optional<RowShift> shift;
  } cases[] = {
      {"a character typed, the last cell kept", "abcdefghijklmn|", "abcxdefghijklm|",
       RowShift{3, 14, 1}},
      {"a character deleted, one coming into view", "abcdefghijklmn|", "abcefghijklmn?|",
       RowShift{3, 14, -1}},
      {"two typed, the run reaching the row's end", "abcdefghij", "abXYcdefgh", RowShift{2, 10, 2}},
      {"three deleted up to the row's end", "abcdefghijkl", "abfghijkl...", RowShift{2, 12, -3}},
      {"the typed character equals the one before", "abcdefghijklmn|", "abccdefghijklm|",
       RowShift{3, 14, 1}},
      {"a change after the run", "abcdefghijklmn|", "abcxdefghijkQm|", RowShift{3, 12, 1}},
      {"too few cells saved at the end of a short line", "abcdef        |", "abcxdef       |",
       std::nullopt},
      {"nothing moved", "abcdefghij", "abcdefghij", std::nullopt},
      {"everything new", "abcdefghij", "klmnopqrst", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(findRowShift(cells(c.shown), cells(c.next)), c.shift) << c.what;
}

TEST(RowShift, ColoursCountAndMovesAreBounded) {
  // The same letters in another colour did not move.
  EXPECT_EQ(findRowShift(cells("abcdefghij"), cells("aabcdefghi", 0x1E)), std::nullopt);
  // The 36 characters all differ, so no other distance can match by chance.
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (const int moved : {kMaxRowShift, kMaxRowShift + 1}) {
    // Keeps the row at 36 cells: 5 letters, `moved` marks, then 31 - `moved` letters. This needs
    // `moved` to be at most 31, or the unsigned count would wrap.
    const std::string next = letters.substr(0, 5) + std::string(moved, '#') +
                             letters.substr(5, letters.size() - 5 - moved);
    const auto shift = findRowShift(cells(letters), cells(next));
    if (moved <= kMaxRowShift)
      EXPECT_EQ(shift, (RowShift{5, 36, moved}));
    else
      EXPECT_EQ(shift, std::nullopt);
  }
}

TEST(RowShift, AppliedAsTheTerminalMovesTheCells) {
  std::vector<Cell> row = cells("abcdefghij");
  // Filled with 9 so that an entry the call failed to set would show.
  std::vector<std::uint8_t> opened(row.size(), 9);
  // Columns 2 to 7 move right by two: c to f land on 4 to 7, g and h are pushed out, and 2 and 3
  // open. What the opened cells hold is not checked, so the comparison starts at column 4.
  applyRowShift(RowShift{2, 8, 2}, row, opened);
  EXPECT_EQ(text(row).substr(4), "cdefij");
  EXPECT_EQ(opened, (std::vector<std::uint8_t>{0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
  row = cells("abcdefghij");
  // Reuses `opened` with its old marks at 2 and 3, which must be cleared.
  applyRowShift(RowShift{1, 10, -3}, row, opened);
  EXPECT_EQ(text(row).substr(0, 7), "aefghij");
  EXPECT_EQ(opened, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST(LineScroll, FoundWhereABandOfRowsMoved) {
  // Each row has a letter of its own, so it can match only the row it came from.
  const std::vector<std::string> rows = {"AAAAAA", "BBBBBB", "CCCCCC", "DDDDDD",
                                         "EEEEEE", "FFFFFF", "GGGGGG", "HHHHHH"};
  // In the third case "CCCCC^" still counts as the moved "CCCCCC", since a differing last column
  // does not break the band. In the fourth only the C row would land in place, which is not enough
  // for a scroll.
  const struct {
    const char* what;
    std::vector<std::string> next;
    std::optional<LineScroll> scroll;
  } cases[] = {
      {"the whole screen up a row",
       {"BBBBBB", "CCCCCC", "DDDDDD", "EEEEEE", "FFFFFF", "GGGGGG", "HHHHHH", "ZZZZZZ"},
       LineScroll{0, 8, 1}},
      {"a band down two rows",
       {"AAAAAA", "ZZZZZZ", "YYYYYY", "BBBBBB", "CCCCCC", "DDDDDD", "EEEEEE", "HHHHHH"},
       LineScroll{1, 7, -2}},
      {"a band whose rows keep a last column of their own",
       {"AAAAAA", "CCCCC^", "DDDDDD", "EEEEEE", "FFFFFv", "ZZZZZZ", "GGGGGG", "HHHHHH"},
       LineScroll{1, 6, 1}},
      {"only one row would come into place",
       {"AAAAAA", "CCCCCC", "ZZZZZZ", "YYYYYY", "XXXXXX", "WWWWWW", "VVVVVV", "HHHHHH"},
       std::nullopt},
      {"nothing moved", rows, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(findLineScroll(frame(rows), frame(c.next)), c.scroll) << c.what;
}

TEST(LineScroll, AppliedAsTheTerminalMovesTheRows) {
  ScreenBuffer screen = frame({"AA", "BB", "CC", "DD", "EE"});
  // Starts empty and must come back with one entry per screen row, those outside the band
  // included.
  std::vector<std::uint8_t> opened;
  applyLineScroll(LineScroll{1, 5, 2}, screen, opened);
  EXPECT_EQ(screen.rowText(0) + screen.rowText(1) + screen.rowText(2), "AADDEE");
  EXPECT_EQ(opened, (std::vector<std::uint8_t>{0, 0, 0, 1, 1}));
  screen = frame({"AA", "BB", "CC", "DD", "EE"});
  // Rows 0 to 3 move down by one: DD is pushed out, row 0 opens, and EE, below the band, stays.
  applyLineScroll(LineScroll{0, 4, -1}, screen, opened);
  EXPECT_EQ(screen.rowText(1) + screen.rowText(2) + screen.rowText(3) + screen.rowText(4),
            "AABBCCEE");
  EXPECT_EQ(opened, (std::vector<std::uint8_t>{1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace quorlane::testing
