// The screen encoder: frames of every kind reproduced exactly on the model terminal, and the
// bytes it sends for the common small changes.
#include "terminal/screen_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "editing_profiles.h"
#include "encoder_checks.h"
#include "system/cp866.h"
#include "terminal_model.h"

namespace quorlane::testing {
namespace {

// Patterns of the insert, delete, region and erase sequences.
constexpr const char* kIch = "\\x1b\\[[0-9]*@";
constexpr const char* kDch = "\\x1b\\[[0-9]*P";
constexpr const char* kIl = "\\x1b\\[[0-9]*L";
constexpr const char* kDl = "\\x1b\\[[0-9]*M";
constexpr const char* kRegion = "\\x1b\\[[0-9]+;[0-9]+r";
constexpr const char* kEch = "\\x1b\\[[0-9]*X";
constexpr const char* kEl = "\\x1b\\[K";

// Random frames, each a mutation of the last, drawn through the encoder and checked on the model:
// cells and runs changed, runs of a row moved sideways as by typing and deleting, bands of rows
// moved up and down as by scrolling, runs of blanks as empty lines and line ends leave them, and
// now and then a wholesale change, a screen of one blank, or a redraw from nothing.
struct RoundTripCase {
  const char* name;
  int width;
  int height;
  bool bright;
  bool lastCellScrolls;
  EditingCapabilities (*editing)() = [] { return EditingCapabilities{}; };
  bool backgroundErase = true;         // the model's opened cells take the background in force
  std::vector<std::string> uses = {};  // patterns of sequences the frames must have used
};

void PrintTo(const RoundTripCase& testCase, std::ostream* os) {
  *os << testCase.name;
}

class ScreenEncoderRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ScreenEncoderRoundTrip, ModelShowsEveryFrame) {
  const RoundTripCase& param = GetParam();
  TerminalProfile profile = colorProfile(param.bright);
  profile.lastCellScrolls = param.lastCellScrolls;
  profile.editing = param.editing();
  ScreenEncoder encoder(profile);
  TerminalModel model(param.width, param.height, param.lastCellScrolls, param.backgroundErase);
  std::mt19937 random(12345);
  ScreenBuffer frame(param.width, param.height);
  auto pick = [&random](int bound) {
    return static_cast<int>(random() % static_cast<unsigned>(bound));
  };
  // The blanks drawn from a stream of their own, so that they leave the other changes as they were.
  std::mt19937 blankRandom(54321);
  auto blankPick = [&blankRandom](int bound) {
    return static_cast<int>(blankRandom() % static_cast<unsigned>(bound));
  };
  auto randomCell = [&random](std::uint8_t attr) {
    return Cell{static_cast<std::uint8_t>(random()), attr};
  };
  std::string sent;
  for (int step = 0; step < 300; ++step) {
    const auto attr = static_cast<std::uint8_t>(random());
    const int kind = pick(10);
    if (kind < 3 && param.width >= 2) {
      // A run of a row moved by up to a few cells, the cells it opens new.
      std::span<Cell> row = frame.row(pick(param.height));
      const int start = pick(param.width - 1);
      const int end = start + 2 + pick(param.width - start - 1);
      const int count = 1 + pick(std::min(8, end - start - 1));
      if (pick(2) == 0) {
        std::shift_right(row.begin() + start, row.begin() + end, count);
        for (int x = start; x < start + count; ++x) row[x] = randomCell(attr);
      } else {
        std::shift_left(row.begin() + start, row.begin() + end, count);
        for (int x = end - count; x < end; ++x) row[x] = randomCell(attr);
      }
    } else if (kind < 5 && param.height >= 2) {
      // A band of rows moved by up to a few rows, the rows it opens new.
      const int top = pick(param.height - 1);
      const int bottom = top + 2 + pick(param.height - top - 1);
      const int count = 1 + pick(std::min(8, bottom - top - 1));
      const bool up = pick(2) == 0;
      for (int i = 0; i < bottom - top - count; ++i) {
        const int to = up ? top + i : bottom - 1 - i;
        const int from = up ? to + count : to - count;
        std::ranges::copy(frame.row(from), frame.row(to).begin());
      }
      for (int i = 0; i < count; ++i)
        for (Cell& cell : frame.row(up ? bottom - 1 - i : top + i)) cell = randomCell(attr);
    }
    if (blankPick(3) == 0) {
      // A run of blanks, to the row's end half the time, in the colours of the cell it starts at
      // or in new ones.
      const int y = blankPick(param.height);
      const int start = blankPick(param.width);
      const int end = blankPick(2) == 0 ? param.width : start + 1 + blankPick(param.width - start);
      const std::uint8_t blankAttr = blankPick(2) == 0 ? attr : frame.at(start, y).attr;
      for (int x = start; x < end; ++x) frame.at(x, y) = Cell{' ', blankAttr};
    }
    if (step % 23 == 11) frame.fill(Cell{' ', attr});
    // Mostly small edits of a few cells or a run, now and then a wholesale change.
    const int edits = step % 17 == 0 ? param.width * param.height
                      : kind < 5     ? pick(3)
                                     : 1 + pick(6);
    for (int e = 0; e < edits; ++e) {
      Cell& cell = frame.at(pick(param.width), pick(param.height));
      cell.ch = static_cast<std::uint8_t>(random());
      cell.attr = step % 3 == 0 ? static_cast<std::uint8_t>(random()) : attr;
    }
    CursorState cursor{static_cast<std::int16_t>(pick(param.width)),
                       static_cast<std::int16_t>(pick(param.height)), pick(3) != 0,
                       pick(2) == 0 ? CursorShape::Block : CursorShape::Underline};
    if (step % 60 == 30) encoder.invalidate();
    const std::string out = encodeFrame(encoder, frame, cursor);
    sent += out;
    ASSERT_TRUE(model.feed(out)) << "step " << step << ": " << model.error();
    expectShows(model, frame, cursor, param.bright);
    if (::testing::Test::HasFatalFailure()) FAIL() << "step " << step;
  }
  for (const std::string& pattern : param.uses)
    EXPECT_TRUE(std::regex_search(sent, std::regex(pattern))) << "never sent " << pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ScreenEncoderRoundTrip,
    ::testing::Values(
        RoundTripCase{"OneCell", 1, 1, true, false}, RoundTripCase{"OneRow", 7, 1, true, false},
        RoundTripCase{"OneColumn", 1, 5, true, false},
        RoundTripCase{"Classic", 80, 25, true, false},
        RoundTripCase{"EightColors", 13, 7, false, false},
        RoundTripCase{"WrapsAtOnce", 9, 4, true, true, singleEditing, true, {kIch}},
        RoundTripCase{"AnsiWrapsAtOnce", 9, 4, true, true, ansiEditing, false, {kIch, kDch}},
        RoundTripCase{"ErasesOnly", 30, 8, true, false, eraseEditing, true, {kEch, kEl}},
        RoundTripCase{
            "ErasesOnlyEightColors", 13, 7, false, false, eraseEditing, true, {kEch, kEl}},
        RoundTripCase{"WrapsAtOnceTwoColumns", 2, 2, true, true, singleEditing, true, {kIch}},
        RoundTripCase{"XtermClassic",
                      80,
                      25,
                      true,
                      false,
                      xtermEditing,
                      true,
                      {kIch, kDch, kIl, kDl, kEch, kEl}},
        RoundTripCase{"XtermOneRow", 7, 1, true, false, xtermEditing, true, {kIch, kDch}},
        RoundTripCase{"XtermOneColumn", 1, 5, true, false, xtermEditing, true, {kIl, kDl}},
        RoundTripCase{"XtermWideRows", 300, 4, true, false, xtermEditing, true, {kIch, kDch}},
        RoundTripCase{
            "XtermWrapsAtOnce", 9, 4, true, true, xtermEditing, true, {kIch, kDch, kEch, kEl}},
        RoundTripCase{"LinuxConsole",
                      13,
                      7,
                      false,
                      false,
                      linuxEditing,
                      true,
                      {kIch, kDch, kIl, kDl, kEch, kEl}},
        RoundTripCase{"Vt100", 20, 10, true, false, vt100Editing, true, {kRegion}},
        RoundTripCase{"SingleForms",
                      17,
                      6,
                      true,
                      false,
                      singleEditing,
                      true,
                      {"(\\x1b\\[@){2}", "(\\x1b\\[M){2}"}},
        RoundTripCase{
            "NoBackgroundErase", 30, 8, true, false, screenEditing, false, {kIch, kDch, kIl, kDl}},
        // tmux erases in the colours in force though its entry does not say so.
        RoundTripCase{
            "TmuxErasesInColour", 30, 8, true, false, screenEditing, true, {kIch, kDch, kIl, kDl}}),
    [](const ::testing::TestParamInfo<RoundTripCase>& testCase) { return testCase.param.name; });

// Without colours every change of bold, dim, underline and reverse must come out right, whichever
// of them the cell before left on.
TEST(ScreenEncoderRoundTrip, AttributeFlagsFollowEveryCell) {
  for (const bool noColor : {true, false}) {
    TerminalProfile profile;
    profile.colors = noColor ? 256 : 0;
    profile.noColor = noColor;
    const AttributeRendition looks(profile);
    ScreenEncoder encoder(profile);
    TerminalModel model(16, 6);
    std::mt19937 random(99);
    ScreenBuffer frame(16, 6);
    for (int step = 0; step < 100; ++step) {
      for (int e = 0; e < 12; ++e) {
        const auto x = static_cast<int>(random() % 16);
        const auto y = static_cast<int>(random() % 6);
        frame.at(x, y) = Cell{static_cast<std::uint8_t>('a' + random() % 26),
                              static_cast<std::uint8_t>(random())};
      }
      ASSERT_TRUE(model.feed(encodeFrame(encoder, frame, CursorState{}))) << model.error();
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 16; ++x) {
          const Cell cell = frame.at(x, y);
          const AttributeLook& look = looks.look(cell.attr);
          ASSERT_EQ(model.at(x, y).sgr, look.rendition)
              << "step " << step << " at " << x << "," << y;
          ASSERT_EQ(model.at(x, y).glyph, look.blank ? U' ' : kCp866Glyphs[cell.ch]);
        }
    }
  }
}

