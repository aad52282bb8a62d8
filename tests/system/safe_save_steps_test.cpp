// Each step of a save failing on its own, through scripted calls: keeping the old bytes aside
// and putting them back, flushing the file and a new file's directory; and the steps a user
// without root meets, whose permissions leave some of them out.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "system/safe_save.h"
#include "tests/system/child_process.h"
#include "tests/system/save_test_support.h"
#include "tests/system/scratch_directory.h"
#include "tests/system/scripted_save_calls.h"

namespace quorlane::testing {
namespace {

// The names in `directory`, but for "." and "..".
std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  DIR* stream = ::opendir(directory.c_str());
  if (stream == nullptr) return names;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(stream);
  return names;
}

// A script that fails one step with one error number, and what the save then answers.
struct StepCase {
  const char* label;
  int SaveScript::*step;  // the scripted answer to set; nullptr for none
  int error;
  SaveStatus expected;
};

void apply(const StepCase& c) {
  if (c.step != nullptr) saveScript.*c.step = c.error;
}

TEST(SafeSaveStepsTest, EachStepBeforeTheOverwriteFailsWithoutTouchingTheFile) {
  const StepCase cases[] = {
      {"copy kept", nullptr, 0, SaveStatus::Ok},
      {"no unnamed files here", &SaveScript::unnamedError, EOPNOTSUPP, SaveStatus::Ok},
      {"directory not writable", &SaveScript::unnamedError, EACCES, SaveStatus::Ok},
      {"no room for an unnamed file", &SaveScript::unnamedError, ENOSPC, SaveStatus::NoRoom},
      {"device error on the unnamed file", &SaveScript::unnamedError, EIO, SaveStatus::WriteFailed},
      {"extents cannot be shared", &SaveScript::asideError, EOPNOTSUPP, SaveStatus::Ok},
      {"another file system", &SaveScript::asideError, EXDEV, SaveStatus::Ok},
      {"file not copied on write", &SaveScript::asideError, EINVAL, SaveStatus::Ok},
      {"no room to share extents", &SaveScript::asideError, ENOSPC, SaveStatus::NoRoom},
      {"device error while sharing", &SaveScript::asideError, EIO, SaveStatus::WriteFailed},
  };
  const std::string old(1000, 'o');
  const std::string text(5000, 'n');
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    writeFile(path, old);
    const SaveCalls calls = scriptedCalls();
    apply(c);

    const SaveOutcome outcome = save(path, {text}, calls);
    EXPECT_EQ(outcome.status, c.expected) << c.label;
    EXPECT_EQ(outcome.error, c.expected == SaveStatus::Ok ? 0 : c.error) << c.label;
    EXPECT_EQ(runsOf(readFile(path)), runsOf(outcome.ok() ? text : old)) << c.label;
    // The copy is put back only after a failed overwrite, and it never has a name.
    EXPECT_EQ(saveScript.clones, c.step == &SaveScript::unnamedError ? 0 : 1) << c.label;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"text"}) << c.label;
  }
}

// Lowers the file-size limit, so that an overwrite stops part way, in the child process the
// test runs in.
void limitFileSize(rlim_t bytes) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(SafeSaveStepsTest, OverwriteThatStopsPartWayIsPutBackFromTheKeptCopy) {
  const StepCase cases[] = {
      {"copy put back", nullptr, 0, SaveStatus::NoRoom},
      {"putting back fails", &SaveScript::backError, EIO, SaveStatus::WriteFailed},
      {"flushing what was put back fails", &SaveScript::fileFlushError, EIO,
       SaveStatus::WriteFailed},
      {"no copy kept", &SaveScript::asideError, EOPNOTSUPP, SaveStatus::WriteFailed},
  };
  const std::string old(1000, 'o');
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    writeFile(path, old);
    const ino_t inode = statOf(path).st_ino;
    // A reservation that secures nothing and a file-size limit past the first part make the
    // overwrite stop part way, as it does on a full copy-on-write file system.
    const SaveCalls calls = scriptedCalls(reservesNothing);
    apply(c);
    const std::string failures = inChildProcess([&] {
      ChildChecks checks;
      limitFileSize(4096);
      const SaveOutcome outcome =
          save(path, {std::string(3000, 'a'), std::string(3000, 'b')}, calls);
      checks.expect(outcome.status == c.expected, "the status is not the one expected");
      checks.expect(outcome.error == EFBIG, "the error told is not the write's");
      if (c.expected == SaveStatus::NoRoom)
        checks.expect(readFile(path) == old, "the old text is not back");
      checks.expect(statOf(path).st_ino == inode, "the file is another one");
      return checks.failures;
    });
    EXPECT_EQ(failures, "") << c.label;
  }
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

