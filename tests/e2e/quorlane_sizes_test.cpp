// The built program on terminals of every size, from one cell to more than its screen can take,
// started at that size or resized to it and back, and under storms of size changes sent while a
// menu, a dialog, the save question or a drag is under way. It must go on working, and once the
// terminal has its first size again show exactly the screen it showed before.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "terminal/screen_buffer.h"
#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

// The part of the terminal the program uses: all of it up to the largest screen it has.
Point usedSize(int columns, int rows) {
  return {std::min(columns, kMaxScreenWidth), std::min(rows, kMaxScreenHeight)};
}

// Whether `row` (trailing blanks cut) starts with `prefix`, less the blanks it ends in.
bool startsWith(const std::string& row, std::string_view prefix) {
  const std::size_t kept = prefix.find_last_not_of(' ');
  return row.rfind(prefix.substr(0, kept == std::string_view::npos ? 0 : kept + 1), 0) == 0;
}

// The terminal has the size, the menu bar's start shows on the top row as far as the clock
// leaves it room (its last nine columns), and the status line's start on the last row the
// program uses as far as the free-memory figure leaves it room (the ten columns at its end),
// when there are two rows (with one the menu bar stands in front of it). Only the starts: a menu
// pulled down may cover the rest.
bool showsFrameOfSize(QuorlaneSession& s, Point size) {
  const Point used = usedSize(size.x, size.y);
  constexpr int kStart = 5;
  const auto menuRoom = static_cast<std::size_t>(std::clamp(used.x - 9, 0, kStart));
  const auto statusRoom = static_cast<std::size_t>(std::clamp(used.x - 10, 0, kStart));
  return s.screen().columns() == size.x && s.screen().rows() == size.y &&
         startsWith(s.row(0), kMenuBarText.substr(0, menuRoom)) &&
         (used.y < 2 || startsWith(s.row(used.y - 1), kStatusLineStart.substr(0, statusRoom)));
}

// Every cell's character and attribute, the clock's excepted (it moves on by itself).
std::vector<std::pair<char32_t, int>> cellsWithoutClock(const VirtualScreen& screen) {
  std::vector<std::pair<char32_t, int>> cells;
  for (int y = 0; y < screen.rows(); ++y) {
    for (int x = 0; x < screen.columns(); ++x) {
      const bool clock = y == 0 && x >= screen.columns() - 9;
      const ScreenCell cell = screen.cell(x, y);
      cells.emplace_back(clock ? U' ' : cell.ch, clock ? 0 : pcAttribute(cell));
    }
  }
  return cells;
}

// Where two screens of 80 columns first differ, for failure messages.
std::string firstDifference(const std::vector<std::pair<char32_t, int>>& shown,
                            const std::vector<std::pair<char32_t, int>>& expected) {
  for (std::size_t i = 0; i < shown.size() && i < expected.size(); ++i) {
    if (shown[i] == expected[i]) continue;
    return "first difference at column " + std::to_string(i % 80) + ", row " +
           std::to_string(i / 80) + ": U+" + std::to_string(shown[i].first) + " in " +
           std::to_string(shown[i].second) + ", expected U+" + std::to_string(expected[i].first) +
           " in " + std::to_string(expected[i].second);
  }
  return "the sizes differ";
}

class QuorlaneSizesTest : public ::testing::Test {
 protected:
  QuorlaneSession& start(int columns, int rows) {
    writeFile(dir / "text.txt", "first line\r\nsecond line\r\n");
    PtyOptions terminal;
    terminal.columns = columns;
    terminal.rows = rows;
    session =
        std::make_unique<QuorlaneSession>(QuorlaneOptions{{"text.txt"}, dir.path(), terminal});
    EXPECT_TRUE(session->started());
    return *session;
  }

  // At 80x25 the whole screen shows, with the window over the whole desktop, where an x typed
  // now moves the cursor to `cursorAfterX` ("1:3"; none: nothing typed, a menu bar may still
  // be active); Alt-X then asks about the changed text.
  void expectWorkingAtHomeSize(const std::string& cursorAfterX) {
    QuorlaneSession& s = *session;
    if (s.screen().columns() != 80 || s.screen().rows() != 25) s.resize(80, 25);
    EXPECT_TRUE(s.waitFor([&] {
      const VirtualScreen& screen = s.screen();
      return showsFrameOfSize(s, {80, 25}) && screen.cell(0, 1).ch == U'\u2554' &&
             screen.cell(79, 23).ch == U'\u2518' && s.indicatorText() != "";
    })) << dump(s.screen());
    if (!cursorAfterX.empty()) {
      s.type("x");
      EXPECT_TRUE(s.waitFor([&] { return s.indicatorText() == cursorAfterX; })) << dump(s.screen());
    }
    EXPECT_TRUE(leavesAnswering(s, "Alt-n"));
    EXPECT_EQ(s.readFile("text.txt"), "first line\r\nsecond line\r\n");
  }

  ScratchDirectory dir;
  std::unique_ptr<QuorlaneSession> session;
};

// Sizes from one cell to more than the largest screen in either direction.
const std::vector<Point> kSizes = {
    {1, 1},
    {1, 25},
    {80, 1},
    {2, 2},
    {1, 100},
    {300, 1},
    {3, 3},
    {10, 4},
    {40, 12},
    {79, 24},
    {300, 100},
    {kMaxScreenWidth + 52, 30},
    {90, kMaxScreenHeight + 76},
};

