// Scroll bars on the headless terminal: clamping of their parameters, the broadcast of a changed
// value, the look (cells and attributes), mouse presses and drags, and the auto-repeat of a held
// button under the test clock.
#include "framework/controls/scroll_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/group.h"
#include "framework/program/application.h"
#include "framework/windows/desktop.h"
#include "framework/windows/standard_palettes.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/menu_test_views.h"

namespace quorlane::testing {
namespace {

// A window-coloured group that records the broadcasts of its scroll bars.
class BarOwner : public Group {
 public:
  struct Change {
    ScrollBar* bar;      // the info of the broadcast
    int value;           // the bar's value then
    std::uint64_t atMs;  // the clock then
  };

  BarOwner(const Rect& bounds, const Terminal& clock) : Group(bounds), clock_(clock) {
    eventMask |= EvBroadcast;
  }

  Palette getPalette() const override { return windowPalette(WindowColors::Blue); }
  void handleEvent(Event& event) override {
    if (event.what == EvBroadcast && event.message.command == CmdScrollBarChanged) {
      auto* bar = static_cast<ScrollBar*>(event.message.info);
      changes.push_back({bar, bar->value, clock_.nowMs()});
    }
    if (event.what == EvBroadcast && event.message.command == CmdScrollBarClicked) ++clicks;
    Group::handleEvent(event);
  }

  std::vector<Change> changes;  // every CmdScrollBarChanged received
  int clicks = 0;               // CmdScrollBarClicked received

 private:
  const Terminal& clock_;
};

// A vertical bar of 12 cells at screen column 29, rows 1 to 12, and a horizontal bar of 20
// cells at screen row 15, columns 0 to 19, in a blue window's colours (0x31 for both parts).
class ScrollBarTest : public ::testing::Test, public FreshCommands, public FrameworkHarness {
 protected:
  static constexpr int kColumn = 29;  // the vertical bar's screen column
  static constexpr int kTop = 1;      // its first screen row

  ScrollBarTest() {
    owner = new BarOwner({0, 0, 30, 15}, terminal);
    vertical = new ScrollBar({29, 0, 30, 12});
    horizontal = new ScrollBar({0, 14, 20, 15});
    owner->insert(vertical);
    owner->insert(horizontal);
    app.desktop->insert(owner);
    app.flushScreen();
  }

  // The characters of the vertical bar, top to bottom.
  std::string column() const {
    std::string out;
    for (int y = kTop; y < kTop + 12; ++y) out += static_cast<char>(cell(kColumn, y).ch);
    return out;
  }
  // A bar of `n` cells with the thumb at `thumb`, as characters.
  static std::string expectedBar(int n, int thumb, char back, char forward) {
    std::string out(static_cast<std::size_t>(n), '\xB1');
    out.front() = back;
    out.back() = forward;
    out[static_cast<std::size_t>(thumb)] = '\xFE';
    return out;
  }
  void hold(int x, int y, std::uint64_t forMs) {
    terminal.pushMouse(InputKind::MousePress, x, y, kButtonLeft);
    InputEvent release;
    release.kind = InputKind::MouseRelease;
    release.x = static_cast<std::int16_t>(x);
    release.y = static_cast<std::int16_t>(y);
    app.schedule(terminal.nowMs() + forMs, release);
    drain();
  }

