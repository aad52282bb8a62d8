/*
 * Fills a scratch directory with directories, a file, links and a fifo, then asks checkDirectory
 * and checkRegularFile about the same table of paths. Links are followed, so a link answers as its
 * target does. Each row pins both statuses, and whether an error number comes with them follows
 * from the regular-file status.
 */
#include "system/path_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "system/file_status.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

TEST(PathCheck, DirectoriesAndRegularFilesAreToldFromEverythingElse) {
  ScratchDirectory dir;
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir / "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0").c_str(), 0700),
            0);  // "папка"
  writeFile(dir / "plain.txt", "x");
  ASSERT_EQ(::symlink((dir / "sub").c_str(), (dir / "to-sub").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "plain.txt").c_str(), (dir / "to-plain").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
  // A plain read-only open of a fifo waits for a writer, and none comes here, so a check that
  // opened the name that way would hang.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  // The last row gives its length, 3, so the zero byte stays in the name; cut there, it would read
  // as "sub" and pass as a directory.
  const struct {
    std::string path;
    FileStatus directory;  // what checkDirectory answers
    FileStatus regular;    // what checkRegularFile answers
  } cases[] = {
      {dir / "sub", FileStatus::Ok, FileStatus::NotRegular},
      {dir / "sub/", FileStatus::Ok, FileStatus::NotRegular},
      {dir / "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", FileStatus::Ok, FileStatus::NotRegular},
      {dir / "plain.txt", FileStatus::NotDirectory, FileStatus::Ok},
      {dir / "to-sub", FileStatus::Ok, FileStatus::NotRegular},
      {dir / "to-plain", FileStatus::NotDirectory, FileStatus::Ok},
      {dir / "fifo", FileStatus::NotDirectory, FileStatus::NotRegular},
      {"/dev/null", FileStatus::NotDirectory, FileStatus::NotRegular},
      {dir / "dangling", FileStatus::NotFound, FileStatus::NotFound},
      {dir / "missing", FileStatus::NotFound, FileStatus::NotFound},
      {dir / "plain.txt/inner", FileStatus::NotDirectory, FileStatus::NotDirectory},
      {dir / std::string(300, 'n'), FileStatus::InvalidName, FileStatus::InvalidName},
      {(dir / "sub") + std::string("\0/x", 3), FileStatus::InvalidName, FileStatus::InvalidName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const FileOutcome directory = checkDirectory(c.path);
    const FileOutcome regular = checkRegularFile(c.path);
    EXPECT_EQ(directory.status, c.directory);
    EXPECT_EQ(regular.status, c.regular);
    // A failed lookup keeps the system's error number; a name of the other kind has none.
    const bool lookupFailed = c.regular != FileStatus::Ok && c.regular != FileStatus::NotRegular;
    // The directory status alone cannot tell: NotDirectory has error 0 for "plain.txt", which was
    // found, but an error for "plain.txt/inner", which was not.
    EXPECT_EQ(directory.error != 0, lookupFailed);
    EXPECT_EQ(regular.error != 0, lookupFailed);
  }
}

}  // namespace
}  // namespace quorlane::testing