class QuorlaneStartSizeTest : public QuorlaneSizesTest,
                              public ::testing::WithParamInterface<Point> {};

TEST_P(QuorlaneStartSizeTest, StartsAtTheSizeAndWorksAtTheUsualOneAfter) {
  const Point size = GetParam();
  QuorlaneSession& s = start(size.x, size.y);
  EXPECT_TRUE(s.waitFor(
      [&] {
        // The top-left cell is the menu bar's, in its colour, however small the screen.
        return showsFrameOfSize(s, size) && pcAttribute(s.screen().cell(0, 0)) == 0x70;
      },
      kStartWaitMs))
      << dump(s.screen());
  s.type("x");
  expectWorkingAtHomeSize("1:3");
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuorlaneStartSizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& testInfo) {
                           return std::to_string(testInfo.param.x) + "x" +
                                  std::to_string(testInfo.param.y);
                         });

// What the user is doing while the terminal changes size: the keys that get there, a text that
// shows then, and the keys that leave it.
struct Activity {
  const char* name;
  std::string enter;  // bytes sent
  const char* shows;
  std::string leave;
};

void PrintTo(const Activity& activity, std::ostream* out) {
  *out << activity.name;
}

constexpr Point kTitleCell{30, 1};

std::vector<Activity> activities() {
  return {
      {"Editing", "", "second line", ""},
      {"Menu", xtermKey("Alt-f"), "Change dir...", xtermKey("Esc")},
      {"Dialog", xtermKey("F7"), " Поиск... ", xtermKey("Esc")},
      {"SaveQuestion", xtermKey("Alt-F4"), "Сохpанить?", xtermKey("Esc")},
      // Pressed on the title and held: the frame is drawn in single lines. (Moved, a window
      // over the whole desktop would hang over its edge, and be brought back inside by the
      // first resize.)
      {"Drag", mousePress(kTitleCell) + mouseDrag(kTitleCell), "\u250C\u2500[\u25A0]",
       mouseRelease(kTitleCell)},
  };
}

class QuorlaneResizeTest : public QuorlaneSizesTest,
                           public ::testing::WithParamInterface<Activity> {
 protected:
  // Starts at 80x25 with a changed text and the activity under way; the screen then.
  std::vector<std::pair<char32_t, int>> startActivity() {
    QuorlaneSession& s = start(80, 25);
    EXPECT_TRUE(s.waitReady()) << dump(s.screen());
    s.type("new ");
    EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "new first line"; })) << dump(s.screen());
    s.send(GetParam().enter);
    EXPECT_TRUE(s.waitForText(GetParam().shows)) << dump(s.screen());
    // A frame may arrive in several reads: once the clock has moved on, the one that showed the
    // activity has come whole.
    const std::string clock = s.row(0).substr(s.row(0).size() - 8);
    EXPECT_TRUE(s.waitFor([&] { return s.row(0).substr(s.row(0).size() - 8) != clock; }))
        << dump(s.screen());
    return cellsWithoutClock(s.screen());
  }

  // Back at 80x25, the screen is what it was, and the activity ends as it would have.
  void expectAsBefore(const std::vector<std::pair<char32_t, int>>& before) {
    QuorlaneSession& s = *session;
    s.resize(80, 25);
    EXPECT_TRUE(s.waitFor([&] { return cellsWithoutClock(s.screen()) == before; }))
        << GetParam().name << dump(s.screen())
        << firstDifference(cellsWithoutClock(s.screen()), before);
    s.send(GetParam().leave);
    if (std::string(GetParam().name) != "Editing") {
      EXPECT_TRUE(s.waitForNoText(GetParam().shows)) << dump(s.screen());
    }
    // Esc leaves the menu's box, not its bar: nothing is typed then.
    expectWorkingAtHomeSize(std::string(GetParam().name) == "Menu" ? "" : "1:6");
  }
};

TEST_P(QuorlaneResizeTest, ThroughEverySizeAndBackShowsTheSameScreen) {
  const std::vector<std::pair<char32_t, int>> before = startActivity();
  QuorlaneSession& s = *session;
  for (const Point size : kSizes) {
    s.resize(size.x, size.y);
    // Drawn at that size before the next.
    EXPECT_TRUE(s.waitFor([&] { return showsFrameOfSize(s, size); }))
        << size.x << "x" << size.y << dump(s.screen());
  }
  expectAsBefore(before);
}

// Hundreds of size changes as fast as the terminal can make them, each a SIGWINCH.
TEST_P(QuorlaneResizeTest, AStormOfSizeChangesAndBackShowsTheSameScreen) {
  const std::vector<std::pair<char32_t, int>> before = startActivity();
  QuorlaneSession& s = *session;
  std::mt19937 random(7);
  for (int i = 0; i < 400; ++i) {
    const int columns = 1 + static_cast<int>(random() % (i % 4 == 0 ? 6 : 300));
    const int rows = 1 + static_cast<int>(random() % 100);
    s.resize(columns, rows);
    if (i % 50 == 0) s.pty().pump(0);
  }
  expectAsBefore(before);
}

INSTANTIATE_TEST_SUITE_P(Activities, QuorlaneResizeTest, ::testing::ValuesIn(activities()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace quorlane::testing
