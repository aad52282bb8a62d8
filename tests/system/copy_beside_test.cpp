// The copies beside a file: whole and flushed before they have a name, never over a name that is
// taken, with the file's permission bits where the file system keeps them, made unnamed or,
// where the file system cannot, under a temporary name that is gone afterwards; and, during a save,
// there before the file's first byte changes.
#include "system/copy_beside.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "system/safe_save.h"
#include "tests/system/save_test_support.h"
#include "tests/system/scratch_directory.h"
#include "tests/system/scripted_save_calls.h"

namespace quorlane::testing {
namespace {

int cannotLink(int, int, const char*) {
  return EPERM;
}

int keepsNoPermissions(int, mode_t) {
  return EPERM;
}

TEST(CopyBesideTest, ACopyIsNamedWholeAndNeverOverAName) {
  const struct {
    const char* label;
    int unnamedError;                    // what making the unnamed file answers
    int (*name)(int, int, const char*);  // how an unnamed file is named
    int (*permit)(int, mode_t);          // how its permission bits are set
    mode_t mode;                         // the bits it has then
  } cases[] = {
      {"unnamed file", 0, nameUnnamedFile, setPermissions, 0640},
      {"no unnamed files here", EOPNOTSUPP, nameUnnamedFile, setPermissions, 0640},
      {"no links here", 0, cannotLink, setPermissions, 0640},
      {"no permission bits here", EOPNOTSUPP, nameUnnamedFile, keepsNoPermissions, 0600},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    writeFile(dir / "text", "old");
    writeFile(dir / "text.saving", "the user's own");
    SaveCalls calls = scriptedCalls();
    saveScript.unnamedError = c.unnamedError;
    calls.nameUnnamed = c.name;
    calls.permit = c.permit;
    const FileDirectory directory(dir / "text");
    const std::string_view parts[] = {"new ", "text"};
    const CopyBeside copy = writeCopyBeside(calls, directory, kSavingCopySuffix, parts, 0640);
    ASSERT_TRUE(copy.made()) << c.label << ": " << copy.error;
    EXPECT_EQ(copy.leaf, "text.saving.1") << c.label;
    EXPECT_EQ(readFile(dir / "text.saving.1"), "new text") << c.label;
    EXPECT_EQ(statOf(dir / "text.saving.1").st_mode & 07777, c.mode) << c.label;
    EXPECT_EQ(readFile(dir / "text.saving"), "the user's own") << c.label;
    // Flushed before it was named, and nothing left of the way it was made.
    EXPECT_FALSE(saveScript.flushed.empty()) << c.label;
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"text", "text.saving", "text.saving.1"}))
        << c.label;
    // What an opening finds is the first of the names.
    EXPECT_EQ(findCopyBeside(dir / "text", kSavingCopySuffix), dir / "text.saving") << c.label;
    EXPECT_EQ(removeCopyBeside(calls, directory, copy), 0) << c.label;
    EXPECT_NE(::access((dir / "text.saving.1").c_str(), F_OK), 0) << c.label;
  }
}

// What the copy beside held when the save first wrote into the file itself.
std::string copyAtFirstWrite;
std::string watchedFile;
ino_t watchedInode = 0;

ssize_t recordingWrite(int descriptor, const void* bytes, std::size_t count, off_t offset) {
  struct stat info {};
  if (copyAtFirstWrite.empty() && ::fstat(descriptor, &info) == 0 && info.st_ino == watchedInode) {
    const std::string copy = findCopyBeside(watchedFile, kSavingCopySuffix);
    copyAtFirstWrite = copy.empty() ? "(none)" : readFile(copy);
  }
  return writeFileAt(descriptor, bytes, count, offset);
}

TEST(CopyBesideTest, TheSaveHasTheWholeNewTextBesideTheFileBeforeItsFirstByteChanges) {
  for (const std::size_t oldLength : {10u, 5000u}) {
    ScratchDirectory dir;
    watchedFile = dir / "text";
    writeFile(watchedFile, std::string(oldLength, 'o'));
    ASSERT_EQ(::chmod(watchedFile.c_str(), 0604), 0);
    watchedInode = statOf(watchedFile).st_ino;
    copyAtFirstWrite.clear();
    SaveCalls calls;
    calls.writeAt = recordingWrite;
    const std::string text(3000, 'n');
    ASSERT_TRUE(safeSave(watchedFile, std::vector<std::string_view>{text, "!"}, calls).ok());
    EXPECT_EQ(runsOf(copyAtFirstWrite), runsOf(text + "!")) << oldLength;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"text"}) << oldLength;
    EXPECT_EQ(statOf(watchedFile).st_mode & 07777, 0604u) << oldLength;
  }
}

}  // namespace
}  // namespace quorlane::testing
