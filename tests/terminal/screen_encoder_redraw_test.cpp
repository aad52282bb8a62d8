// What the screen encoder sends for a whole redraw: the clear in the frame's most common blank
// that an erase makes, the cells that differ from it row by row or a rendition at a time
// (whichever is shorter), and random frames of a few attributes, as screens are, redrawn whole on
// every kind of terminal and checked on the model terminal.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editing_profiles.h"
#include "encoder_checks.h"
#include "terminal/screen_encoder.h"
#include "terminal_model.h"

namespace quorlane::testing {
namespace {

constexpr std::uint8_t kText = 0x1E;     // yellow on blue
constexpr std::uint8_t kPlain = 0x17;    // light grey on blue
constexpr std::uint8_t kReverse = 0x70;  // black on light grey

// The first frame and every whole redraw clear the screen in the most common blank that an erase
// makes, and then send only the cells that differ from it.
TEST(ScreenEncoderClear, InTheMostCommonBlank) {
  const struct {
    const char* what;
    TerminalProfile profile;
    bool erasesInColour;
    const char* sent;
  } cases[] = {
      {"background colour erase: the blank of the frame's colours", withEditing(xtermEditing()),
       true, "\x1b[?25l\x1b[0;93;44m\x1b[2J\x1b[1;2r\x1b[Hab\x1b[2;6H\x1b[30;47mc"},
      {"without: the default colours, every cell written", withEditing(screenEditing()), false,
       "\x1b[?25l\x1b[m\x1b[2J\x1b[1;2r\x1b[H\x1b[93;44mab    \r\n     \x1b[30;47mc"},
      {"erases only", withEditing(eraseEditing()), true,
       "\x1b[?25l\x1b[0;93;44m\x1b[2J\x1b[Hab\x1b[2;6H\x1b[30;47mc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenEncoder encoder(c.profile);
    ScreenBuffer frame(6, 2);
    frame.fill(Cell{' ', kText});
    frame.at(0, 0).ch = 'a';
    frame.at(1, 0).ch = 'b';
    frame.at(5, 1) = Cell{'c', kReverse};
    const std::string out = encodeFrame(encoder, frame, CursorState{});
    EXPECT_EQ(out, c.sent);
    TerminalModel model(6, 2, false, c.erasesInColour);
    ASSERT_TRUE(model.feed(out)) << model.error();
    expectShows(model, frame, CursorState{});
  }
}

// Attributes that look the same count together: on a monochrome screen 0x07 and 0x17 are both
// the default rendition, so their blanks outnumber those in reverse.
TEST(ScreenEncoderClear, BlanksCountByHowTheyLook) {
  TerminalProfile profile;
  profile.colors = 0;
  profile.editing = xtermEditing();
  ScreenEncoder encoder(profile);
  ScreenBuffer frame(6, 1);
  frame.fill(Cell{' ', kReverse});
  frame.at(0, 0).attr = 0x07;
  frame.at(1, 0).attr = 0x17;
  frame.at(5, 0).attr = 0x17;
  frame.at(4, 0).ch = 'x';
  const std::string out = encodeFrame(encoder, frame, CursorState{});
  EXPECT_EQ(out, "\x1b[?25l\x1b[m\x1b[2J\x1b[1;3H\x1b[7m  x");
  TerminalModel model(6, 1);
  ASSERT_TRUE(model.feed(out)) << model.error();
}

// An empty editor window spanning an 80x25 screen: the frame, the scroll bar and the indicator
// are written; its interior is left as the clear made it.
TEST(ScreenEncoderClear, AnEmptyWindowSendsItsFrameOnly) {
  ScreenBuffer frame(80, 25);
  frame.fill(Cell{0xCD, 0x1F});
  for (int y = 1; y < 24; ++y) {
    frame.at(0, y) = Cell{0xBA, 0x1F};
    for (int x = 1; x < 79; ++x) frame.at(x, y) = Cell{' ', kPlain};
    frame.at(79, y) = Cell{0xB1, 0x31};
  }
  const CursorState cursor{1, 1, true};
  ScreenEncoder encoder(withEditing(xtermEditing()));
  const std::string out = encodeFrame(encoder, frame, cursor);
  EXPECT_EQ(out.find("  "), std::string::npos) << out;
  EXPECT_TRUE(out.starts_with("\x1b[?25l\x1b[0;37;44m\x1b[2J")) << out;
  TerminalModel model(80, 25);
  ASSERT_TRUE(model.feed(out)) << model.error();
  expectShows(model, frame, cursor);
  // The two rows of frame glyphs, three bytes each, and for each row between a move, its two
  // cells and the colours of the scroll bar and back.
  EXPECT_LT(out.size(), 2u * 80 * 3 + 23 * 32 + 40) << out.size();
}

// Three rows of a window: its frame, blanks and scroll bar.
ScreenBuffer windowRows() {
  ScreenBuffer frame(10, 3);
  frame.fill(Cell{' ', kPlain});
  for (int y = 0; y < 3; ++y) {
    frame.at(0, y) = Cell{'|', 0x1F};
    frame.at(9, y) = Cell{'#', 0x31};
  }
  return frame;
}

// A window's rows of frame, blanks and scroll bar: a rendition at a time, each part costs a move
// instead of two colour changes a row; the last row comes after them, in its order.
TEST(ScreenEncoderWholeRedraw, ARenditionAtATimeWhereThatIsShorter) {
  const ScreenBuffer frame = windowRows();
  ScreenEncoder encoder(withEditing(xtermEditing()));
  const std::string out = encodeFrame(encoder, frame, CursorState{});
  EXPECT_EQ(out,
            "\x1b[?25l\x1b[0;37;44m\x1b[2J\x1b[1;3r\x1b[H\x1b[97m|\r\n|\x1b[1;10H\x1b[34;46m#\r\n"
            "\x1b[9C#\r\n\x1b[97;44m|\x1b[8C\x1b[34;46m#");
  TerminalModel model(10, 3);
  ASSERT_TRUE(model.feed(out)) << model.error();
  expectShows(model, frame, CursorState{});
}

// Two renditions crossed over two rows: passes would go back for each, so the rows are drawn in
// order.
TEST(ScreenEncoderWholeRedraw, RowByRowWhereThatIsShorter) {
  ScreenBuffer frame(2, 2);
  frame.at(0, 0) = frame.at(1, 1) = Cell{'A', kText};
  frame.at(1, 0) = frame.at(0, 1) = Cell{'B', kReverse};
  ScreenEncoder encoder(colorProfile());
  const std::string out = encodeFrame(encoder, frame, CursorState{});
  EXPECT_EQ(out, "\x1b[?25l\x1b[m\x1b[2J\x1b[H\x1b[93;44mA\x1b[30;47mB\r\nB\x1b[93;44mA");
  TerminalModel model(2, 2);
  ASSERT_TRUE(model.feed(out)) << model.error();
  expectShows(model, frame, CursorState{});
}

// The last row comes last, in its order, whatever renditions it shares with the rows above.
TEST(ScreenEncoderWholeRedraw, TheLastRowComesLastInItsOrder) {
  ScreenBuffer frame = windowRows();
  frame.at(1, 2) = Cell{'t', 0x4F};
  ScreenEncoder encoder(withEditing(xtermEditing()));
  const std::string out = encodeFrame(encoder, frame, CursorState{});
  EXPECT_EQ(out,
            "\x1b[?25l\x1b[0;37;44m\x1b[2J\x1b[1;3r\x1b[H\x1b[97m|\r\n|\x1b[1;10H\x1b[34;46m#\r\n"
            "\x1b[9C#\r\n\x1b[97;44m|\x1b[41mt\x1b[7C\x1b[34;46m#");
  TerminalModel model(10, 3);
  ASSERT_TRUE(model.feed(out)) << model.error();
  expectShows(model, frame, CursorState{});
}

// Random screens of a few attributes in rectangles (windows, their frames and text, blanks),
// each redrawn whole over the last on the same model terminal.
TEST(ScreenEncoderWholeRedraw, RandomScreensOnEveryKindOfTerminal) {
  const struct {
    const char* what;
    EditingCapabilities (*editing)();
    bool bright;
    bool lastCellScrolls;
    bool erasesInColour;  // the model's erases keep the colours in force
  } terminals[] = {
      {"xterm", xtermEditing, true, false, true},
      {"the Linux console", linuxEditing, false, false, true},
      {"GNU screen", screenEditing, true, false, false},
      {"tmux", screenEditing, true, false, true},
      {"wrapping at once", ansiEditing, true, true, false},
      {"xterm's sequences, wrapping at once", xtermEditing, true, true, true},
      {"no sequences", [] { return EditingCapabilities{}; }, true, false, true},
  };
  for (const auto& terminal : terminals) {
    SCOPED_TRACE(terminal.what);
    TerminalProfile profile = withEditing(terminal.editing(), terminal.bright);
    profile.lastCellScrolls = terminal.lastCellScrolls;
    ScreenEncoder encoder(profile);
    std::mt19937 random(777);
    const auto pick = [&random](int bound) {
      return static_cast<int>(random() % static_cast<unsigned>(bound));
    };
    for (int step = 0; step < 60; ++step) {
      // (A screen of one column that scrolls at its last cell cannot show that cell at all.)
      const int width = (terminal.lastCellScrolls ? 2 : 1) + pick(100);
      const int height = 1 + pick(30);
      std::vector<std::uint8_t> attrs(static_cast<std::size_t>(1 + pick(6)));
      for (std::uint8_t& attr : attrs) attr = static_cast<std::uint8_t>(random());
      const auto anyAttr = [&] {
        return attrs[static_cast<std::size_t>(pick(static_cast<int>(attrs.size())))];
      };
      ScreenBuffer frame(width, height);
      frame.fill(Cell{' ', anyAttr()});
      for (int box = pick(8); box > 0; --box) {
        const int left = pick(width), top = pick(height);
        const int right = left + 1 + pick(width - left), bottom = top + 1 + pick(height - top);
        const Cell fill{pick(2) == 0 ? std::uint8_t{' '} : static_cast<std::uint8_t>(random()),
                        anyAttr()};
        const std::uint8_t border = anyAttr();
        for (int y = top; y < bottom; ++y)
          for (int x = left; x < right; ++x) {
            const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
            frame.at(x, y) = edge ? Cell{0xB1, border} : fill;
            if (!edge && pick(4) == 0)
              frame.at(x, y).ch = static_cast<std::uint8_t>('a' + pick(26));
          }
      }
      const CursorState cursor{static_cast<std::int16_t>(pick(width)),
                               static_cast<std::int16_t>(pick(height)), pick(2) == 0};
      TerminalModel model(width, height, terminal.lastCellScrolls, terminal.erasesInColour);
      // Something on the screen before, which the redraw must clear.
      ASSERT_TRUE(model.feed("\x1b[31;42mx")) << model.error();
      encoder.invalidate();
      const std::string out = encodeFrame(encoder, frame, cursor);
      ASSERT_TRUE(model.feed(out)) << "step " << step << ": " << model.error();
      expectShows(model, frame, cursor, terminal.bright);
      if (::testing::Test::HasFatalFailure()) FAIL() << "step " << step;
    }
  }
}

}  // namespace
}  // namespace quorlane::testing
