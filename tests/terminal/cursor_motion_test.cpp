/*
 * Checks the bytes that move the cursor from a spot, perhaps only partly known, to a cell. Each
 * row of one table goes through appendCursorMove, and cursorMoveCost must then give the length of
 * what was appended.
 */
#include "terminal/cursor_motion.h"

#include <gtest/gtest.h>

namespace quorlane::testing {
namespace {

struct MoveCase {
  const char* name;
  CursorSpot from;
  int x;
  int y;
  const char* bytes;
};

TEST(CursorMotion, ShortestMoveForWhatIsKnown) {
  const CursorSpot unknown{};
  // The two flags say whether the row and the column are known, in that order. Columns and rows
  // count from 0 but the sequences from 1, so cell 10,4 is addressed as 5;11. Four steps left take
  // the counted form, which at 4 bytes ties with four backspaces.
  const CursorSpot at{10, 4, true, true};
  const CursorSpot rowOnly{79, 4, true, false};  // after writing the last column
  const MoveCase cases[] = {
      {"there already", at, 10, 4, ""},
      {"unknown: home", unknown, 0, 0, "\x1b[H"},
      {"unknown: line start", unknown, 0, 6, "\x1b[7H"},
      {"unknown: anywhere", unknown, 10, 4, "\x1b[5;11H"},
      {"one right", at, 11, 4, "\x1b[C"},
      {"several right", at, 17, 4, "\x1b[7C"},
      {"one left", at, 9, 4, "\b"},
      {"three left", at, 7, 4, "\b\b\b"},
      {"several left", at, 6, 4, "\x1b[4D"},
      {"line start", at, 0, 4, "\r"},
      {"near the line start", at, 1, 4, "\r\x1b[C"},
      {"one up", at, 10, 3, "\x1b[A"},
      {"several down", at, 10, 9, "\x1b[5B"},
      {"next line start", at, 0, 5, "\r\n"},
      {"next line, near its start", at, 1, 5, "\r\n\x1b[C"},
      {"far away", at, 70, 20, "\x1b[21;71H"},
      {"column unknown, same row", rowOnly, 0, 4, "\r"},
      {"column unknown, next line", rowOnly, 1, 5, "\r\n\x1b[C"},
      {"column unknown: no step back", rowOnly, 78, 4, "\r\x1b[78C"},
      {"row unknown", CursorSpot{10, 4, false, true}, 11, 4, "\x1b[5;12H"},
  };
  for (const MoveCase& c : cases) {
    std::string out;
    appendCursorMove(c.from, c.x, c.y, out);
    EXPECT_EQ(out, c.bytes) << c.name;
    // `out` started empty, so its size is this move alone.
    EXPECT_EQ(cursorMoveCost(c.from, c.x, c.y), out.size()) << c.name;
  }
}

}  // namespace
}  // namespace quorlane::testing
