#include "system/working_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "system/file_status.h"
#include "system/path.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

// True when `a` and `b` name the same directory (whatever links lie on the way).
bool sameDirectory(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Each test starts and ends in the directory the test program started in.
class WorkingDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { start_ = expandPath("").value_or("/"); }
  void TearDown() override { (void)::chdir(start_.c_str()); }

  std::string start_;  // the working directory before the test
  ScratchDirectory dir;
};

TEST_F(WorkingDirectoryTest, ChangesToADirectoryAndRelativeNamesFollow) {
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir / "sub/inner").c_str(), 0700), 0);
  ASSERT_TRUE(changeDirectory(dir / "sub/").ok());
  EXPECT_TRUE(sameDirectory(".", dir / "sub"));
  // A relative name is taken from the new working directory.
  const FileOutcome relative = changeDirectory("inner");
  EXPECT_EQ(relative.status, FileStatus::Ok);
  EXPECT_EQ(relative.error, 0);
  EXPECT_TRUE(sameDirectory(".", dir / "sub/inner"));
  EXPECT_TRUE(changeDirectory("..").ok());
  EXPECT_TRUE(sameDirectory(".", dir / "sub"));
}

TEST_F(WorkingDirectoryTest, RefusedChangesLeaveTheDirectoryAsItWas) {
  writeFile(dir / "plain", "x");
  const struct {
    std::string path;
    FileStatus expected;
    int error;
  } cases[] = {
      {dir / "missing", FileStatus::NotFound, ENOENT},
      {"", FileStatus::NotFound, ENOENT},
      {dir / "plain", FileStatus::NotDirectory, ENOTDIR},
      {dir / std::string(300, 'n'), FileStatus::InvalidName, ENAMETOOLONG},
      {dir.path() + std::string("\0/plain", 7), FileStatus::InvalidName, EINVAL},
  };
  ASSERT_TRUE(changeDirectory(dir.path()).ok());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const FileOutcome outcome = changeDirectory(c.path);
    EXPECT_EQ(outcome.status, c.expected);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_TRUE(sameDirectory(".", dir.path()));
  }
}

}  // namespace
}  // namespace quorlane::testing
