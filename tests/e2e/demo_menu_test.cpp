// The demo's menu on the emulator: F9 highlights the bar's title, Alt-W drops the Window box
// with its items, key labels and the window commands dimmed while no window is open; Esc closes
// the box, then leaves the bar, and what was under the box shows again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/demo_session.h"

namespace quorlane::testing {
namespace {

constexpr int kBar = 0x70;          // the bar's and the box's text and frame
constexpr int kHot = 0x74;          // a hot letter
constexpr int kSelected = 0x20;     // the highlighted item
constexpr int kSelectedHot = 0x24;  // its hot letter
constexpr int kDimmed = 0x78;       // an item whose command is disabled

// The box drops below the title, which starts in column 1.
const Rect kBox{1, 1, 18, 9};
// Its items, as the rows inside its frame show them.
const std::u32string kItems[] = {U" New        F3 ", U" Tile          ", U" Cascade       ",
                                 U" Next       F6 ", U" Zoom       F5 ", U" Close  Alt-F4 "};
// The items from this one on act on a window (Next, Zoom, Close).
constexpr int kFirstWindowItem = 3;

bool boxShown(const VirtualScreen& screen) {
  for (int i = 0; i < 6; ++i)
    if (textAt(screen, kBox.a.x + 1, kBox.a.y + 1 + i, 15) != kItems[i]) return false;
  return textAt(screen, kBox.a.x, kBox.a.y, 1) == U"\u250C" &&
         textAt(screen, kBox.b.x - 1, kBox.b.y - 1, 1) == U"\u2518";
}

// The attributes of an item's row inside the frame: all `base`, but `hot` (when not -1) at its
// hot letter's column `hotColumn`.
std::vector<int> itemLook(int base, int hot, int hotColumn) {
  std::vector<int> attrs(15, base);
  if (hot >= 0) attrs[static_cast<std::size_t>(hotColumn)] = hot;
  return attrs;
}

class DemoMenuTest : public ::testing::TestWithParam<int> {};

// With no window and with one open: the box's look, and which items are dimmed.
TEST_P(DemoMenuTest, AltWDropsTheWindowBoxAndEscClosesIt) {
  const int windows = GetParam();
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  for (int i = 0; i < windows; ++i) ASSERT_TRUE(demo.openWindow(i));
  ASSERT_TRUE(demo.sendAndWait(kSendAltW, [&] { return boxShown(demo.screen()); }))
      << dump(demo.screen());
  // The title stays highlighted while its box is down.
  EXPECT_EQ(attributesAt(demo.screen(), 1, 0, 8),
            (std::vector<int>{kSelected, kSelectedHot, kSelected, kSelected, kSelected, kSelected,
                              kSelected, kSelected}));
  // The hot letters: New, Tile, Cascade's a, Next's x, Zoom, Close.
  const int hotColumns[] = {1, 1, 2, 3, 1, 1};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    std::vector<int> expected;
    if (i == 0)
      expected = itemLook(kSelected, kSelectedHot, hotColumns[i]);
    else if (i >= kFirstWindowItem && windows == 0)
      expected = itemLook(kDimmed, -1, 0);
    else
      expected = itemLook(kBar, kHot, hotColumns[i]);
    EXPECT_EQ(attributesAt(demo.screen(), kBox.a.x + 1, kBox.a.y + 1 + i, 15), expected);
  }
  // Esc closes the box (the title stays highlighted), a second Esc leaves the bar.
  const Rect under = windows == 0 ? Rect{0, 1, 80, 24} : Rect{0, 1, 2, 24};
  ASSERT_TRUE(demo.sendAndWait(kSendEsc, [&] { return showsDesktop(demo.screen(), under); }))
      << dump(demo.screen());
  EXPECT_EQ(attributesAt(demo.screen(), 1, 0, 2), (std::vector<int>{kSelected, kSelectedHot}));
  EXPECT_TRUE(demo.sendAndWait(kSendEsc, [&] {
    return attributesAt(demo.screen(), 1, 0, 8) ==
           std::vector<int>{kBar, kHot, kBar, kBar, kBar, kBar, kBar, kBar};
  })) << dump(demo.screen());
  if (windows > 0) {
    EXPECT_TRUE(showsFrame(demo.screen(), desktopToScreen(demoWindowBounds(0)), FrameLine::Double,
                           kActiveFrameAttr))
        << dump(demo.screen());
  }
}

INSTANTIATE_TEST_SUITE_P(OpenWindows, DemoMenuTest, ::testing::Values(0, 1),
                         [](const auto& testInfo) {
                           return std::to_string(testInfo.param) + "Windows";
                         });

TEST(DemoMenuBarTest, F9HighlightsTheTitleWithoutDroppingAndEscLeaves) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.sendAndWait(kSendF9, [&] {
    return attributesAt(demo.screen(), 1, 0, 2) == std::vector<int>{kSelected, kSelectedHot};
  })) << dump(demo.screen());
  EXPECT_TRUE(showsDesktop(demo.screen(), {0, 1, 80, 24})) << dump(demo.screen());
  // Down drops the box from the highlighted title.
  ASSERT_TRUE(demo.sendAndWait("\x1b[B", [&] { return boxShown(demo.screen()); }))
      << dump(demo.screen());
  // Esc closes the box and then leaves the bar.
  demo.pty().send(kSendEsc);
  ASSERT_TRUE(demo.pty().waitFor([&] {
    return showsDesktop(demo.screen(), {0, 1, 80, 24}) &&
           attributesAt(demo.screen(), 1, 0, 2) == std::vector<int>{kSelected, kSelectedHot};
  })) << dump(demo.screen());
  demo.pty().send(kSendEsc);
  EXPECT_TRUE(demo.pty().waitFor([&] {
    return attributesAt(demo.screen(), 1, 0, 2) == std::vector<int>{kBar, kHot};
  })) << dump(demo.screen());
}

}  // namespace
}  // namespace quorlane::testing
