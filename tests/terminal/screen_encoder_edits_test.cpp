// What the screen encoder sends where the terminal can insert and delete characters and lines
// and scroll a region: the exact bytes for typing, deleting and moving in a screen laid out like
// an editor window that spans it, a scroll of its text, the plain cells where a capability is
// missing, and the edges (the last cell of the screen, the widest rows). Every frame is also
// replayed on the model terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "editing_profiles.h"
#include "encoder_checks.h"
#include "terminal/screen_encoder.h"
#include "terminal_model.h"

namespace quorlane::testing {
namespace {

constexpr std::uint8_t kText = 0x17;       // light grey on blue
constexpr std::uint8_t kFrame = 0x1F;      // white on blue
constexpr std::uint8_t kScrollBar = 0x31;  // blue on cyan
constexpr int kIndicatorDigit = 11;        // the column digit of the indicator, on the last row

// Letters that follow no pattern, so that no run of them looks like another moved.
char letter(int x, int y) {
  return static_cast<char>('a' + (x * 7 + y * 13 + x * y) % 26);
}

// An 80x25 screen laid out like an editor window that spans it: the frame's sides (the right one
// the scroll bar) round text rows 1 to 23, and the indicator on the bottom row.
ScreenBuffer editorLikeFrame() {
  ScreenBuffer frame(80, 25);
  frame.fill(Cell{0xCD, kFrame});
  for (int y = 1; y < 24; ++y) {
    frame.at(0, y) = Cell{0xBA, kFrame};
    for (int x = 1; x < 79; ++x)
      frame.at(x, y) = Cell{static_cast<std::uint8_t>(letter(x, y)), kText};
    frame.at(79, y) = Cell{0xB1, kScrollBar};
  }
  frame.at(kIndicatorDigit, 24) = Cell{'1', kFrame};
  return frame;
}

class EditorLikeScreen : public ::testing::Test {
 protected:
  // Starts the encoder on `editing` with the cursor at (x, y).
  void start(const EditingCapabilities& editing, int x, int y, bool lastCellScrolls = false) {
    TerminalProfile profile = colorProfile();
    profile.editing = editing;
    profile.lastCellScrolls = lastCellScrolls;
    encoder = std::make_unique<ScreenEncoder>(profile);
    model = std::make_unique<TerminalModel>(frame.width(), frame.height(), lastCellScrolls);
    send(x, y);
  }
  // Sends the frame with the cursor at (x, y), checks the model shows it, returns the bytes.
  std::string send(int x, int y) {
    cursor = CursorState{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), true};
    const std::string out = encodeFrame(*encoder, frame, cursor);
    EXPECT_TRUE(model->feed(out)) << model->error();
    expectShows(*model, frame, cursor);
    return out;
  }
  // A character typed at (x, y): the text from there moves right, its last cell leaves the view.
  void type(int x, int y, char ch) {
    const auto row = frame.row(y);
    std::shift_right(row.begin() + x, row.begin() + 79, 1);
    row[static_cast<std::size_t>(x)] = Cell{static_cast<std::uint8_t>(ch), kText};
  }
  // The character at (x, y) deleted: the text moves left, `incoming` comes into view at its end.
  void erase(int x, int y, char incoming) {
    const auto row = frame.row(y);
    std::shift_left(row.begin() + x, row.begin() + 79, 1);
    row[78] = Cell{static_cast<std::uint8_t>(incoming), kText};
  }
  void indicator(char digit) {
    frame.at(kIndicatorDigit, 24).ch = static_cast<std::uint8_t>(digit);
  }
  // Rows 1 to 23 moved up (`up`) or down a row, a new line in the one that opens.
  void scrollText(bool up) {
    for (int i = 0; i < 22; ++i) {
      const int to = up ? 1 + i : 23 - i;
      std::ranges::copy(frame.row(up ? to + 1 : to - 1), frame.row(to).begin());
    }
    for (int x = 1; x < 79; ++x)
      frame.at(x, up ? 23 : 1).ch = static_cast<std::uint8_t>('A' + x % 26);
  }

