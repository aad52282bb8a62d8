// Names longer than the system takes in one call, as a working directory deeper than PATH_MAX
// gives them: every file service reaches them (open, create, save, list, look up, enter), and a
// name with one component too long for any file system is still refused as too long.
#include "system/long_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "system/directory_listing.h"
#include "system/file_service.h"
#include "system/new_file.h"
#include "system/path.h"
#include "system/path_check.h"
#include "system/program_state.h"
#include "system/safe_save.h"
#include "system/working_directory.h"
#include "tests/system/deep_directory.h"
#include "tests/system/save_test_support.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

class LongPathTest : public ::testing::Test {
 protected:
  void SetUp() override { setFileOpenMode(FileOpenMode::ReadOnly); }

  ProgramState state;
  ScratchDirectory dir;
  DeepDirectory deep{dir.path()};  // removed before `dir`
};

int noSpace(int, std::int64_t) {
  return ENOSPC;
}

TEST_F(LongPathTest, AShortNameIsTakenAsItIs) {
  const LongPath reached("some/name");
  EXPECT_EQ(reached.error(), 0);
  EXPECT_EQ(reached.directory(), AT_FDCWD);
  EXPECT_STREQ(reached.rest(), "some/name");
}

TEST_F(LongPathTest, AFileDeeperThanTheLimitIsReadCreatedAndSaved) {
  ASSERT_GT(deep.path().size(), std::size_t{PATH_MAX});
  deep.write("old.txt", "old text");

  OpenOutcome opened = openFile(deep / "old.txt");
  ASSERT_TRUE(opened.ok()) << opened.error;
  std::string text(8, '\0');
  EXPECT_TRUE(opened.file.read(text).ok());
  EXPECT_EQ(text, "old text");

  EXPECT_TRUE(createNewFile(deep / "new.txt").ok());
  EXPECT_EQ(createNewFile(deep / "new.txt").status, FileStatus::Exists);

  // A save over the old file and one into a new name, flushed with its directory; a failed
  // save of a new name takes its file away again.
  EXPECT_TRUE(save(deep / "old.txt", {"saved ", "text"}).ok());
  EXPECT_EQ(deep.read("old.txt"), "saved text");
  EXPECT_TRUE(save(deep / "fresh.txt", {"fresh"}).ok());
  EXPECT_EQ(deep.read("fresh.txt"), "fresh");
  EXPECT_EQ(save(deep / "refused.txt", {"text"}, noSpace).status, SaveStatus::NoRoom);
  EXPECT_FALSE(deep.read("refused.txt").has_value());

  // Made behind a symbolic link that leads to nothing yet.
  const std::string link = deep / "link";
  {
    const LongPath reached(link);
    ASSERT_EQ(reached.error(), 0);
    ASSERT_EQ(::symlinkat("behind.txt", reached.directory(), reached.rest()), 0);
  }
  const NewFile made = createNewFileBehindLinks(link);
  EXPECT_TRUE(made.opened.ok()) << made.opened.error;
  EXPECT_EQ(made.name, deep / "behind.txt");
  EXPECT_EQ(deep.read("behind.txt"), "");
}

TEST_F(LongPathTest, ADirectoryDeeperThanTheLimitIsListedCheckedAndEntered) {
  deep.write("a.txt", "a");
  const DirectoryListing listing = listDirectory(deep.path() + "/", "*.*");
  ASSERT_TRUE(listing.ok()) << listing.error;
  bool listed = false;
  for (const DirectoryEntry& entry : listing.entries) listed = listed || entry.name == "a.txt";
  EXPECT_TRUE(listed);

  EXPECT_TRUE(checkDirectory(deep.path()).ok());
  EXPECT_TRUE(checkRegularFile(deep / "a.txt").ok());
  EXPECT_EQ(checkRegularFile(deep / "missing").status, FileStatus::NotFound);

  const std::string start = expandPath("").value_or("/");
  ASSERT_TRUE(changeDirectory(deep.path()).ok());
  // From there a relative name is expanded to the deep absolute one, which opens.
  const std::optional<std::string> expanded = expandPath("a.txt");
  const bool entered = expanded == deep / "a.txt";
  // A failed change leaves the working directory where it was.
  EXPECT_EQ(changeDirectory(deep / "missing").status, FileStatus::NotFound);
  const bool stayed = checkRegularFile("a.txt").ok();
  ASSERT_TRUE(changeDirectory(start).ok());
  EXPECT_TRUE(entered) << expanded.value_or("(none)");
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(openFile(*expanded).ok());
}

TEST_F(LongPathTest, ANameTooLongForAnyFileSystemIsRefusedAsSuch) {
  const std::string tooLong = deep / std::string(PATH_MAX, 'n');
  const LongPath reached(tooLong);
  EXPECT_EQ(reached.error(), ENAMETOOLONG);
  const OpenOutcome opened = openFile(tooLong);
  EXPECT_EQ(opened.status, FileStatus::InvalidName);
  EXPECT_EQ(opened.error, ENAMETOOLONG);
  EXPECT_EQ(createNewFile(deep / std::string(300, 'n')).status, FileStatus::InvalidName);
  EXPECT_EQ(openFile(deep / "missing/name").status, FileStatus::NotFound);
}

}  // namespace
}  // namespace quorlane::testing
