// Each step of a save failing on its own, through scripted calls: keeping the old bytes aside
// and putting them back, flushing the file and a new file's directory; and the steps a user
// without root meets, whose permissions leave some of them out.
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "system/file_service.h"
#include "system/safe_save.h"
#include "tests/system/child_process.h"
#include "tests/system/save_test_support.h"
#include "tests/system/scratch_directory.h"
#include "tests/system/scripted_save_calls.h"

namespace quorlane::testing {
namespace {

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

TEST(SafeSaveStepsTest, OverwriteThatStopsPartWayIsUndone) {
  const struct {
    const char* label;
    int SaveScript::*step;  // the scripted answer to set; nullptr for none
    int error;
    bool newRoomForOverwrites;  // whether the file system is taken for a copy-on-write one
    std::size_t oldLength;      // the old text's length
    std::int64_t stop;          // where writes into the file stop
    SaveStatus expected;
    const char* oldCopy;  // where the old text is kept when it could not be put back; "" none
  } cases[] = {
      {"clone put back", nullptr, 0, true, 1000, 4096, SaveStatus::NoRoom, ""},
      {"no clone made: put back from memory", &SaveScript::asideError, EOPNOTSUPP, true, 1000, 4096,
       SaveStatus::NoRoom, ""},
      {"overwrites in place: put back from memory", nullptr, 0, false, 1000, 4096,
       SaveStatus::NoRoom, ""},
      {"old bytes past the stop were never changed: only the changed go back", nullptr, 0, false,
       5000, 4096, SaveStatus::NoRoom, ""},
      {"refused at its first byte: nothing to put back", &SaveScript::laterWriteError, ENOSPC,
       false, 1000, 0, SaveStatus::NoRoom, ""},
      {"putting the clone back fails", &SaveScript::backError, EIO, true, 1000, 4096,
       SaveStatus::Damaged, "text.old"},
      {"writing the old bytes back stops too", &SaveScript::laterWriteError, ENOSPC, false, 1000,
       4096, SaveStatus::Damaged, "text.old"},
      {"flushing what was put back fails", &SaveScript::fileFlushError, EIO, true, 1000, 4096,
       SaveStatus::Damaged, ""},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    const std::string old(c.oldLength, 'o');
    writeFile(path, old);
    const ino_t inode = statOf(path).st_ino;
    // A reservation that secures nothing and writes into the file that stop make the overwrite
    // stop part way, as it does on a full copy-on-write file system.
    const SaveCalls calls = scriptedCalls(reservesNothing);
    if (c.step != nullptr) saveScript.*c.step = c.error;
    saveScript.newRoomForOverwrites = c.newRoomForOverwrites;
    saveScript.writeStop = c.stop;
    saveScript.stoppedFile = inode;

    const SaveOutcome outcome = save(path, {std::string(3000, 'a'), std::string(3000, 'b')}, calls);
    EXPECT_EQ(outcome.status, c.expected) << c.label;
    EXPECT_EQ(outcome.error, ENOSPC) << c.label;
    EXPECT_EQ(statOf(path).st_ino, inode) << c.label;
    if (c.expected == SaveStatus::NoRoom) {
      EXPECT_EQ(runsOf(readFile(path)), runsOf(old)) << c.label;
    }
    // The old text lies whole beside the file when it could not be put back; the copy of the
    // new text is gone either way, since the editor still holds that text.
    const std::string oldCopy = *c.oldCopy == '\0' ? std::string() : dir / c.oldCopy;
    EXPECT_EQ(outcome.oldCopy, oldCopy) << c.label;
    if (!oldCopy.empty()) {
      EXPECT_EQ(runsOf(readFile(oldCopy)), runsOf(old)) << c.label;
    }
    const std::vector<std::string> names = namesIn(dir.path());
    std::vector<std::string> expected{"text"};
    if (!oldCopy.empty()) expected.emplace_back(c.oldCopy);
    EXPECT_EQ(names, expected) << c.label;
  }
}

// Where no room can be reserved, the bytes beyond the old end are written first; a file system
// that says it wrote them while it dropped them is caught by reading them back, before the
// first old byte changes.
TEST(SafeSaveStepsTest, AGrowthTheFileSystemDroppedIsCaughtBeforeTheOverwrite) {
  ScratchDirectory dir;
  const std::string path = dir / "text";
  const std::string old(1000, 'o');
  writeFile(path, old);
  const SaveCalls calls = scriptedCalls(reservesNotAtAll);
  saveScript.newRoomForOverwrites = false;
  saveScript.writeStop = 4096;
  saveScript.stoppedFile = statOf(path).st_ino;
  saveScript.dropsPastStop = true;

  const SaveOutcome outcome = save(path, {std::string(3000, 'a'), std::string(3000, 'b')}, calls);
  EXPECT_EQ(outcome.status, SaveStatus::WriteFailed);
  EXPECT_EQ(outcome.error, EIO);
  EXPECT_EQ(runsOf(readFile(path)), runsOf(old));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"text"});
}

