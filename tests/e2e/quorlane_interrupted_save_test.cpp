// The built program opening a file beside which a save that was cut off (a kill, a power loss)
// left its copy of the new text: it says so, naming the copy, and then shows the file as it is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

TEST(QuorlaneInterruptedSaveTest, OpeningAFileTellsOfTheCopyLeftBesideIt) {
  ScratchDirectory dir;
  writeFile(dir / "t.txt", "old text\r\n");
  writeFile(dir / "t.txt.saving", "new text\r\n");
  QuorlaneSession s(QuorlaneOptions{{"t.txt"}, dir.path(), {}});
  ASSERT_TRUE(s.waitReady()) << dump(s.screen());
  EXPECT_TRUE(s.waitForText("Сохpанение")) << dump(s.screen());
  EXPECT_TRUE(s.shows("t.txt.saving")) << dump(s.screen());
  s.press("Enter");
  EXPECT_TRUE(s.waitFor([&] { return !s.shows("Сохpанение") && s.textLine(0) == "old text"; }))
      << dump(s.screen());
  // Nothing is removed or changed by the opening.
  EXPECT_EQ(readFile(dir / "t.txt.saving"), "new text\r\n");
}

}  // namespace
}  // namespace quorlane::testing
