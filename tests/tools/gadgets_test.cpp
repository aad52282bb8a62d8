// The clock and the free-memory figure under a clock set by hand: what they show and where,
// the redraw at each new second (also from 59 to 0) and none within one, the figure following
// the object heap while a dialog is open, and an idle program sending the terminal nothing
// between seconds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/dialogs/dialog.h"
#include "system/object_heap.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"
#include "tests/tools/test_clock.h"
#include "tools/calculator_dialog.h"
#include "tools/free_memory_display.h"
#include "tools/time_display.h"

namespace quorlane::testing {
namespace {

// A headless terminal that counts the cells each flush sends: those that differ from what the
// terminal showed before, which is what the real terminal's encoder writes.
class CountingTerminal : public HeadlessTerminal {
 public:
  CountingTerminal() : HeadlessTerminal(80, 25) {}
  void flush() override {
    const ScreenBuffer& next = screen();
    for (int y = 0; y < next.height(); ++y)
      for (int x = 0; x < next.width(); ++x)
        if (!(next.at(x, y) == shown().at(x, y))) ++cellsSent;
    HeadlessTerminal::flush();
  }
  int cellsSent = 0;
};

// A clock that counts its paintings.
class CountingTimeDisplay : public TimeDisplay {
 public:
  using TimeDisplay::TimeDisplay;
  void draw() override {
    ++draws;
    TimeDisplay::draw();
  }
  int draws = 0;
};

// The menu bar's text colour, in which both gadgets draw.
const ColourKey kColours{{'m', 0x70}};

// The application with both gadgets placed as the program places them, refreshed at every idle
// turn. The clock is declared first, so that it outlives the clock view.
class GadgetTest : public ::testing::Test {
 protected:
  GadgetTest() : app(terminal, {}) {
    const Rect extent = app.getExtent();
    clockView = new CountingTimeDisplay({extent.b.x - 9, 0, extent.b.x, 1}, clock);
    app.insert(clockView);
    memory = new FreeMemoryDisplay({extent.b.x - 10, extent.b.y - 1, extent.b.x - 1, extent.b.y});
    app.insert(memory);
    app.idleHook = [this] {
      clockView->refresh();
      memory->refresh();
    };
    app.redraw();
    app.flushScreen();
  }

  // Handles what is queued, then waits idle for `ms` milliseconds.
  void idleFor(std::uint64_t ms) {
    InputEvent nothing;
    nothing.kind = InputKind::MouseMove;
    nothing.x = 40;
    nothing.y = 12;
    app.schedule(terminal.nowMs() + ms, nothing);
    while (terminal.inputPending() || app.timedPending() || app.eventPending()) app.step();
    app.flushScreen();
  }
  std::string clockText() const { return terminal.shownRow(0).substr(71, 9); }
  std::string figureText() const { return terminal.shownRow(24).substr(70, 9); }
  // The figure as the display should show it now.
  static std::string expectedFigure() {
    std::string figure = std::to_string(objectHeap().freeBytes());
    return std::string(9 - figure.size(), ' ') + figure;
  }