  ScreenBuffer frame = editorLikeFrame();
  CursorState cursor;
  std::unique_ptr<ScreenEncoder> encoder;
  std::unique_ptr<TerminalModel> model;
};

TEST_F(EditorLikeScreen, TypingMidLineInsertsAndKeepsTheScrollBar) {
  start(xtermEditing(), 41, 12);
  type(41, 12, 'x');
  indicator('2');
  // The indicator first, in the frame's SGR state still in force; then the last text cell
  // deleted so that the bar stays and the character inserted, which leaves the cursor in place.
  EXPECT_EQ(send(42, 12), "\x1b[25;12H2\x1b[13;79H\x1b[P\x1b[37D\x1b[@\x1b[37mx");
  type(42, 12, 'y');
  indicator('3');
  // Now the text's SGR state is in force: the row first, then the indicator, the cursor back by
  // CUP.
  EXPECT_EQ(send(43, 12), "\x1b[36C\x1b[P\x1b[36D\x1b[@y\x1b[25;12H\x1b[97m3\x1b[13;44H");
  // And with the frame's in force again, the indicator first.
  erase(42, 12, '?');
  indicator('2');
  EXPECT_EQ(send(42, 12), "\x1b[25;12H2\x1b[13;43H\x1b[P\x1b[36C\x1b[@\x1b[37m?\x1b[37D");
  // A move: only the indicator's cell and the cursor's move.
  indicator('3');
  EXPECT_EQ(send(43, 12), "\x1b[25;12H\x1b[97m3\x1b[13;44H");
}

TEST_F(EditorLikeScreen, TypingAtTheEndOfALineWritesOneCell) {
  for (int x = 11; x < 79; ++x) frame.at(x, 5).ch = ' ';
  start(xtermEditing(), 11, 5);
  frame.at(11, 5).ch = 'z';
  indicator('2');
  // The indicator first, the moves there and back relative: its column is near the cursor's.
  EXPECT_EQ(send(12, 5), "\x1b[19B2\x1b[19A\b\x1b[37mz");
  frame.at(12, 5).ch = 'z';
  indicator('3');
  // The row first in the text's SGR state, which the first frame left.
  EXPECT_EQ(send(13, 5), "z\x1b[19B\b\b\x1b[97m3\x1b[6;14H");
}

TEST_F(EditorLikeScreen, WithoutTheCapabilitiesTheCellsAreWritten) {
  struct Case {
    const char* what;
    EditingCapabilities editing;
  };
  EditingCapabilities insertOnly;
  insertOnly.insertCharacters = xtermEditing().insertCharacters;
  const Case cases[] = {{"none", EditingCapabilities{}},
                        {"insert only: the bar would be lost", insertOnly}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame = editorLikeFrame();
    start(c.editing, 41, 12);
    type(41, 12, 'x');
    indicator('2');
    const std::string out = send(42, 12);
    const bool shifts = c.editing.deleteCharacter.present();
    EXPECT_EQ(out.find("\x1b[@") != std::string::npos, shifts) << out;
  }
}

TEST_F(EditorLikeScreen, ScrollingTheTextMovesItsRows) {
  const struct {
    const char* what;
    EditingCapabilities editing;
    bool up;
    std::vector<std::string> sent;  // sequences the frame must hold, in their order
  } cases[] = {
      {"up by deleting and inserting a line", xtermEditing(), true, {"\x1b[M", "\x1b[24H\x1b[L"}},
      {"down by deleting and inserting a line", xtermEditing(), false, {"\x1b[M", "\x1b[2H\x1b[L"}},
      {"up in a region", vt100Editing(), true, {"\x1b[2;24r\x1b[24H\n\x1b[1;25r"}},
      {"down in a region", vt100Editing(), false, {"\x1b[2;24r\x1b[2H\x1bM\x1b[1;25r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frame = editorLikeFrame();
    start(c.editing, 42, c.up ? 23 : 1);
    scrollText(c.up);
    indicator('2');
    const std::string out = send(42, c.up ? 23 : 1);
    std::size_t at = 0;
    for (const std::string& sequence : c.sent) {
      at = out.find(sequence, at);
      ASSERT_NE(at, std::string::npos) << sequence << " in " << out;
    }
    EXPECT_TRUE(out.starts_with("\x1b[?25l")) << out;
    // The row that came into view with the frame round it (a plain redraw of the text sends
    // over 1800 bytes).
    EXPECT_LE(out.size(), 160u) << ::testing::PrintToString(out);
  }
}

TEST_F(EditorLikeScreen, AFullRedrawPutsTheScrollRegionBack) {
  start(xtermEditing(), 0, 0);
  encoder->invalidate();
  const std::string out = encodeFrame(*encoder, frame, cursor);
  EXPECT_TRUE(out.starts_with("\x1b[?25l\x1b[m\x1b[2J\x1b[1;25r")) << out;
}

// The last row of a terminal that scrolls when its last cell is written: a run moved up to the
// row's end opens that cell, which is written by an insert. Without one the cell is never
// written, so nothing is moved that would bring it into view; and nothing scrolls.
TEST(ScreenEncoderEdits, TheLastCellOnATerminalThatScrollsThere) {
  for (const bool canInsert : {true, false}) {
    SCOPED_TRACE(canInsert ? "with insert" : "without insert");
    TerminalProfile profile = colorProfile();
    profile.lastCellScrolls = true;
    profile.editing.deleteCharacter = xtermEditing().deleteCharacter;
    if (canInsert) profile.editing.insertCharacter = linuxEditing().insertCharacter;
    ScreenEncoder encoder(profile);
    TerminalModel model(12, 3, true);
    ScreenBuffer frame(12, 3);
    for (int x = 0; x < 12; ++x) frame.at(x, 2).ch = static_cast<std::uint8_t>('a' + x);
    const CursorState hidden{};
    ASSERT_TRUE(model.feed(encodeFrame(encoder, frame, hidden))) << model.error();
    const auto row = frame.row(2);
    std::shift_left(row.begin() + 1, row.end(), 1);
    row.back().ch = 'Z';
    const std::string out = encodeFrame(encoder, frame, hidden);
    ASSERT_TRUE(model.feed(out)) << model.error();
    EXPECT_EQ(out.find("\x1b[P") != std::string::npos, canInsert) << out;
    for (int x = 0; x < 11; ++x) EXPECT_EQ(model.at(x, 2).glyph, frame.at(x, 2).ch) << x;
    EXPECT_EQ(model.at(11, 2).glyph, canInsert ? U'Z' : U' ');
  }
}

// The widest rows: a run of one moved inside the row and one reaching its end.
TEST(ScreenEncoderEdits, TheWidestRows) {
  TerminalProfile profile = colorProfile();
  profile.editing = xtermEditing();
  ScreenEncoder encoder(profile);
  TerminalModel model(kMaxScreenWidth, 2);
  ScreenBuffer frame(kMaxScreenWidth, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kMaxScreenWidth; ++x)
      frame.at(x, y).ch = static_cast<std::uint8_t>(letter(x, y));
  CursorState cursor{2000, 0, true};
  ASSERT_TRUE(model.feed(encodeFrame(encoder, frame, cursor))) << model.error();
  const auto row = frame.row(0);
  std::shift_right(row.begin() + 2000, row.end() - 1, 1);
  row[2000].ch = 'X';
  cursor.x = 2001;
  std::string out = encodeFrame(encoder, frame, cursor);
  EXPECT_EQ(out, "\x1b[46C\x1b[P\x1b[46D\x1b[@X");
  ASSERT_TRUE(model.feed(out)) << model.error();
  expectShows(model, frame, cursor);
  const auto last = frame.row(1);
  std::shift_right(last.begin(), last.end(), 2);
  last[0].ch = 'Y', last[1].ch = 'Z';
  cursor = CursorState{2, 1, true};
  out = encodeFrame(encoder, frame, cursor);
  EXPECT_EQ(out, "\r\n\x1b[2@YZ");
  ASSERT_TRUE(model.feed(out)) << model.error();
  expectShows(model, frame, cursor);
}

}  // namespace
}  // namespace quorlane::testing