TEST(ScreenEncoderRoundTrip, SizeChangeRedrawsEverything) {
  ScreenEncoder encoder(colorProfile());
  const CursorState hidden{};
  for (const auto& [width, height] :
       {std::pair{10, 4}, std::pair{3, 6}, std::pair{0, 0}, std::pair{12, 2}}) {
    ScreenBuffer frame(width, height);
    frame.fill(Cell{'#', 0x1E});
    if (width > 0) frame.at(width - 1, height - 1) = Cell{0xDB, 0x4F};
    // A fresh model stands for the cleared screen: everything must be drawn again.
    TerminalModel model(std::max(width, 1), std::max(height, 1));
    ASSERT_TRUE(model.feed(encodeFrame(encoder, frame, hidden))) << model.error();
    expectShows(model, frame, hidden);
  }
}

// What exactly goes out when little changes, on an 80x25 screen of light gray on black.
class ScreenEncoderEconomy : public ::testing::Test {
 protected:
  ScreenEncoderEconomy() : frame(80, 25) { encodeFrame(encoder, frame, hidden); }
  std::string encode(const CursorState& cursor) { return encodeFrame(encoder, frame, cursor); }

  ScreenEncoder encoder{colorProfile()};
  ScreenBuffer frame;
  CursorState hidden{};
};

