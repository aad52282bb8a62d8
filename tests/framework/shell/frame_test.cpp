// The window frame as drawn: line style, title, icons, number and colours in each state.
#include "framework/shell/frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/framework/framework_fixture.h"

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

struct FrameCase {
  Look look;
  std::string top;       // the top line, CP866
  std::string bottom;    // the bottom line
  std::uint8_t line;     // attribute of the border
  std::uint8_t title;    // attribute of the title
  std::uint8_t bracket;  // attribute of the icons' brackets; 0: no icons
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
  EXPECT_EQ(text(10, 5, 20), c.top);
  EXPECT_EQ(text(10, 10, 20), c.bottom);
  for (int y = 6; y < 10; ++y) {
    EXPECT_EQ(cell(10, y).ch, c.bottom.front() == '\xC8' ? 0xBA : 0xB3) << y;
    EXPECT_EQ(cell(10, y).attr, c.line);
    EXPECT_EQ(cell(29, y).attr, c.line);
  }
  EXPECT_EQ(cell(10, 5).attr, c.line);
  EXPECT_EQ(cell(18, 5).attr, c.title);  // the space before the title
  EXPECT_EQ(cell(19, 5).attr, c.title);
  EXPECT_EQ(cell(20, 5).attr, c.title);
  if (c.bracket != 0) {
    EXPECT_EQ(attrs(12, 5, 3), (std::vector<std::uint8_t>{c.bracket, kIcon, c.bracket}));
    EXPECT_EQ(attrs(25, 5, 3), (std::vector<std::uint8_t>{c.bracket, kIcon, c.bracket}));
    EXPECT_EQ(attrs(28, 10, 2), (std::vector<std::uint8_t>{kIcon, kIcon}));
  }
}

// Top line: corner, close icon at 2-4, title " Ab " centred ((20-2)/2 = 9), number at W-7,
// zoom icon at W-5..W-3, corner. The number shows in every state; the icons and the resize
// corner while the window is active, dragged or not (a dragged window is the active one).
INSTANTIATE_TEST_SUITE_P(
    States, FrameLookTest,
    ::testing::Values(
        FrameCase{
            Look::Active, "\xC9\xCD[\xFE]\xCD\xCD\xCD Ab \xCD\x33\xCD[\x18]\xCD\xBB",
            "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xC4\xD9",
            kActive, kActive, kActive},
        FrameCase{
            Look::Inactive, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4 Ab \xC4\x33\xC4\xC4\xC4\xC4\xC4\xBF",
            "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
            kPassive, kPassive, 0},
        FrameCase{
            Look::Dragging, "\xDA\xC4[\xFE]\xC4\xC4\xC4 Ab \xC4\x33\xC4[\x18]\xC4\xBF",
            "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
            kIcon, kIcon, kIcon}),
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
    const int length = static_cast<int>(c.shown.size());
    EXPECT_EQ(text(c.start, 1, length), c.shown) << c.title;
    EXPECT_EQ(cell(c.start - 1, 1).ch, ' ') << c.title;
    EXPECT_EQ(cell(c.start + length, 1).ch, ' ') << c.title;
    EXPECT_EQ(cell(c.start + length + 1, 1).ch, 0xC4) << c.title;
    app.desktop->destroy(w);
    app.desktop->destroy(other);
  }
}

TEST_F(FrameTest, IconsOfTheActiveWindowStayOverALongTitle) {
  open({0, 0, 30, 8}, std::string(40, 'x'));
  EXPECT_EQ(text(2, 1, 26), "[\xFE]" + std::string(20, 'x') + "[\x18]");
}

TEST_F(FrameTest, ZoomedWindowShowsTheRestoreIconAndNoNumberWhenZero) {
  Window* w = open({10, 4, 30, 10}, "", 0);
  w->zoom();
  app.flushScreen();
  // The desktop is 80x23; the zoom icon sits at columns 75-77 of the top line (screen row 1).
  EXPECT_EQ(text(75, 1, 3), "[\x12]");
  EXPECT_EQ(row(1).find_first_of("0123456789"), std::string::npos);
  // An empty title leaves the line unbroken.
  EXPECT_EQ(text(5, 1, 70), std::string(70, '\xCD'));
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
