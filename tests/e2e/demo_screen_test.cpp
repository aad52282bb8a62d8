// The demo's whole screen on the emulator: the menu bar, desktop and status line as drawn at the
// start, the dimmed window commands, a resize redrawn at once, and the way out with Alt-X.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/demo_session.h"

namespace quorlane::testing {
namespace {

constexpr int kNormal = 0x70;     // menu bar and status line text
constexpr int kHighlight = 0x74;  // a hot letter, a status key
constexpr int kDimmed = 0x78;     // an item whose command is disabled

// A row of `width` normal cells with the ranges [from, to) in their own attribute.
struct Span {
  int from, to, attr;
};
std::vector<int> expectedRow(int width, const std::vector<Span>& spans) {
  std::vector<int> attrs(static_cast<std::size_t>(width), kNormal);
  for (const Span& span : spans)
    for (int x = span.from; x < span.to; ++x) attrs[static_cast<std::size_t>(x)] = span.attr;
  return attrs;
}

std::vector<int> rowAttributes(const VirtualScreen& screen, int y) {
  return attributesAt(screen, 0, y, screen.columns());
}

// The status line's texts, each item as " text ", in the order the demo gives them.
constexpr const char* kStatusText = " Alt-X Exit  F3 New  F5 Zoom  Alt-F4 Close";

// The status line's attributes at 80 columns: the keys highlighted, but the items of the window
// commands (F5 Zoom, Alt-F4 Close) dimmed whole while those are disabled.
std::vector<int> expectedStatusRow(bool windowCommands) {
  std::vector<Span> spans = {{1, 6, kHighlight}, {13, 15, kHighlight}};
  if (windowCommands) {
    spans.insert(spans.end(), {{21, 23, kHighlight}, {30, 36, kHighlight}});
  } else {
    spans.insert(spans.end(), {{20, 29, kDimmed}, {29, 43, kDimmed}});
  }
  return expectedRow(80, spans);
}

void expectBars(const VirtualScreen& screen) {
  const int width = screen.columns();
  const int last = screen.rows() - 1;
  EXPECT_EQ(screen.rowText(0), kDemoMenuBarText);
  EXPECT_EQ(rowAttributes(screen, 0),
            expectedRow(width, {{2, 3, kHighlight}, {10, 11, kHighlight}}));
  EXPECT_EQ(screen.rowText(last), kStatusText);
}

TEST(DemoScreenTest, StartsWithMenuBarDesktopAndStatusLine) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready()) << dump(demo.screen());
  expectBars(demo.screen());
  EXPECT_TRUE(showsDesktop(demo.screen(), {0, 1, 80, 24})) << dump(demo.screen());
  // With no window the window commands are dimmed.
  EXPECT_EQ(rowAttributes(demo.screen(), 24), expectedStatusRow(false));
  EXPECT_FALSE(demo.screen().cursorVisible());
}

TEST(DemoScreenTest, WindowCommandsLightUpWhileAWindowIsOpen) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.openWindow(0)) << dump(demo.screen());
  EXPECT_TRUE(demo.pty().waitFor(
      [&] { return rowAttributes(demo.screen(), 24) == expectedStatusRow(true); }));
  demo.pty().send(kSendAltF4);
  EXPECT_TRUE(demo.pty().waitFor([&] {
    return rowAttributes(demo.screen(), 24) == expectedStatusRow(false);
  })) << dump(demo.screen());
}

// Waits, sending nothing, until the screen shows the bars at the new size and `inside` holds for
// the desktop's area; then checks the bars' cells.
void expectRedrawnAt(DemoSession& demo, int columns, int rows,
                     const std::function<bool(Rect)>& inside) {
  SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
  demo.pty().resize(columns, rows);
  const Rect desktop{0, 1, columns, rows - 1};
  EXPECT_TRUE(demo.pty().waitFor([&] {
    return demo.screen().rowText(rows - 1) == kStatusText && inside(desktop);
  })) << dump(demo.screen());
  expectBars(demo.screen());
  EXPECT_EQ(pcAttribute(demo.screen().cell(columns - 1, rows - 1)), kNormal);
}

