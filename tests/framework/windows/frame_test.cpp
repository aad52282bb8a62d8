// The window frame as drawn: line style, title, icons, number and colours in each state.
#include "framework/windows/frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {
namespace {

// Attributes of a blue window on the colour display.
constexpr std::uint8_t kPassive = 0x17;
constexpr std::uint8_t kActive = 0x1F;
constexpr std::uint8_t kIcon = 0x1A;
constexpr std::uint8_t kDesktopAttr = 0x71;

class FrameTest : public FrameworkFixture {
 protected:
  Window* open(const Rect& r, std::string_view title, int number = 0) {
    auto* w = new Window(r, title, number);
    app.desktop->insert(w);
    app.flushScreen();
    return w;
  }
};

enum class Look { Active, Inactive, Dragging };

// The frame's rows: the top line, each row between (only its border lines are drawn by the
// frame), and the bottom line. Colour letters: L the border, T the title, B the icons'
// brackets, I the icons and the resize corner.
struct FrameCase {
  Look look;
  GoldenRow top;
  GoldenRow side;
  GoldenRow bottom;
  ColourKey key;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FrameCase& c, std::ostream* out) {
  *out << "look " << static_cast<int>(c.look);
}

class FrameLookTest : public FrameTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameLookTest, LinesIconsAndColours) {
  const FrameCase& c = GetParam();
  // A window at (10,4)-(30,10) on the desktop (screen rows 5 to 10): 20 columns, 6 rows.
  Window* w = open({10, 4, 30, 10}, "Ab", 3);
  if (c.look == Look::Inactive) open({50, 4, 70, 10}, "Other");
  if (c.look == Look::Dragging) {
    w->setState(StateDragging, true);
    app.flushScreen();
  }
  EXPECT_TRUE(screenShows(terminal.shown(), 10, 5,
                          {c.top, c.side, c.side, c.side, c.side, c.bottom}, c.key));
}

// Top line: corner, close icon at 2-4, title " Ab " centred ((20-2)/2 = 9), number at W-7,
// zoom icon at W-5..W-3, corner. The number shows in every state; the icons and the resize
// corner while the window is active, dragged or not (a dragged window is the active one).
INSTANTIATE_TEST_SUITE_P(
    States, FrameLookTest,
    ::testing::Values(FrameCase{Look::Active,
                                {"╔═[■]═══ Ab ═3═[↑]═╗", "L BIB   TTT    BIB L"},
                                {"║                  ║", "L                  L"},
                                {"╚═════════════════─┘", "                  II"},
                                {{'L', kActive}, {'T', kActive}, {'B', kActive}, {'I', kIcon}}},
                      FrameCase{Look::Inactive,
                                {"┌─────── Ab ─3─────┐", "L       TTT         "},
                                {"│                  │", "L                  L"},
                                {"└──────────────────┘", ""},
                                {{'L', kPassive}, {'T', kPassive}}},
                      FrameCase{Look::Dragging,
                                {"┌─[■]─── Ab ─3─[↑]─┐", "L BIB   TTT    BIB L"},
                                {"│                  │", "L                  L"},
                                {"└──────────────────┘", "                  II"},
                                {{'L', kIcon}, {'T', kIcon}, {'B', kIcon}, {'I', kIcon}}}),
    [](const ::testing::TestParamInfo<FrameCase>& param) {
      switch (param.param.look) {
        case Look::Active:
          return std::string("Active");
        case Look::Inactive:
          return std::string("Inactive");
        case Look::Dragging:
          break;
      }
      return std::string("Dragging");
    });

TEST_F(FrameTest, TitleIsCutToTheWidthLessTenAndCentred) {
  struct Case {
    int width;
    std::string title;
    std::string shown;  // the title line between the corners' neighbourhood, as drawn
    int start;          // the column of the title's first character, in the window
  };
  const Case cases[] = {
      {30, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST", 5},  // 30 - 10 = 20 shown
      {30, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", 5},        // exactly the room
      {16, "ABCDEFGHIJ", "ABCDEF", 5},                                // the smallest window
      {40, "Short", "Short", 17},
  };
  // Another window in front keeps the tested one inactive, so no icon covers the spaces.
  for (const Case& c : cases) {
    Window* w = open({0, 0, c.width, 8}, c.title);
    Window* other = open({60, 15, 80, 23}, "");
    // The title between a space on each side, then the line goes on.
    EXPECT_TRUE(screenShows(terminal.shown(), c.start - 1, 1, {{" " + c.shown + " ─"}})) << c.title;
    app.desktop->destroy(w);
    app.desktop->destroy(other);
  }
}

TEST_F(FrameTest, IconsOfTheActiveWindowStayOverALongTitle) {
  open({0, 0, 30, 8}, std::string(40, 'x'));
  EXPECT_TRUE(screenShows(terminal.shown(), 2, 1, {{"[■]xxxxxxxxxxxxxxxxxxxx[↑]"}}));
}

TEST_F(FrameTest, ZoomedWindowShowsTheRestoreIconAndNoNumberWhenZero) {
  Window* w = open({10, 4, 30, 10}, "", 0);
  w->zoom();
  app.flushScreen();
  // The desktop is 80x23; the zoom icon sits at columns 75-77 of the top line (screen row 1).
  EXPECT_TRUE(screenShows(terminal.shown(), 75, 1, {{"[↕]"}}));
  EXPECT_EQ(row(1).find_first_of("0123456789"), std::string::npos);
  // An empty title leaves the line unbroken.
  EXPECT_TRUE(
      screenShows(terminal.shown(), 5, 1,
                  {{"══════════════════════════════════════════════════════════════════════"}}));
}

TEST_F(FrameTest, ShadowDarkensTheCellsBelowAndRight) {
  Window* w = open({10, 4, 30, 10}, "Ab");
  // Right strip: two columns from the second row to the last; bottom strip shifted by two.
  EXPECT_EQ(cell(30, 5).attr, kDesktopAttr);
  EXPECT_EQ(cell(30, 6).attr, kShadowAttribute);
  EXPECT_EQ(cell(31, 10).attr, kShadowAttribute);
  EXPECT_EQ(cell(32, 6).attr, kDesktopAttr);
  EXPECT_EQ(cell(11, 11).attr, kDesktopAttr);
  EXPECT_EQ(cell(12, 11).attr, kShadowAttribute);
  EXPECT_EQ(cell(31, 11).attr, kShadowAttribute);
  EXPECT_EQ(cell(12, 11).ch, kDesktopPattern);  // the character under the shadow stays
  // Moved away, the window takes its shadow along: the old shadow cells are plain again.
  w->moveTo(40, 4);
  app.flushScreen();
  EXPECT_EQ(cell(31, 10).attr, kDesktopAttr);
  EXPECT_EQ(cell(12, 11).attr, kDesktopAttr);
  EXPECT_EQ(cell(60, 6).attr, kShadowAttribute);
}

TEST_F(FrameTest, AWindowInTheShadowIsRedrawnWhenTheShadowLeaves) {
  open({30, 5, 50, 12}, "");
  Window* front = open({10, 4, 30, 10}, "");
  // The front window's shadow falls on the left frame line of the one behind.
  EXPECT_EQ(cell(30, 7), (Cell{0xB3, kShadowAttribute}));
  front->moveTo(0, 4);
  app.flushScreen();
  EXPECT_EQ(cell(30, 7), (Cell{0xB3, kPassive}));
}

}  // namespace
}  // namespace quorlane::testing