TEST_F(ScreenEncoderEconomy, UnchangedFrameSendsNothing) {
  EXPECT_EQ(encode(hidden), "");
  const CursorState cursor{5, 3, true, CursorShape::Underline};
  EXPECT_EQ(encode(cursor), "\x1b[4;6H\x1b[?25h\x1b[4 q");
  EXPECT_EQ(encode(cursor), "");
  EXPECT_EQ(encode(CursorState{5, 3, true, CursorShape::Block}), "\x1b[2 q");
  EXPECT_EQ(encode(CursorState{6, 3, true, CursorShape::Block}), "\x1b[C");
  EXPECT_EQ(encode(hidden), "\x1b[?25l");
}

TEST_F(ScreenEncoderEconomy, OneChangedCellSendsMoveColourAndGlyph) {
  frame.at(10, 4) = Cell{'X', 0x1F};
  EXPECT_EQ(encode(hidden), "\x1b[5;11H\x1b[97;44mX");
  frame.at(11, 4) = Cell{0xC9, 0x1F};  // right after the last write: no move, no colour
  EXPECT_EQ(encode(hidden), "\xe2\x95\x94");
  frame.at(0, 5) = Cell{'Y', 0x1F};  // the next line's start
  EXPECT_EQ(encode(hidden), "\r\nY");
}

