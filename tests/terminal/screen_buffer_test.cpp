// The screen buffer's size: whatever size a terminal reports, a broken or hostile one included,
// the buffer takes a size it can hold, and the backends report the size the buffer took.
#include "terminal/screen_buffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "terminal/headless_terminal.h"

namespace quorlane::testing {
namespace {

struct SizeRow {
  const char* what;
  int width, height;                  // asked for
  int expectedWidth, expectedHeight;  // taken
};

const SizeRow kSizes[] = {
    {"none", 0, 0, 0, 0},
    {"no columns", 0, 25, 0, 25},
    {"negative", -5, -1, 0, 0},
    {"one cell", 1, 1, 1, 1},
    {"the largest", kMaxScreenWidth, kMaxScreenHeight, kMaxScreenWidth, kMaxScreenHeight},
    {"ten thousand square", 10000, 10000, kMaxScreenWidth, kMaxScreenHeight},
    {"one endless row", 65535, 1, kMaxScreenWidth, 1},
    {"one endless column", 1, 65535, 1, kMaxScreenHeight},
    {"every int", INT_MAX, INT_MAX, kMaxScreenWidth, kMaxScreenHeight},
};

TEST(ScreenBufferSize, TakesWhatItCanHoldAndNoMore) {
  // The largest screen is still one a real display could show in a tiny font.
  static_assert(kMaxScreenWidth >= 1000 && kMaxScreenHeight >= 500);
  static_assert(static_cast<long>(kMaxScreenWidth) * kMaxScreenHeight <= 4L << 20);
  ScreenBuffer screen(80, 25);
  for (const SizeRow& row : kSizes) {
    SCOPED_TRACE(row.what);
    screen.resize(row.width, row.height);
    ASSERT_EQ(screen.width(), row.expectedWidth);
    ASSERT_EQ(screen.height(), row.expectedHeight);
    EXPECT_FALSE(screen.contains(row.expectedWidth, 0));
    EXPECT_FALSE(screen.contains(0, row.expectedHeight));
    if (row.expectedWidth == 0 || row.expectedHeight == 0) continue;
    // Every cell is there: the last one too, and each row is as wide as the screen.
    const int x = row.expectedWidth - 1, y = row.expectedHeight - 1;
    ASSERT_TRUE(screen.contains(x, y));
    screen.at(x, y) = Cell{'z', 0x4F};
    EXPECT_EQ(screen.row(y).size(), static_cast<std::size_t>(row.expectedWidth));
    EXPECT_EQ(screen.row(y).back(), (Cell{'z', 0x4F}));
    EXPECT_EQ(screen.rowText(0).size(), static_cast<std::size_t>(row.expectedWidth));
  }
}

TEST(ScreenBufferSize, HeadlessTerminalReportsTheSizeTheScreenTook) {
  HeadlessTerminal huge(100000, 100000);
  EXPECT_EQ(huge.screen().width(), kMaxScreenWidth);
  EXPECT_EQ(huge.screen().height(), kMaxScreenHeight);

  HeadlessTerminal terminal(80, 25);
  for (const SizeRow& row : kSizes) {
    SCOPED_TRACE(row.what);
    terminal.pushResize(row.width, row.height);
    const std::optional<InputEvent> event = terminal.nextEvent(0);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->width, row.expectedWidth);
    EXPECT_EQ(event->height, row.expectedHeight);
    EXPECT_EQ(terminal.screen().width(), row.expectedWidth);
    EXPECT_EQ(terminal.screen().height(), row.expectedHeight);
    // A frame of that size shows, an empty one too.
    terminal.screen().fill(Cell{'#', 0x1F});
    terminal.flush();
    EXPECT_EQ(terminal.shown(), terminal.screen());
  }
}

}  // namespace
}  // namespace quorlane::testing
