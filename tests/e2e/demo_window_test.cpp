// The demo's windows on the emulator: opened by key, menu and status line; moved by a mouse drag
// on the title bar; zoomed and restored; closed; tiled and cascaded; brought to the front.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/demo_session.h"

namespace quorlane::testing {
namespace {

// The screen bounds of the first and second windows opened.
const Rect kFirst = desktopToScreen(demoWindowBounds(0));
const Rect kSecond = desktopToScreen(demoWindowBounds(1));
// The whole desktop on the screen.
const Rect kDesktop{0, 1, 80, 24};

// The title centred in the top line with a space on either side, and the number left of the
// zoom icon.
bool showsTitle(const VirtualScreen& screen, Rect bounds, const std::u32string& title,
                char32_t number) {
  const int width = bounds.width();
  const int length = static_cast<int>(title.size());
  const int start = bounds.a.x + (width - length) / 2 - 1;
  return textAt(screen, start, bounds.a.y, length + 2) == U" " + title + U" " &&
         textAt(screen, bounds.b.x - 7, bounds.a.y, 1) == std::u32string(1, number);
}

bool showsActive(const VirtualScreen& screen, Rect bounds) {
  return showsFrame(screen, bounds, FrameLine::Double, kActiveFrameAttr);
}

// A left click (press and release) at a cell.
std::string click(Point at) {
  return mousePress(at) + mouseRelease(at);
}

struct OpenWay {
  const char* name;
  std::vector<std::string> steps;  // sent one after the other, each once the screen settled
};

void PrintTo(const OpenWay& way, std::ostream* out) {
  *out << way.name;
}

class DemoOpenTest : public ::testing::TestWithParam<OpenWay> {};

TEST_P(DemoOpenTest, OpensTheFirstWindowAtItsPlace) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  for (const std::string& step : GetParam().steps) {
    demo.pty().send(step);
    demo.pty().pump(30);
  }
  // The menu, if it was used, is gone: the desktop shows left of the window and on row 1.
  EXPECT_TRUE(demo.pty().waitFor([&] {
    return showsActive(demo.screen(), kFirst) &&
           showsTitle(demo.screen(), kFirst, U"Window 1", U'1') &&
           showsDesktop(demo.screen(), {0, 1, 80, 2}) &&
           showsDesktop(demo.screen(), {0, 1, 2, 24}) &&
           showsDesktop(demo.screen(), {46, 1, 80, 24}) &&
           showsDesktop(demo.screen(), {0, 16, 80, 24});
  })) << dump(demo.screen());
  // Close and zoom icons in the icon colour, between brackets in the frame's.
  EXPECT_EQ(textAt(demo.screen(), kFirst.a.x + 2, kFirst.a.y, 3), U"[\u25A0]");
  EXPECT_EQ(textAt(demo.screen(), kFirst.b.x - 5, kFirst.a.y, 3), U"[\u2191]");
  EXPECT_EQ(attributesAt(demo.screen(), kFirst.a.x + 2, kFirst.a.y, 3),
            (std::vector<int>{kActiveFrameAttr, kDraggedFrameAttr, kActiveFrameAttr}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoOpenTest,
    ::testing::Values(OpenWay{"F3", {std::string(kSendF3)}},
                      OpenWay{
                          "F9EnterEnter",
                          {std::string(kSendF9), std::string(kSendEnter), std::string(kSendEnter)}},
                      OpenWay{"AltWEnter", {std::string(kSendAltW), std::string(kSendEnter)}},
                      OpenWay{"AltWHotLetter", {std::string(kSendAltW), "n"}},
                      OpenWay{"StatusLineClick", {click({14, 24})}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DemoWindowTest, NewWindowIsNumberedInFrontAndTheOtherTurnsInactive) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.openWindow(0));
  // The first one's top line and left side still show where the second does not cover them,
  // single-lined, without icons.
  EXPECT_TRUE(demo.sendAndWait(kSendF3, [&] {
    return showsActive(demo.screen(), kSecond) &&
           showsTitle(demo.screen(), kSecond, U"Window 2", U'2') &&
           textAt(demo.screen(), kFirst.a.x, kFirst.a.y, 6) ==
               U"\u250C\u2500\u2500\u2500\u2500\u2500" &&
           attributesAt(demo.screen(), kFirst.a.x, kFirst.a.y, 6) ==
               std::vector<int>(6, kInactiveFrameAttr) &&
           textAt(demo.screen(), kFirst.a.x, kFirst.a.y + 5, 1) == U"\u2502";
  })) << dump(demo.screen());
}

struct DragCase {
  const char* name;
  std::vector<Point> path;  // moves of the pointer from where it took the title bar
  Point moved;              // how far the window ends up
  Rect uncovered;           // a part of the old place that must show the desktop again
};

void PrintTo(const DragCase& c, std::ostream* out) {
  *out << c.name;
}

class DemoDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DemoDragTest, TitleBarDragMovesTheWindow) {
  const DragCase& c = GetParam();
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.openWindow(0));
  const Point grip{kFirst.a.x + 10, kFirst.a.y};
  Rect target = kFirst;
  target.move(c.moved.x, c.moved.y);
  std::string reports = mousePress(grip);
  for (const Point step : c.path) reports += mouseDrag(grip + step);
  demo.pty().send(reports);
  // While the button is held the frame shows the dragging look at the new place: single lines
  // in the dragging colour, the close and zoom icons and the resize corner still there.
  EXPECT_TRUE(demo.pty().waitFor([&] {
    return showsFrame(demo.screen(), target, FrameLine::Single, kDraggedFrameAttr) &&
           textAt(demo.screen(), target.a.x + 2, target.a.y, 3) == U"[\u25A0]" &&
           textAt(demo.screen(), target.b.x - 5, target.a.y, 3) == U"[\u2191]" &&
           textAt(demo.screen(), target.b.x - 2, target.b.y - 1, 2) == U"\u2500\u2518" &&
           attributesAt(demo.screen(), target.b.x - 2, target.b.y - 1, 2) ==
               std::vector<int>(2, kDraggedFrameAttr);
  })) << dump(demo.screen());
  demo.pty().send(mouseRelease(grip + c.path.back()));
  EXPECT_TRUE(demo.pty().waitFor([&] {
    return showsActive(demo.screen(), target) && showsDesktop(demo.screen(), c.uncovered) &&
           showsTitle(demo.screen(), target, U"Window 1", U'1');
  })) << dump(demo.screen());
  EXPECT_EQ(demo.screen().rowText(0), kDemoMenuBarText);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DemoDragTest,
    ::testing::Values(DragCase{"RightAndDown", {{1, 0}, {6, 2}, {20, 5}}, {20, 5}, {2, 2, 22, 7}},
                      // The pointer goes up onto the menu bar, but the top edge stops at the
                      // desktop's first row: the menu bar stays whole.
                      DragCase{"UpOntoTheMenuBar", {{3, -1}, {3, -2}}, {3, -1}, {2, 2, 5, 14}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A way to give a command to the window with the given screen bounds.
struct WindowWay {
  const char* name;
  std::function<std::string(Rect)> bytes;
};

void PrintTo(const WindowWay& way, std::ostream* out) {
  *out << way.name;
}

class DemoZoomTest : public ::testing::TestWithParam<WindowWay> {};

TEST_P(DemoZoomTest, ZoomsToTheWholeDesktopAndBack) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.openWindow(0));
  ASSERT_TRUE(demo.sendAndWait(GetParam().bytes(kFirst), [&] {
    return showsActive(demo.screen(), kDesktop) &&
           textAt(demo.screen(), kDesktop.b.x - 5, kDesktop.a.y, 3) == U"[\u2195]";
  })) << dump(demo.screen());
  EXPECT_TRUE(showsTitle(demo.screen(), kDesktop, U"Window 1", U'1'));
  EXPECT_TRUE(demo.sendAndWait(GetParam().bytes(kDesktop), [&] {
    return showsActive(demo.screen(), kFirst) &&
           textAt(demo.screen(), kFirst.b.x - 5, kFirst.a.y, 3) == U"[\u2191]" &&
           showsDesktop(demo.screen(), {46, 1, 80, 24}) &&
           showsDesktop(demo.screen(), {0, 16, 80, 24});
  })) << dump(demo.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoZoomTest,
    ::testing::Values(WindowWay{"F5", [](Rect) { return std::string(kSendF5); }},
                      WindowWay{"Menu", [](Rect) { return std::string(kSendAltW) + "z"; }},
                      WindowWay{"ZoomIcon",
                                [](Rect r) {
                                  return click({r.b.x - 4, r.a.y});
                                }},
                      WindowWay{"TitleDoubleClick",
                                [](Rect r) {
                                  return click({r.a.x + 8, r.a.y}) + click({r.a.x + 8, r.a.y});
                                }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class DemoCloseTest : public ::testing::TestWithParam<WindowWay> {};

TEST_P(DemoCloseTest, ClosesTheFrontWindowAndTheOtherBecomesActive) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.openWindow(0));
  ASSERT_TRUE(demo.openWindow(1));
  // What the second window and its shadow covered, and the first does not.
  ASSERT_TRUE(demo.sendAndWait(GetParam().bytes(kSecond), [&] {
    return showsActive(demo.screen(), kFirst) && showsDesktop(demo.screen(), {44, 3, 48, 16}) &&
           showsDesktop(demo.screen(), {0, 15, 80, 24});
  })) << dump(demo.screen());
  EXPECT_TRUE(demo.sendAndWait(GetParam().bytes(kFirst), [&] {
    return showsDesktop(demo.screen(), kDesktop);
  })) << dump(demo.screen());
  // A new window takes the lowest number free again, at the next place.
  ASSERT_TRUE(demo.openWindow(2)) << dump(demo.screen());
  EXPECT_TRUE(showsTitle(demo.screen(), desktopToScreen(demoWindowBounds(2)), U"Window 3", U'1'));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoCloseTest,
    ::testing::Values(WindowWay{"AltF4", [](Rect) { return std::string(kSendAltF4); }},
                      WindowWay{"Menu", [](Rect) { return std::string(kSendAltW) + "c"; }},
                      WindowWay{"CloseIcon",
                                [](Rect r) {
                                  return click({r.a.x + 3, r.a.y});
                                }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ArrangeCase {
  const char* name;
  std::string bytes;
  Rect front;  // where the second window (the active one) goes
  Rect back;   // and the first, whose top line stays uncovered
};

void PrintTo(const ArrangeCase& c, std::ostream* out) {
  *out << c.name;
}

class DemoArrangeTest : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(DemoArrangeTest, ArrangesBothWindowsOverTheDesktop) {
  const ArrangeCase& c = GetParam();
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.openWindow(0));
  ASSERT_TRUE(demo.openWindow(1));
  const auto inactiveCorner = [&](int x, char32_t glyph) {
    const ScreenCell cell = demo.screen().cell(x, c.back.a.y);
    return cell.ch == glyph && pcAttribute(cell) == kInactiveFrameAttr;
  };
  EXPECT_TRUE(demo.sendAndWait(c.bytes, [&] {
    return showsActive(demo.screen(), c.front) &&
           showsTitle(demo.screen(), c.front, U"Window 2", U'2') &&
           inactiveCorner(c.back.a.x, U'\u250C') && inactiveCorner(c.back.b.x - 1, U'\u2510') &&
           showsTitle(demo.screen(), c.back, U"Window 1", U'1');
  })) << dump(demo.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Menu, DemoArrangeTest,
    ::testing::Values(
        // Side by side, the front window in the first column.
        ArrangeCase{"Tile", std::string(kSendAltW) + "t", {0, 1, 40, 24}, {40, 1, 80, 24}},
        // The back one at the corner, the one in front a step further in.
        ArrangeCase{"Cascade", std::string(kSendAltW) + "a", {1, 2, 80, 24}, {0, 1, 80, 24}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class DemoSelectTest : public ::testing::TestWithParam<WindowWay> {};

TEST_P(DemoSelectTest, BringsTheBackWindowToTheFront) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.openWindow(0));
  ASSERT_TRUE(demo.openWindow(1));
  // The second one's right side shows beside the first one's shadow, now inactive.
  EXPECT_TRUE(demo.sendAndWait(GetParam().bytes(kFirst), [&] {
    if (!showsActive(demo.screen(), kFirst)) return false;
    for (int y = kSecond.a.y + 1; y < kSecond.b.y - 1; ++y) {
      const ScreenCell side = demo.screen().cell(kSecond.b.x - 1, y);
      if (side.ch != U'\u2502' || pcAttribute(side) != kInactiveFrameAttr) return false;
    }
    return true;
  })) << dump(demo.screen());
}

INSTANTIATE_TEST_SUITE_P(Ways, DemoSelectTest,
                         ::testing::Values(WindowWay{"F6",
                                                     [](Rect) { return std::string(kSendF6); }},
                                           WindowWay{"AltDigit",
                                                     [](Rect) {
                                                       return std::string(
                                                           "\x1b"
                                                           "1");
                                                     }},
                                           WindowWay{"Click",
                                                     [](Rect r) {
                                                       return click({r.a.x + 1, r.a.y + 3});
                                                     }}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace quorlane::testing