TEST_F(ScreenEncoderEconomy, ShortUnchangedRunIsRewrittenLongOneSkipped) {
  for (int x = 10; x < 30; ++x) frame.at(x, 2) = Cell{'a', 0x1F};
  encode(hidden);
  frame.at(10, 2).ch = 'b';
  frame.at(12, 2).ch = 'c';  // one unchanged cell between: rewriting it is shorter than CUF
  frame.at(20, 2).ch = 'd';  // seven between: a move is shorter
  EXPECT_EQ(encode(hidden), "\x1b[20Dbac\x1b[7Cd");
  frame.at(25, 2).attr = 0x1E;
  frame.at(27, 2).ch = 'e';  // the cell between has another colour: it is moved over
  EXPECT_EQ(encode(hidden), "aaaa\x1b[93ma\x1b[C\x1b[97me");
}

// The cursor stays shown for a change of its own row and one short run elsewhere; a change of
// more cells or rows hides it while drawing.
TEST_F(ScreenEncoderEconomy, OnlyMoreThanAShortDetourHidesTheCursor) {
  const CursorState cursor{0, 0, true, CursorShape::Underline};
  encode(cursor);
  frame.at(79, 24) = Cell{'Z', 0x07};
  EXPECT_EQ(encode(cursor), "\x1b[25;80HZ\x1b[H");
  frame.at(0, 0) = Cell{'A', 0x07};  // the cursor's row, and a run elsewhere
  for (int x = 0; x < 16; ++x) frame.at(x, 9).ch = 'r';
  EXPECT_EQ(encode(cursor), "A\x1b[10Hrrrrrrrrrrrrrrrr\x1b[H");
  for (int x = 0; x < 17; ++x) frame.at(x, 9).ch = 's';  // seventeen cells
  EXPECT_EQ(encode(cursor), "\x1b[?25l\x1b[9Bsssssssssssssssss\x1b[H\x1b[?25h");
  frame.at(5, 3).ch = 't';  // two rows
  frame.at(5, 4).ch = 'u';
  EXPECT_EQ(encode(cursor), "\x1b[?25l\x1b[4;6Ht\x1b[B\bu\x1b[H\x1b[?25h");
  frame.at(5, 6).ch = 'v';  // a hidden cursor is not shown to draw
  EXPECT_EQ(encode(hidden), "\x1b[?25l\x1b[7;6Hv");
}

TEST_F(ScreenEncoderEconomy, InvalidateClearsAndRepaints) {
  encoder.invalidate();
  const std::string out = encode(hidden);
  EXPECT_TRUE(out.starts_with("\x1b[?25l\x1b[m\x1b[2J")) << out;
  TerminalModel model(80, 25);
  ASSERT_TRUE(model.feed(out)) << model.error();
  expectShows(model, frame, hidden);
  EXPECT_LE(out.size(), 80u * 25u + 25u * 5u + 40u);
}

