// The whole program through every terminal size from one cell to far beyond the largest screen
// and back, and through storms of size changes, in each state a user can be in when the terminal
// changes under it: windows on the desktop, a menu pulled down, a dialog, a window being dragged,
// the save question. Nothing may break on the way, and back at the first size the screen is the
// one it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "framework/core/commands.h"
#include "system/cp866.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

constexpr Point kHome{80, 25};

// Sizes a terminal can take: one cell, one column, one row, a few cells, large, and larger than
// the largest screen there is (which the backend cuts to that screen).
const std::vector<Point> kEdgeSizes = {
    {1, 1},   {1, 25},  {80, 1},   {1, 100},  {300, 1},     {2, 2},
    {3, 3},   {5, 2},   {10, 4},   {20, 6},   {40, 12},     {300, 100},
    {79, 24}, {81, 26}, {2048, 1}, {1, 1024}, {2048, 1024}, {5000, 3000},
};

// A storm: hundreds of sizes, each unlike the last, small and large mixed.
std::vector<Point> stormSizes() {
  std::vector<Point> sizes;
  unsigned seed = 12345;
  const auto next = [&seed](int limit) {
    seed = seed * 1103515245u + 12345u;
    return 1 + static_cast<int>((seed >> 16) % static_cast<unsigned>(limit));
  };
  for (int i = 0; i < 300; ++i) sizes.push_back({next(i % 3 == 0 ? 8 : 300), next(100)});
  return sizes;
}

// What the user is doing when the sizes change: the input that gets there, and the input that
// leaves it again.
struct State {
  const char* name;
  std::function<void(Scenario&)> enter;  // puts the program into the state (input pushed)
  std::function<void(Scenario&)> leave;  // given after the sizes, from inside the state
  const char* shows;                     // a text the screen shows in the state (UTF-8)
};

// Every row of the screen, for failure messages.
std::string describe(const ScreenBuffer& screen) {
  std::string rows;
  for (int y = 0; y < screen.height(); ++y) rows += cp866ToUtf8(screen.rowText(y)) + "\n";
  return rows;
}

void PrintTo(const State& state, std::ostream* out) {
  *out << state.name;
}

// Whether the screen shows `text` (UTF-8) on some row.
bool screenHas(const ScreenBuffer& screen, std::string_view text) {
  const std::string wanted = utf8ToCp866(text);
  for (int y = 0; y < screen.height(); ++y)
    if (screen.rowText(y).find(wanted) != std::string::npos) return true;
  return false;
}

// The screen while the program waits in the state, before and after the sizes.
struct Shots {
  ScreenBuffer before;
  ScreenBuffer after;
  std::vector<Point> seen;  // the screen's size at each wait on the way
};

// Enters the state; at the first wait inside it (a menu, a dialog or a drag runs its own loop),
// changes the size to each of `sizes` in turn, one wait each, then back to 80x25; then leaves.
Shots throughSizes(Scenario& s, const State& state, const std::vector<Point>& sizes) {
  Shots shots;
  std::size_t step = 0;
  bool done = false;
  s.app.whileWaiting = [&] {
    if (done) return;
    s.app.flushScreen();
    const ScreenBuffer& shown = s.terminal.shown();
    if (step == 0) {
      shots.before = shown;
    } else {
      shots.seen.push_back({shown.width(), shown.height()});
    }
    if (step < sizes.size()) {
      s.terminal.pushResize(sizes[step].x, sizes[step].y);
    } else if (step == sizes.size()) {
      s.terminal.pushResize(kHome.x, kHome.y);
    } else {
      shots.after = shown;
      done = true;
      state.leave(s);
    }
    ++step;
  };
  state.enter(s);
  for (int turn = 0; turn < 1000000 && !done; ++turn) s.app.step();
  s.app.whileWaiting = nullptr;
  s.settle();
  EXPECT_TRUE(done) << state.name << ": the program never waited in the state";
  return shots;
}

class ProgramSizes : public ::testing::TestWithParam<State> {
 protected:
  void SetUp() override {
    writeFile(dir / "a.txt", "first file\r\nwith two lines\r\n");
    writeFile(dir / "b.txt", "second file\r\n");
  }