TEST(SafeSaveStepsTest, WhereOverwritesTakeNewRoomTheFileTakesTheCopysExtents) {
  // Every byte written into the file itself fails: only the clone from the copy saves it.
  const struct {
    const char* label;
    int intoError;  // what the clone into the file answers
    SaveStatus expected;
  } cases[] = {
      {"clone into the file", 0, SaveStatus::Ok},
      {"clone refused after the cut", EOPNOTSUPP, SaveStatus::NoRoom},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    const std::string old(1000, 'o');
    writeFile(path, old);
    const SaveCalls calls = scriptedCalls();
    saveScript.intoError = c.intoError;
    saveScript.writeStop = 0;
    saveScript.stoppedFile = statOf(path).st_ino;
    const std::string text(3000, 'n');
    const SaveOutcome outcome = save(path, {text}, calls);
    EXPECT_EQ(outcome.status, c.expected) << c.label;
    EXPECT_EQ(runsOf(readFile(path)), runsOf(outcome.ok() ? text : old)) << c.label;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"text"}) << c.label;
  }
}

TEST(SafeSaveStepsTest, WhereOverwritesStayInPlaceNoCloneIsMade) {
  // A clone there would make the old extents shared, so that overwriting them took new room,
  // and a missing unnamed file (no inode left) would fail a save that needs none.
  const StepCase cases[] = {
      {"clone possible", nullptr, 0, SaveStatus::Ok},
      {"no inode for an unnamed file", &SaveScript::unnamedError, ENOSPC, SaveStatus::Ok},
      {"no room to share extents", &SaveScript::asideError, ENOSPC, SaveStatus::Ok},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    writeFile(path, std::string(1000, 'o'));
    const SaveCalls calls = scriptedCalls();
    saveScript.newRoomForOverwrites = false;
    apply(c);
    const std::string text(500, 'n');
    const SaveOutcome outcome = save(path, {text}, calls);
    EXPECT_EQ(outcome.status, c.expected) << c.label;
    EXPECT_EQ(runsOf(readFile(path)), runsOf(text)) << c.label;
    EXPECT_EQ(saveScript.clones, 0) << c.label;
  }
}

TEST(SafeSaveStepsTest, OnlyCopyOnWriteFileSystemsAreTakenForThem) {
  ScratchDirectory dir;
  writeFile(dir / "text", "text");
  OpenOutcome opened = openExistingForWriting(dir / "text");
  ASSERT_TRUE(opened.ok());
  struct statfs info {};
  ASSERT_EQ(::fstatfs(opened.file.descriptor(), &info), 0);
  if (info.f_type == BTRFS_SUPER_MAGIC) GTEST_SKIP() << "the temporary directory is on btrfs";
  EXPECT_FALSE(overwritesIntoNewRoom(opened.file.descriptor()));
}

// Lengthens the file by half its new length, then finds no room, as a partial reservation does.
int lengthensThenNoRoom(int descriptor, std::int64_t length) {
  if (::ftruncate(descriptor, static_cast<off_t>(length + length / 2)) != 0) return errno;
  return ENOSPC;
}

TEST(SafeSaveStepsTest, RollBackCutsToTheOldLengthWhateverSizeIsTold) {
  // Through FUSE the size told may stay the old one after a call underneath lengthened the file.
  const struct {
    const char* label;
    SpaceReserver reserver;
    std::int64_t writeStop;  // where writes stop; -1 for never
  } cases[] = {
      {"partial reservation", lengthensThenNoRoom, -1},
      {"no reservation: growing stops", unsupportedReserver, 1500},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    const std::string old(1000, 'o');
    writeFile(path, old);
    const SaveCalls calls = scriptedCalls(c.reserver);
    saveScript.staleSize = true;
    saveScript.writeStop = c.writeStop;
    saveScript.stoppedFile = statOf(path).st_ino;
    const SaveOutcome outcome = save(path, {std::string(2000, 'n')}, calls);
    EXPECT_EQ(outcome.status, SaveStatus::NoRoom) << c.label;
    EXPECT_EQ(runsOf(readFile(path)), runsOf(old)) << c.label;
  }
}

// A file system that refuses every cut, as vfat through FUSE refuses one to the length the file
// already has, with EPERM.
int refusesCuts(int, std::int64_t) {
  return EPERM;
}

TEST(SafeSaveStepsTest, ACutToTheLengthTheFileHasIsNoFailure) {
  const struct {
    const char* label;
    std::size_t length;
    SaveStatus expected;
  } cases[] = {
      {"growing", 3000, SaveStatus::Ok},
      {"same length", 1000, SaveStatus::Ok},
      {"shrinking: the cut is needed", 500, SaveStatus::TruncateFailed},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    const std::string old(1000, 'o');
    writeFile(path, old);
    SaveCalls calls = scriptedCalls();
    calls.cut = refusesCuts;
    const std::string text(c.length, 'n');
    const SaveOutcome outcome = save(path, {text}, calls);
    EXPECT_EQ(outcome.status, c.expected) << c.label;
    EXPECT_EQ(runsOf(readFile(path)), runsOf(outcome.ok() ? text : old)) << c.label;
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
    // The file, then its directory, last of all.
    const std::size_t count = saveScript.flushed.size();
    ASSERT_GE(count, 2u) << c.label;
    EXPECT_TRUE(sameFile(saveScript.flushed[count - 2], statOf(c.file))) << c.label;
    EXPECT_TRUE(sameFile(saveScript.flushed[count - 1], statOf(c.directory))) << c.label;
  }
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
    checks.expect(std::none_of(saveScript.flushed.begin(), saveScript.flushed.end(),
                               [](const struct stat& info) { return S_ISDIR(info.st_mode); }),
                  "the directory that may not be read is flushed");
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