TEST(ScreenEncoderCursor, LinuxConsoleSetsShapeItsOwnWay) {
  TerminalProfile profile = colorProfile(false);
  profile.cursorShapeForm = CursorShapeForm::LinuxConsole;
  ScreenEncoder encoder(profile);
  const ScreenBuffer frame(4, 2);
  encodeFrame(encoder, frame, CursorState{});
  EXPECT_EQ(encodeFrame(encoder, frame, CursorState{1, 1, true, CursorShape::Block}),
            "\r\x1b[C\x1b[?25h\x1b[?8c");
  EXPECT_EQ(encodeFrame(encoder, frame, CursorState{1, 1, true, CursorShape::Underline}),
            "\x1b[?2c");
}

TEST(ScreenEncoderCursor, CursorOutsideTheFrameIsHidden) {
  ScreenEncoder encoder(colorProfile());
  const ScreenBuffer frame(4, 2);
  TerminalModel model(4, 2);
  for (const CursorState cursor :
       {CursorState{4, 0, true}, CursorState{0, 2, true}, CursorState{-1, 0, true}}) {
    ASSERT_TRUE(model.feed(encodeFrame(encoder, frame, cursor))) << model.error();
    EXPECT_FALSE(model.cursorVisible());
  }
}

TEST(ScreenEncoderCharset, EightBitCharsetSendsItsOwnBytes) {
  TerminalProfile profile = colorProfile();
  profile.charset = "KOI8-R";
  ScreenEncoder encoder(profile);
  ScreenBuffer frame(3, 1);
  frame.at(0, 0) = Cell{0x80, 0x07};  // А, 0xE1 in KOI8-R
  frame.at(1, 0) = Cell{0x01, 0x07};  // a face, which KOI8-R lacks
  frame.at(2, 0) = Cell{0x00, 0x07};
  EXPECT_EQ(encodeFrame(encoder, frame, CursorState{}),
            "\x1b[?25l\x1b[m\x1b[2J\x1b[H\x1b[37;40m\xe1? ");
  // Another byte the set lacks shows the same substitute: nothing to send.
  frame.at(1, 0) = Cell{0x02, 0x07};
  EXPECT_EQ(encodeFrame(encoder, frame, CursorState{}), "");
}

TEST(ScreenEncoderMonochrome, BlankCellsAndAttributesShowAsFlags) {
  TerminalProfile profile;
  profile.colors = 0;
  ScreenEncoder encoder(profile);
  ScreenBuffer frame(4, 1);
  frame.at(0, 0) = Cell{'A', 0x70};
  frame.at(1, 0) = Cell{'B', 0x00};  // not displayed: a blank, which the clear left
  frame.at(2, 0) = Cell{'C', 0x01};
  frame.at(3, 0) = Cell{'D', 0x0F};
  EXPECT_EQ(encodeFrame(encoder, frame, CursorState{}),
            "\x1b[?25l\x1b[m\x1b[2J\x1b[H\x1b[7mA\x1b[C\x1b[0;4mC\x1b[0;1mD");
}

