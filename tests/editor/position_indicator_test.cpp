// The position indicator in a window's bottom line: where its colon stands, the modified mark,
// the line it draws while the window is dragged, and that it repaints only on a change.
#include "editor/position_indicator.h"

#include <gtest/gtest.h>

#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {
namespace {

// The blue window's active frame and icon colours on the colour display.
const ColourKey kColours{{'f', 0x1F}, {'i', 0x1A}};

class PositionIndicatorTest : public FrameworkFixture {
 protected:
  PositionIndicatorTest() {
    // A window on screen rows 3 to 12; its bottom line is screen row 12.
    window = new Window({0, 2, 40, 12}, "", 0);
    indicator = new PositionIndicator({2, 9, 16, 10});
    window->insert(indicator);
    app.desktop->insert(window);
    app.flushScreen();
  }
  ::testing::AssertionResult shows(std::string_view row, std::string_view colours) {
    app.flushScreen();
    return screenShows(terminal.shown(), 2, 12, {{row, colours}}, kColours);
  }

  Window* window;
  PositionIndicator* indicator;
};

TEST_F(PositionIndicatorTest, TheColonStandsInTheEighthCell) {
  struct Case {
    Point where;
    std::string_view row;
  };
  for (const Case& c : {Case{{0, 0}, "═════ 1:1 ════"}, Case{{44, 119}, "═══ 120:45 ═══"},
                        Case{{9999, 8}, "═════ 9:10000 "}, Case{{3, 65520}, "═ 65521:4 ════"}}) {
    indicator->setPosition(c.where, false);
    EXPECT_TRUE(shows(c.row, "ffffffffffffff")) << c.where.x << "," << c.where.y;
  }
}

TEST_F(PositionIndicatorTest, TheModifiedMarkTakesTheFirstCell) {
  indicator->setPosition({0, 0}, true);
  EXPECT_TRUE(shows("☼════ 1:1 ════", "ffffffffffffff"));
  indicator->setPosition({0, 0}, false);
  EXPECT_TRUE(shows("═════ 1:1 ════", "ffffffffffffff"));
}

TEST_F(PositionIndicatorTest, WhileDraggedTheLineIsSingleInTheIconColour) {
  indicator->setPosition({4, 2}, true);
  window->setState(StateDragging, true);
  EXPECT_TRUE(shows("☼──── 3:5 ────", "iiiiiiiiiiiiii"));
  window->setState(StateDragging, false);
  EXPECT_TRUE(shows("☼════ 3:5 ════", "ffffffffffffff"));
}

TEST_F(PositionIndicatorTest, RepaintsOnlyWhenThePositionOrTheMarkChanged) {
  indicator->setPosition({1, 1}, false);
  app.flushScreen();
  // Paint over the indicator's cells behind its back: an unchanged position must leave them.
  terminal.screen().at(5, 12) = Cell{'x', 0x07};
  indicator->setPosition({1, 1}, false);
  app.flushScreen();
  EXPECT_EQ(terminal.shownCell(5, 12).ch, 'x');
  indicator->setPosition({1, 2}, false);
  EXPECT_TRUE(shows("═════ 3:2 ════", "ffffffffffffff"));
}

}  // namespace
}  // namespace quorlane::testing