  TestClock clock;
  CountingTerminal terminal;
  TestApplication app;
  CountingTimeDisplay* clockView = nullptr;
  FreeMemoryDisplay* memory = nullptr;
};

TEST(TwoDigits, PadsToTwoAndKeepsLongerNumbersWhole) {
  struct Case {
    std::uint16_t value;
    const char* text;
  };
  for (const Case& c : {Case{0, "00"}, Case{9, "09"}, Case{10, "10"}, Case{99, "99"},
                        Case{100, "100"}, Case{65535, "65535"}})
    EXPECT_EQ(twoDigits(c.value), c.text) << c.value;
}

TEST_F(GadgetTest, TheClockShowsEightCharactersAndABlankNinthColumn) {
  // Blank until the first idle moment.
  EXPECT_TRUE(screenShows(terminal.shown(), 71, 0, {{"         ", "mmmmmmmmm"}}, kColours));
  idleFor(10);
  EXPECT_TRUE(screenShows(terminal.shown(), 71, 0, {{"09:05:03 ", "mmmmmmmmm"}}, kColours));
  EXPECT_EQ(clockView->formatTime(23, 59, 0), "23:59:00");
}

TEST_F(GadgetTest, TheClockRedrawsAtEachNewSecondOnly) {
  idleFor(10);
  const int drawn = clockView->draws;
  struct Step {
    int minute, second;
    const char* shown;
    int draws;  // paintings since the step before
  };
  for (const Step& s : {Step{5, 3, "09:05:03 ", 0}, Step{5, 59, "09:05:59 ", 1},
                        Step{6, 0, "09:06:00 ", 1},  // the second falls, the difference wraps
                        Step{6, 0, "09:06:00 ", 0},
                        Step{7, 0, "09:06:00 ", 0},  // a whole minute later on the same second
                        Step{7, 1, "09:07:01 ", 1}}) {
    const int before = clockView->draws;
    clock.setTime(9, s.minute, s.second);
    idleFor(200);
    EXPECT_EQ(clockText(), s.shown) << s.minute << ":" << s.second;
    EXPECT_EQ(clockView->draws - before, s.draws) << s.minute << ":" << s.second;
  }
  EXPECT_EQ(clockView->draws - drawn, 3);
}

TEST_F(GadgetTest, WithoutATimeTheClockKeepsWhatItShows) {
  idleFor(10);
  clock.known = false;
  idleFor(1000);
  EXPECT_EQ(clockText(), "09:05:03 ");
}

TEST_F(GadgetTest, AnIdleProgramSendsNothingBetweenSeconds) {
  idleFor(10);
  const int drawn = clockView->draws;
  // Paint over a cell of each gadget behind their backs: a repaint would put them back.
  const Cell mark{'x', 0x07};
  terminal.screen().at(71, 0) = mark;
  terminal.screen().at(78, 24) = mark;
  app.flushScreen();
  terminal.cellsSent = 0;
  idleFor(900);
  EXPECT_EQ(terminal.cellsSent, 0);
  EXPECT_EQ(clockView->draws, drawn);
  EXPECT_EQ(terminal.shownCell(71, 0), mark);
  EXPECT_EQ(terminal.shownCell(78, 24), mark);
  app.redraw();
  app.flushScreen();
  terminal.cellsSent = 0;
  const int redrawn = clockView->draws;
  // The next second changes one digit: one cell goes out.
  clock.setTime(9, 5, 4);
  idleFor(900);
  EXPECT_EQ(terminal.cellsSent, 1);
  EXPECT_EQ(clockView->draws, redrawn + 1);
}

TEST_F(GadgetTest, TheFigureIsTheHeapsFreeBytesRightAligned) {
  EXPECT_TRUE(screenShows(terminal.shown(), 70, 24, {{expectedFigure(), "mmmmmmmmm"}}, kColours));
  EXPECT_EQ(memory->lastFree, static_cast<std::int32_t>(objectHeap().freeBytes()));
  EXPECT_EQ(figureText().find_first_not_of(' '), 4u);  // five digits, four spaces before them
  // Fill the heap until three digits are left: six spaces before them.
  const std::size_t room = objectHeap().freeBytes();
  void* filler = objectHeap().allocate(room - 500 - ObjectHeap::kParagraph);
  ASSERT_NE(filler, nullptr);
  idleFor(10);
  EXPECT_EQ(figureText(), expectedFigure());
  EXPECT_EQ(figureText().find_first_not_of(' '), 6u);
  objectHeap().release(filler);
  idleFor(10);
  EXPECT_EQ(figureText(), expectedFigure());
}

TEST_F(GadgetTest, TheFigureDropsWhileADialogIsOpenAndComesBackAfter) {
  idleFor(10);
  const std::string before = figureText();
  ASSERT_NE(app.insertWindow(std::unique_ptr<CalculatorDialog>(new CalculatorDialog)), nullptr);
  idleFor(10);
  EXPECT_EQ(figureText(), expectedFigure());
  EXPECT_LT(std::stoi(figureText()), std::stoi(before));
  app.putEvent(Event::command(CmdClose));
  idleFor(10);
  EXPECT_EQ(figureText(), before);
}

TEST_F(GadgetTest, BothKeepGoingWhileAModalDialogRuns) {
  idleFor(10);
  const std::string before = figureText();
  std::string figureWhileOpen, clockWhileOpen;
  int turns = 0;
  app.idleHook = [&] {
    clockView->refresh();
    memory->refresh();
    if (++turns == 5) clock.setTime(9, 5, 4);
    if (turns == 10) {
      figureWhileOpen = terminal.shownRow(24).substr(70, 9);
      clockWhileOpen = terminal.shownRow(0).substr(71, 9);
    }
  };
  InputEvent esc;
  esc.kind = InputKind::Key;
  esc.keyCode = kKeyEsc;
  app.schedule(terminal.nowMs() + 200, esc);
  auto* dialog = new Dialog({10, 5, 40, 15}, "Modal");
  EXPECT_EQ(app.desktop->execView(dialog), CmdCancel);
  app.desktop->destroy(dialog);
  EXPECT_EQ(clockWhileOpen, "09:05:04 ");
  EXPECT_LT(std::stoi(figureWhileOpen), std::stoi(before));
  idleFor(10);
  EXPECT_EQ(figureText(), before);
}

}  // namespace
}  // namespace quorlane::testing