  BarOwner* owner = nullptr;
  ScrollBar* vertical = nullptr;
  ScrollBar* horizontal = nullptr;
};

TEST_F(ScrollBarTest, ParametersAreClampedMaximumFirst) {
  struct Case {
    const char* name;
    int value, min, max;
    int expectedValue, expectedMax;
  };
  const Case cases[] = {
      {"inside the range", 5, 0, 10, 5, 10},
      {"above the maximum", 15, 0, 10, 10, 10},
      {"below the minimum", -3, 0, 10, 0, 10},
      {"a maximum below the minimum becomes the minimum", 5, 0, -4, 0, 0},
      {"a range that does not start at 0", 1, 3, 20, 3, 20},
  };
  for (const Case& c : cases) {
    vertical->setParams(0, 0, 0, 1, 1);
    owner->changes.clear();
    vertical->setParams(c.value, c.min, c.max, 4, 1);
    EXPECT_EQ(vertical->value, c.expectedValue) << c.name;
    EXPECT_EQ(vertical->maxVal, c.expectedMax) << c.name;
    EXPECT_EQ(vertical->minVal, c.min) << c.name;
    // The owner hears of the change exactly when the value moved, with the bar as info.
    if (c.expectedValue == 0) {
      EXPECT_TRUE(owner->changes.empty()) << c.name;
    } else {
      ASSERT_EQ(owner->changes.size(), 1u) << c.name;
      EXPECT_EQ(owner->changes[0].bar, vertical) << c.name;
      EXPECT_EQ(owner->changes[0].value, c.expectedValue) << c.name;
    }
  }
}

TEST_F(ScrollBarTest, ThumbStandsAtThePlaceOfTheValue) {
  struct Case {
    int value, min, max;
    int thumb;  // cell along the vertical bar
  };
  // 12 cells: the thumb runs over cells 1 to 10.
  for (const Case& c : {Case{0, 0, 100, 1}, Case{100, 0, 100, 10}, Case{50, 0, 100, 6},
                        Case{0, 0, 0, 1}, Case{20, 10, 30, 6}}) {
    vertical->setParams(c.value, c.min, c.max, 1, 1);
    app.flushScreen();
    EXPECT_EQ(column(), expectedBar(12, c.thumb, '\x1E', '\x1F')) << c.value << " of " << c.max;
  }
  for (int y = kTop; y < kTop + 12; ++y) EXPECT_EQ(cell(kColumn, y).attr, 0x31) << y;
  // A new range alone moves the thumb, without a broadcast.
  vertical->setParams(50, 0, 100, 1, 1);
  owner->changes.clear();
  vertical->setRange(0, 50);
  app.flushScreen();
  EXPECT_EQ(column(), expectedBar(12, 10, '\x1E', '\x1F'));
  EXPECT_TRUE(owner->changes.empty());

  horizontal->setParams(10, 0, 10, 1, 1);
  app.flushScreen();
  EXPECT_EQ(text(0, 15, 20), expectedBar(20, 18, '\x11', '\x10'));
  EXPECT_EQ(attrs(0, 15, 20), std::vector<std::uint8_t>(20, 0x31));
}

TEST_F(ScrollBarTest, PressesAndDrags) {
  struct Case {
    const char* name;
    std::vector<Point> path;  // press at the first point, moves to the others, release at the last
    int expected;
  };
  // Value 50 of 0 to 100: the thumb on row 7. Page step 10, arrow step 1.
  const Case cases[] = {
      {"the back arrow", {{kColumn, 1}}, 49},
      {"the forward arrow", {{kColumn, 12}}, 51},
      {"the page area before the thumb", {{kColumn, 3}}, 40},
      {"the page area after the thumb", {{kColumn, 10}}, 60},
      {"the thumb dragged to the last cell", {{kColumn, 7}, {kColumn, 9}, {kColumn, 11}}, 100},
      {"the thumb dragged to the first cell", {{kColumn, 7}, {kColumn, 2}}, 0},
      {"the thumb dragged past the end, off to the side", {{kColumn, 7}, {kColumn + 5, 20}}, 100},
      {"the thumb dragged to the fourth cell", {{kColumn, 7}, {kColumn, 5}}, 33},
  };
  for (const Case& c : cases) {
    vertical->setParams(50, 0, 100, 10, 1);
    owner->changes.clear();
    owner->clicks = 0;
    drag(c.path.front(), {c.path.begin() + 1, c.path.end()});
    EXPECT_EQ(vertical->value, c.expected) << c.name;
    EXPECT_EQ(owner->clicks, 1) << c.name;
    ASSERT_FALSE(owner->changes.empty()) << c.name;
    EXPECT_EQ(owner->changes.back().value, c.expected) << c.name;
  }
}

TEST_F(ScrollBarTest, TheWheelMovesTheBarByThreeArrowStepsAndSelectsNothing) {
  struct Case {
    const char* name;
    ScrollBar* bar;
    Point at;       // where the wheel turns
    int direction;  // -1 up, +1 down
    int start;
    int expected;
  };
  // Arrow step 2: three steps are 6. Up is back (left on a horizontal bar).
  const Case cases[] = {
      {"down over the vertical bar", vertical, {kColumn, 5}, 1, 50, 56},
      {"up over the vertical bar", vertical, {kColumn, 1}, -1, 50, 44},
      {"up at the start", vertical, {kColumn, 5}, -1, 4, 0},
      {"down at the end", vertical, {kColumn, 5}, 1, 97, 100},
      {"down over the horizontal bar", horizontal, {8, 15}, 1, 50, 56},
  };
  for (const Case& c : cases) {
    ScrollBar* bar = c.bar;
    bar->setParams(c.start, 0, 100, 10, 2);
    owner->changes.clear();
    owner->clicks = 0;
    terminal.pushWheel(c.at.x, c.at.y, c.direction);
    drain();
    EXPECT_EQ(bar->value, c.expected) << c.name;
    ASSERT_EQ(owner->changes.size(), 1u) << c.name;
    EXPECT_EQ(owner->changes.back().bar, bar) << c.name;
    EXPECT_EQ(owner->clicks, 0) << c.name;  // the wheel is no click: no list takes the focus
  }
}

TEST_F(ScrollBarTest, HeldArrowRepeatsAtASteadyRate) {
  vertical->setParams(0, 0, 100, 10, 2);
  const std::uint64_t start = terminal.nowMs();
  hold(kColumn, 12, 1000);
  const auto& changes = owner->changes;
  // One step at the press, the next after the repeat delay, then one each interval.
  ASSERT_GE(changes.size(), 3u);
  EXPECT_EQ(changes[0].atMs, start);
  EXPECT_EQ(changes[1].atMs - changes[0].atMs, kAutoRepeatDelayMs);
  for (std::size_t i = 2; i < changes.size(); ++i)
    EXPECT_EQ(changes[i].atMs - changes[i - 1].atMs, kAutoRepeatIntervalMs) << "step " << i;
  const std::size_t expectedSteps = 2 + (1000 - kAutoRepeatDelayMs) / kAutoRepeatIntervalMs;
  EXPECT_GE(changes.size(), expectedSteps - 1);
  EXPECT_LE(changes.size(), expectedSteps);
  EXPECT_EQ(vertical->value, 2 * static_cast<int>(changes.size()));
  EXPECT_LT(changes.back().atMs, start + 1000 + 1);
  // Nothing more once the button is up.
  const std::size_t steps = changes.size();
  hold(0, 24, 300);
  EXPECT_EQ(changes.size(), steps);
}

TEST_F(ScrollBarTest, HeldRepeatStopsAtTheEndAndAtThePointer) {
  // The arrow stops at the maximum: no change, no broadcast.
  vertical->setParams(97, 0, 100, 10, 2);
  owner->changes.clear();
  hold(kColumn, 12, 1000);
  EXPECT_EQ(vertical->value, 100);
  EXPECT_EQ(owner->changes.size(), 2u);
  // A page press steps until the thumb reaches the pointer (cell 6 holds values 50 and on).
  vertical->setParams(0, 0, 100, 10, 1);
  owner->changes.clear();
  hold(kColumn, kTop + 6, 2000);
  EXPECT_EQ(vertical->value, 50);
  EXPECT_EQ(owner->changes.size(), 5u);
}

}  // namespace
}  // namespace quorlane::testing
