// Rescue copies: a new file beside the text, numbered past the names that are taken, never over
// an existing file, and in the fallback directory when the text's own directory refuses.
#include "app/rescue_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include "tests/system/scratch_directory.h"
#include "tests/system/test_mount.h"

namespace quorlane::testing {
namespace {

constexpr std::array<std::string_view, 2> kParts = {"before the gap|", "after it"};

TEST(RescueCopy, GoesBesideTheTextWithoutReplacingAnyFile) {
  ScratchDirectory dir;
  writeFile(dir / "a.txt.save", "older copy");
  writeFile(dir / "a.txt.save.1", "another");
  const auto written = writeRescueCopy(dir / "a.txt", kParts, "");
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, dir / "a.txt.save.2");
  EXPECT_EQ(readFile(*written), "before the gap|after it");
  EXPECT_EQ(readFile(dir / "a.txt.save"), "older copy");
  EXPECT_EQ(readFile(dir / "a.txt.save.1"), "another");
}

TEST(RescueCopy, AnUntitledTextGoesToTheWorkingDirectory) {
  ScratchDirectory dir;
  char* previous = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const auto written = writeRescueCopy("", kParts, "");
  ASSERT_EQ(::chdir(previous), 0);
  std::free(previous);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, "quorlane.save");
  EXPECT_EQ(readFile(dir / "quorlane.save"), "before the gap|after it");
}

TEST(RescueCopy, ADirectoryThatTakesNoFileSendsTheCopyToTheFallback) {
  ScratchDirectory dir, home;
  const auto written = writeRescueCopy(dir / "missing/a.txt", kParts, home.path());
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, home / "quorlane.save");
  EXPECT_EQ(readFile(*written), "before the gap|after it");
  EXPECT_FALSE(writeRescueCopy(dir / "missing/a.txt", kParts, dir / "missing").has_value());
}

// A full disk beside the text: the copy there is cut short, the fallback takes the whole text, and
// the cut copy goes; with no fallback to take it, the cut copy is all there is and stays.
TEST(RescueCopy, ACopyCutShortByAFullDiskStaysOnlyWhenNoWholeCopyWasMade) {
  ScratchDirectory dir, home;
  const std::string disk = dir / "disk";
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  const TestMount volume = TestMount::tmpfs(disk, "size=4k");
  if (!volume.mounted()) GTEST_SKIP() << volume.whyNot();
  ASSERT_TRUE(fillFileSystem(disk + "/filler"));
  const std::string text(20000, 't');
  const std::array<std::string_view, 1> parts = {text};

  const auto written = writeRescueCopy(disk + "/a.txt", parts, home.path());
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, home / "quorlane.save");
  EXPECT_EQ(readFile(*written), text);
  struct stat cut {};
  EXPECT_NE(::stat((disk + "/a.txt.save").c_str(), &cut), 0) << "the cut copy stayed";

  EXPECT_FALSE(writeRescueCopy(disk + "/a.txt", parts, disk).has_value());
  EXPECT_EQ(::stat((disk + "/a.txt.save").c_str(), &cut), 0) << "the cut copy went";
}

}  // namespace
}  // namespace quorlane::testing
