// What the screen encoder sends for runs of blanks where the terminal erases characters or the
// rest of a row: the exact bytes with and without background colour erase, on 16 and 8 colours,
// at the last column and the last cell of a terminal that scrolls there. Every frame is also
// replayed on the model terminal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "editing_profiles.h"
#include "encoder_checks.h"
#include "terminal/screen_encoder.h"
#include "terminal_model.h"

namespace quorlane::testing {
namespace {

constexpr std::uint8_t kText = 0x1E;     // yellow on blue: bold on 8 colours
constexpr std::uint8_t kPlain = 0x17;    // light grey on blue
constexpr std::uint8_t kReverse = 0x70;  // black on light grey

// A 40x3 screen of letters in kText, drawn first; then the change, whose bytes are returned.
class BlankRuns : public ::testing::Test {
 public:
  void start(const TerminalProfile& profile, bool modelErasesInColour,
             bool lastCellScrolls = false) {
    TerminalProfile withEdge = profile;
    withEdge.lastCellScrolls = lastCellScrolls;
    looks_ = std::make_unique<AttributeRendition>(profile);
    encoder_ = std::make_unique<ScreenEncoder>(withEdge);
    model_ = std::make_unique<TerminalModel>(40, 3, lastCellScrolls, modelErasesInColour);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 40; ++x)
        frame.at(x, y) = Cell{static_cast<std::uint8_t>('a' + (x + y) % 26), kText};
    send();
  }
  std::string send() {
    const std::string out = encodeFrame(*encoder_, frame, hidden_);
    EXPECT_TRUE(model_->feed(out)) << model_->error();
    // Each cell in its rendition exactly: an erase that dropped a cell's bold would show.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 40; ++x) {
        const AttributeLook& look = looks_->look(frame.at(x, y).attr);
        EXPECT_EQ(model_->at(x, y).glyph, kCp866Glyphs[frame.at(x, y).ch]) << x << "," << y;
        EXPECT_EQ(model_->at(x, y).sgr, look.rendition) << x << "," << y;
      }
    return out;
  }
  void blanks(int y, int from, int to, std::uint8_t attr) {
    for (int x = from; x < to; ++x) frame.at(x, y) = Cell{' ', attr};
  }

  ScreenBuffer frame{40, 3};

 private:
  CursorState hidden_{};
  std::unique_ptr<AttributeRendition> looks_;
  std::unique_ptr<ScreenEncoder> encoder_;
  std::unique_ptr<TerminalModel> model_;
};

struct RunCase {
  const char* what;
  std::function<void(BlankRuns&)> change;
  const char* sent;
};

TEST_F(BlankRuns, ErasedWhereThatIsShorterOnXterm) {
  const RunCase cases[] = {
      {"a run inside the row: erased, the cursor left at its start",
       [](BlankRuns& t) { t.blanks(1, 5, 25, kText); }, "\x1b[2;6H\x1b[20X"},
      {"a run to the row's end", [](BlankRuns& t) { t.blanks(1, 10, 40, kText); },
       "\x1b[2;11H\x1b[K"},
      {"a short run written", [](BlankRuns& t) { t.blanks(1, 5, 8, kText); }, "\x1b[2;6H   "},
      {"four cells to the row's end", [](BlankRuns& t) { t.blanks(1, 36, 40, kText); },
       "\x1b[2;37H\x1b[K"},
      {"three cells to the row's end written", [](BlankRuns& t) { t.blanks(1, 37, 40, kText); },
       "\x1b[2;38H   "},
      {"a run, then a change further on",
       [](BlankRuns& t) {
         t.blanks(1, 5, 25, kText);
         t.frame.at(30, 1).ch = 'Z';
       },
       "\x1b[2;6H\x1b[20X\x1b[25CZ"},
      {"blanks in another colour: the colour set first",
       [](BlankRuns& t) { t.blanks(1, 5, 25, kReverse); }, "\x1b[2;6H\x1b[30;47m\x1b[20X"},
      {"a run that takes in blanks already shown",
       [](BlankRuns& t) {
         t.blanks(1, 10, 20, kText);
         t.send();
         t.blanks(1, 2, 30, kText);
       },
       "\x1b[8D\x1b[28X"},
      {"two runs of one row",
       [](BlankRuns& t) { t.blanks(1, 2, 12, kText), t.blanks(1, 20, 40, kText); },
       "\x1b[2;3H\x1b[10X\x1b[18C\x1b[K"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    start(withEditing(xtermEditing()), true);
    c.change(*this);
    EXPECT_EQ(send(), c.sent);
  }
}

// Without background colour erase (tmux, GNU screen) an erase leaves the default colours, which
// no colour the palette draws is; with it, on 8 colours, a bright foreground is bold, which an
// erase drops.
TEST_F(BlankRuns, WrittenWhereTheEraseWouldLookOtherwise) {
  start(withEditing(screenEditing()), false);
  blanks(1, 10, 40, kText);
  EXPECT_EQ(send(), "\x1b[2;11H" + std::string(30, ' '));
  start(withEditing(linuxEditing(), false), true);
  blanks(1, 10, 40, kText);
  EXPECT_EQ(send(), "\x1b[2;11H" + std::string(30, ' '));
  blanks(2, 10, 40, kPlain);
  EXPECT_EQ(send(), "\x1b[3;11H\x1b[22;37m\x1b[K");
}

// Monochrome attributes are drawn in the default colours: those blanks are erased with or
// without background colour erase, once the rendition in force is the default one.
TEST_F(BlankRuns, DefaultBlanksErasedWithoutBackgroundErase) {
  for (const bool erasesInColour : {false, true}) {
    SCOPED_TRACE(erasesInColour ? "a terminal that erases in colour" : "in the default colours");
    TerminalProfile profile;
    profile.colors = 0;
    profile.editing = screenEditing();
    start(profile, erasesInColour);
    blanks(1, 10, 40, kReverse);  // reverse: written
    EXPECT_EQ(send(), "\x1b[2;11H\x1b[0;7m" + std::string(30, ' '));
    blanks(2, 10, 40, 0x07);  // the default rendition: erased
    EXPECT_EQ(send(), "\x1b[3;11H\x1b[m\x1b[K");
  }
}

// The bottom-right cell of a terminal that scrolls when it is written: a blank there is erased,
// not written by an insert, and the run before it erased with it. (The first frame wrote it by an
// insert, and left the cursor on it.)
TEST_F(BlankRuns, TheLastCellOfATerminalThatScrollsThere) {
  start(withEditing(xtermEditing()), true, true);
  blanks(2, 39, 40, kText);
  EXPECT_EQ(send(), "\x1b[K");
  EditingCapabilities charactersOnly = eraseEditing();
  charactersOnly.eraseLine = TerminfoString{};
  charactersOnly.insertCharacter = linuxEditing().insertCharacter;
  start(withEditing(charactersOnly), true, true);
  blanks(2, 30, 40, kText);
  EXPECT_EQ(send(), "\x1b[9D\x1b[10X");
}

}  // namespace
}  // namespace quorlane::testing