// After a resize the new screen is complete without any key: the bars at the new width, the
// status line on the new last row, the desktop between them, a zoomed window filling it.
TEST(DemoScreenTest, ResizeRedrawsTheWholeScreenAtOnce) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  const auto desktopShown = [&](Rect desktop) { return showsDesktop(demo.screen(), desktop); };
  expectRedrawnAt(demo, 100, 30, desktopShown);
  expectRedrawnAt(demo, 60, 20, desktopShown);

  ASSERT_TRUE(demo.openWindow(0));
  ASSERT_TRUE(demo.sendAndWait(kSendF5, [&] {
    return showsFrame(demo.screen(), {0, 1, 60, 19}, FrameLine::Double, kActiveFrameAttr);
  })) << dump(demo.screen());
  const auto filled = [&](Rect desktop) {
    return showsFrame(demo.screen(), desktop, FrameLine::Double, kActiveFrameAttr);
  };
  expectRedrawnAt(demo, 100, 30, filled);
  expectRedrawnAt(demo, 80, 25, filled);
  // Restored, the window is back at its place with the desktop around it.
  EXPECT_TRUE(demo.sendAndWait(kSendF5, [&] {
    return showsFrame(demo.screen(), desktopToScreen(demoWindowBounds(0)), FrameLine::Double,
                      kActiveFrameAttr) &&
           showsDesktop(demo.screen(), {50, 1, 80, 24}) &&
           showsDesktop(demo.screen(), {0, 16, 80, 24});
  })) << dump(demo.screen());
}

// A terminal squeezed to a cell or a few and grown back shows the window at its old place and
// size again, whatever sizes it went through.
TEST(DemoScreenTest, WindowComesBackAfterTheTerminalWasTiny) {
  const std::vector<std::vector<Point>> ways = {{{1, 1}}, {{2, 1}, {10, 3}}, {{30, 8}, {300, 100}}};
  for (const std::vector<Point>& sizes : ways) {
    DemoSession demo;
    ASSERT_TRUE(demo.ready());
    ASSERT_TRUE(demo.openWindow(0)) << dump(demo.screen());
    // Each size is taken in (the program has drawn at it) before the next one comes.
    for (Point size : sizes) {
      const std::size_t written = demo.pty().output().size();
      demo.pty().resize(size.x, size.y);
      ASSERT_TRUE(demo.pty().waitFor([&] { return demo.pty().output().size() > written; }))
          << size.x << "x" << size.y;
    }
    demo.pty().resize(80, 25);
    const Rect window = desktopToScreen(demoWindowBounds(0));
    EXPECT_TRUE(demo.pty().waitFor([&] {
      return showsFrame(demo.screen(), window, FrameLine::Double, kActiveFrameAttr) &&
             showsDesktop(demo.screen(), {window.b.x + 2, 1, 80, 24}) &&
             showsDesktop(demo.screen(), {0, window.b.y + 1, 80, 24});
    })) << sizes.size()
        << " sizes on the way\n"
        << dump(demo.screen());
  }
}

// The terminal's modes after the program ended.
void expectGivenBack(const VirtualScreen& screen) {
  EXPECT_FALSE(screen.alternateScreen());
  EXPECT_EQ(screen.mouseMode(), MouseMode::Off);
  EXPECT_TRUE(screen.cursorVisible());
}

class DemoExitTest : public ::testing::TestWithParam<int> {};

TEST_P(DemoExitTest, AltXEndsWithStatusZeroAndGivesTheTerminalBack) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  EXPECT_TRUE(demo.screen().alternateScreen());
  EXPECT_EQ(demo.screen().mouseMode(), MouseMode::Drag);
  for (int i = 0; i < GetParam(); ++i) ASSERT_TRUE(demo.openWindow(i)) << dump(demo.screen());
  demo.pty().send(kSendAltX);
  const std::optional<int> status = demo.pty().waitExit();
  ASSERT_TRUE(status.has_value()) << "still running" << dump(demo.screen());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(*status);
  expectGivenBack(demo.screen());
}

INSTANTIATE_TEST_SUITE_P(OpenWindows, DemoExitTest, ::testing::Values(0, 2),
                         [](const auto& testInfo) {
                           return std::to_string(testInfo.param) + "Windows";
                         });

}  // namespace
}  // namespace quorlane::testing