  void check(const std::vector<Point>& sizes) {
    const State& state = GetParam();
    Scenario s({dir / "a.txt", dir / "b.txt"});
    s.type("typed ");
    const Shots shots = throughSizes(s, state, sizes);
    // Each size was drawn at the size the terminal took.
    EXPECT_TRUE(screenHas(shots.before, state.shows)) << describe(shots.before);
    ASSERT_EQ(shots.seen.size(), sizes.size() + 1);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_EQ(shots.seen[i].x, std::min(sizes[i].x, kMaxScreenWidth)) << i;
      EXPECT_EQ(shots.seen[i].y, std::min(sizes[i].y, kMaxScreenHeight)) << i;
    }
    EXPECT_TRUE(shots.after == shots.before) << state.name << ": not the screen it was\n"
                                             << describe(shots.before) << "\nafter:\n"
                                             << describe(shots.after);
    // The program is whole and answers: the text kept, typing goes on.
    EXPECT_EQ(s.text(), "typed second file\r\n");
    s.type("x");
    EXPECT_EQ(s.text(), "typed xsecond file\r\n");
  }

  ScratchDirectory dir;
};

TEST_P(ProgramSizes, EverySizeFromOneCellToBeyondTheLargestAndBack) {
  check(kEdgeSizes);
}

TEST_P(ProgramSizes, AStormOfSizeChanges) {
  check(stormSizes());
}

// Started in a terminal too small to show a window (one row leaves the desktop none), the
// program lays itself out as at a usual start once the terminal is large: the desktop between
// the bars, the window of the file named over all of it.
TEST(ProgramStartSizes, WindowsOpenedInATinyTerminalCoverTheDesktopOnceItIsLarge) {
  ScratchDirectory dir;
  writeFile(dir / "a.txt", "text\r\n");
  for (const Point start : {Point{80, 1}, Point{300, 1}, Point{1, 1}, Point{2, 2}, Point{3, 3},
                            Point{1, 25}, Point{10, 4}}) {
    Scenario s({dir / "a.txt"}, {}, start.x, start.y);
    s.terminal.pushResize(kHome.x, kHome.y);
    s.settle();
    const std::string at = std::to_string(start.x) + "x" + std::to_string(start.y);
    EXPECT_EQ(s.app.desktop->getBounds(), Rect(0, 1, 80, 24)) << at;
    EXPECT_EQ(s.app.statusLine->getBounds(), Rect(0, 24, 80, 25)) << at;
    EXPECT_EQ(s.editorWindows().front()->getBounds(), Rect(0, 0, 80, 23)) << at;
    // The window's bottom frame line, with the position, stands above the status line.
    EXPECT_TRUE(screenHas(s.terminal.shown(), "═ 1:1 ═")) << at << "\n"
                                                          << describe(s.terminal.shown());
  }
}

// Keys to push, as an action.
std::function<void(Scenario&)> keys(std::vector<std::uint16_t> codes) {
  return [codes](Scenario& s) {
    for (std::uint16_t code : codes) s.terminal.pushKey(code);
  };
}

// The front window's frame, on the top row of the desktop: where a drag takes it.
constexpr Point kTitleCell{30, 1};

INSTANTIATE_TEST_SUITE_P(
    States, ProgramSizes,
    ::testing::Values(
        State{"Windows", [](Scenario& s) { s.app.putEvent(Event::command(CmdCalculator)); },
              keys({keyAltF(4)}), "╔═[■] Калькулятор ═"},
        State{"Menu", keys({keyAlt('f')}), keys({kKeyEsc, kKeyEsc}), "│ Change dir... │"},
        State{"Dialog", keys({keyF(7)}), keys({kKeyEsc}), " Поиск... "},
        State{"Drag",
              [](Scenario& s) {
                s.terminal.pushMouse(InputKind::MousePress, kTitleCell.x, kTitleCell.y,
                                     kButtonLeft);
              },
              [](Scenario& s) {
                s.terminal.pushMouse(InputKind::MouseRelease, kTitleCell.x, kTitleCell.y, 0);
              },
              // The frame of a window being dragged is drawn in single lines.
              "┌─[■]─"},
        State{"SaveQuestion", keys({keyAltF(4)}), keys({kKeyEsc}), "Сохpанить?"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace quorlane::testing