TEST(SafeSaveStepsTest, NewFileIsFlushedWithItsDirectory) {
  ScratchDirectory dir;
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("sub/target", (dir / "link").c_str()), 0);
  const struct {
    const char* label;
    std::string name;       // what is saved
    std::string file;       // the file made
    std::string directory;  // the directory that must be flushed after it
  } cases[] = {
      {"new file", dir / "fresh", dir / "fresh", dir.path()},
      {"new file behind a link", dir / "link", dir / "sub/target", dir / "sub"},
  };
  for (const auto& c : cases) {
    const SaveCalls calls = scriptedCalls();
    ASSERT_TRUE(save(c.name, {"text"}, calls).ok()) << c.label;
    ASSERT_EQ(saveScript.flushed.size(), 2u) << c.label;
    EXPECT_TRUE(sameFile(saveScript.flushed[0], statOf(c.file))) << c.label;
    EXPECT_TRUE(sameFile(saveScript.flushed[1], statOf(c.directory))) << c.label;
  }

  // A file that was there keeps its name without the directory's flush.
  const SaveCalls calls = scriptedCalls();
  ASSERT_TRUE(save(dir / "fresh", {"again"}, calls).ok());
  ASSERT_EQ(saveScript.flushed.size(), 1u);
  EXPECT_TRUE(sameFile(saveScript.flushed[0], statOf(dir / "fresh")));
}

TEST(SafeSaveStepsTest, FailedFlushOrCloseFailsTheSaveAndTakesAwayTheNewFile) {
  const StepCase cases[] = {
      {"file", &SaveScript::fileFlushError, EIO, SaveStatus::FlushFailed},
      {"directory", &SaveScript::directoryFlushError, EIO, SaveStatus::FlushFailed},
      {"close", &SaveScript::closeError, EIO, SaveStatus::CloseFailed},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const SaveCalls calls = scriptedCalls();
    apply(c);
    const SaveOutcome outcome = save(dir / "fresh", {"text"}, calls);
    EXPECT_EQ(outcome.status, c.expected) << c.label;
    EXPECT_EQ(outcome.error, EIO) << c.label;
    EXPECT_NE(::access((dir / "fresh").c_str(), F_OK), 0) << c.label;
  }
  // On a file that was there, a failed close is told though the text is written: what the
  // system did with it is not known.
  {
    ScratchDirectory dir;
    writeFile(dir / "text", "old");
    const SaveCalls calls = scriptedCalls();
    saveScript.closeError = EIO;
    const SaveOutcome outcome = save(dir / "text", {"new"}, calls);
    EXPECT_EQ(outcome.status, SaveStatus::CloseFailed);
    EXPECT_EQ(outcome.error, EIO);
  }
  // A file system that cannot flush a directory says EINVAL; the new file is flushed all the same.
  ScratchDirectory dir;
  const SaveCalls calls = scriptedCalls();
  saveScript.directoryFlushError = EINVAL;
  EXPECT_TRUE(save(dir / "fresh", {"text"}, calls).ok());
  EXPECT_EQ(readFile(dir / "fresh"), "text");
}

// What a user without root meets: a file that may be written but not read, which cannot be
// copied aside; a directory that may not be written, where no unnamed file can be made; a
// directory that may not be read, which cannot be opened to be flushed. Each leaves out a step
// and saves all the same.
TEST(SafeSaveStepsTest, StepsThePermissionsLeaveOutAreSavedWithout) {
  ScratchDirectory dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  for (const char* sub : {"open", "closed", "unlisted"})
    ASSERT_EQ(::mkdir((dir / sub).c_str(), 0777), 0);
  writeFile(dir / "open/write-only", "old text");
  ASSERT_EQ(::chmod((dir / "open/write-only").c_str(), 0222), 0);
  writeFile(dir / "closed/text", "old text");
  ASSERT_EQ(::chmod((dir / "closed/text").c_str(), 0666), 0);
  ASSERT_EQ(::chmod((dir / "closed").c_str(), 0555), 0);
  ASSERT_EQ(::chmod((dir / "unlisted").c_str(), 0333), 0);

  const std::string failures = inChildProcess([&] {
    ChildChecks checks;
    if (::geteuid() == 0) {
      if (const std::string why = becomeNobody(); !why.empty()) return why;
    }
    const SaveCalls calls = scriptedCalls();
    checks.expect(save(dir / "open/write-only", {"new"}, calls).ok(),
                  "a file that may not be read is not saved");
    checks.expect(saveScript.clones == 0, "a file that may not be read is cloned");

    const SaveCalls again = scriptedCalls();
    checks.expect(save(dir / "closed/text", {"new"}, again).ok(),
                  "a file in a directory that may not be written is not saved");
    checks.expect(readFile(dir / "closed/text") == "new", "it does not hold the new text");
    checks.expect(saveScript.clones == 0, "a clone is made where no unnamed file can be");

    const SaveCalls unlisted = scriptedCalls();
    checks.expect(save(dir / "unlisted/fresh", {"new"}, unlisted).ok(),
                  "a new file in a directory that may not be read is not saved");
    checks.expect(saveScript.flushed.size() == 1, "the directory that may not be read is flushed");
    return checks.failures;
  });
  EXPECT_EQ(failures, "");
  ASSERT_EQ(::chmod((dir / "unlisted").c_str(), 0700), 0);
  ASSERT_EQ(::chmod((dir / "closed").c_str(), 0700), 0);
  ASSERT_EQ(::chmod((dir / "open/write-only").c_str(), 0600), 0);
  EXPECT_EQ(readFile(dir / "open/write-only"), "new");
  EXPECT_EQ(readFile(dir / "unlisted/fresh"), "new");
}

}  // namespace
}  // namespace quorlane::testing