// Every CP866 byte with every attribute, on each kind of terminal: every cell shows its glyph in
// its look, and no byte of a cell reaches the terminal as a control code (the model refuses
// anything but the sequences the encoder may send).
TEST(ScreenEncoderHostile, EveryByteWithEveryAttribute) {
  struct Row {
    const char* what;
    int colors;
    bool brightColors;
    bool noColor;
    bool lastCellScrolls;
    ColorForm form = ColorForm::Ansi;
    EditingCapabilities (*editing)() = [] { return EditingCapabilities{}; };
  };
  const Row rows[] = {
      {"256 colours", 256, true, false, false},
      {"8 colours", 8, false, false, false},
      {"black and white", 256, true, true, false},
      {"monochrome", 0, false, false, false},
      {"scrolling at the last cell", 256, true, false, true, ColorForm::Ansi, singleEditing},
      {"palette entries", 256, true, false, false, ColorForm::Indexed},
      {"direct colour", 256, true, false, false, ColorForm::Direct},
      {"xterm's sequences", 256, true, false, false, ColorForm::Direct, xtermEditing},
      {"the console's sequences", 8, false, false, false, ColorForm::Ansi, linuxEditing},
      {"the console's sequences, scrolling at the last cell", 256, true, false, true,
       ColorForm::Indexed, linuxEditing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TerminalProfile profile;
    profile.colors = row.colors;
    profile.brightColors = row.brightColors;
    profile.noColor = row.noColor;
    profile.lastCellScrolls = row.lastCellScrolls;
    profile.colorForm = row.form;
    profile.editing = row.editing();
    const AttributeRendition looks(profile);
    ScreenEncoder encoder(profile);
    TerminalModel model(256, 256, row.lastCellScrolls);
    ScreenBuffer frame(256, 256);
    // Byte by column and attribute by row, then the other way round, then shifted by one: each
    // frame changes nearly every cell.
    for (int pass = 0; pass < 3; ++pass) {
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
          const int a = pass == 1 ? y : x, b = pass == 1 ? x : y;
          frame.at(x, y) = Cell{static_cast<std::uint8_t>(a + pass / 2),
                                static_cast<std::uint8_t>(b + pass / 2)};
        }
      SCOPED_TRACE("pass " + std::to_string(pass));
      const CursorShape shape = pass == 1 ? CursorShape::Block : CursorShape::Underline;
      ASSERT_TRUE(model.feed(encodeFrame(encoder, frame, CursorState{255, 255, true, shape})))
          << model.error();
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
          const Cell cell = frame.at(x, y);
          const AttributeLook& look = looks.look(cell.attr);
          ASSERT_EQ(model.at(x, y).sgr, look.rendition) << "at " << x << "," << y;
          ASSERT_EQ(model.at(x, y).glyph, look.blank ? U' ' : kCp866Glyphs[cell.ch])
              << "at " << x << "," << y;
        }
      EXPECT_TRUE(model.cursorVisible());
    }
  }
}

// A screen that shrinks to nothing between frames and comes back, to the same size and content
// as before too: nothing is drawn while there is no screen, a cursor there stays hidden, and
// the screen that comes back is drawn whole.
TEST(ScreenEncoderHostile, ResizedToAndFromNothingBetweenFrames) {
  ScreenEncoder encoder(colorProfile());
  const CursorState cursor{0, 0, true, CursorShape::Block};
  const std::pair<int, int> sizes[] = {{80, 25}, {0, 0}, {0, 0}, {80, 25},   {0, 25}, {80, 0},
                                       {80, 25}, {1, 1}, {0, 0}, {300, 100}, {0, 0},  {1, 1}};
  for (std::size_t step = 0; step < std::size(sizes); ++step) {
    const auto [width, height] = sizes[step];
    SCOPED_TRACE("step " + std::to_string(step) + ": " + std::to_string(width) + "x" +
                 std::to_string(height));
    ScreenBuffer frame(width, height);
    frame.fill(Cell{0xB0, 0x1E});
    const std::string out = encodeFrame(encoder, frame, cursor);
    if (width == 0 || height == 0) {
      // At most a hidden cursor and a cleared screen: no glyph, no move, no shown cursor.
      EXPECT_EQ(out.find("\x1b[?25h"), std::string::npos) << out;
      EXPECT_EQ(out.find("\xE2\x96\x91"), std::string::npos) << "a glyph of no screen";
      continue;
    }
    // A fresh model stands for the cleared screen: everything must be drawn again.
    TerminalModel model(width, height);
    ASSERT_TRUE(model.feed(out)) << model.error();
    expectShows(model, frame, cursor);
  }
}

}  // namespace
}  // namespace quorlane::testing
