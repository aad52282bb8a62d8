// The built program left alone: between the clock's seconds it writes nothing, and each second
// it writes only the clock's cells.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

// The clock's place: the last nine columns of the top row.
constexpr int kClockWidth = 9;

TEST(QuorlaneIdleTest, WritesOnlyTheClocksCellsEachSecond) {
  ScratchDirectory dir;
  writeFile(dir / "text.txt", "a text left alone\r\n");
  QuorlaneSession s({{"text.txt"}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "a text left alone"; })) << dump(s.screen());
  const int clockLeft = s.screen().columns() - kClockWidth;
  const auto clock = [&] { return textAt(s.screen(), clockLeft, 0, kClockWidth); };
  // A second passes, then another: what is written from the first tick's end to the second's
  // is what an idle second costs.
  std::u32string shown = clock();
  ASSERT_TRUE(s.waitFor([&] { return clock() != shown; }, 2500)) << dump(s.screen());
  s.screen().takeWrittenAreas();
  shown = clock();
  ASSERT_TRUE(s.waitFor([&] { return clock() != shown; }, 2500)) << dump(s.screen());
  const std::vector<CellArea> written = s.screen().takeWrittenAreas();
  ASSERT_FALSE(written.empty());
  for (const CellArea& area : written) {
    EXPECT_TRUE(area.top == 0 && area.bottom == 1 && area.left >= clockLeft &&
                area.right <= s.screen().columns())
        << "written: columns " << area.left << " to " << area.right << ", rows " << area.top
        << " to " << area.bottom;
  }
}

}  // namespace
}  // namespace quorlane::testing
