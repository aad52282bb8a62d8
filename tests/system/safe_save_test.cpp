/*
 * Runs `save` on files in fresh scratch directories and compares what is left with what was there
 * before: the bytes, the inode and links, the permissions, and whether a failed save leaves a file
 * behind. Failures are brought about through the reserver, a function handed to `save` that
 * answers with an error number, or through a lowered file-size limit in a child process. The
 * signal test passes its state to the reserver and the handler through file-level variables, which
 * it must set again before each save. The last test checks nested `SignalHold` objects by reading
 * the signal mask.
 */
#include "system/safe_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "system/file_service.h"
#include "system/signal_hold.h"
#include "tests/system/child_process.h"
#include "tests/system/save_test_support.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

// Each case runs with each reserver of `kReservers`, so the result may not depend on how room is
// found. The old texts are chosen to show leftovers: when "new" goes over the 20 bytes of "the
// old, longer text", a save that did not cut the file would leave 17 old bytes behind it.
TEST(SafeSaveTest, FileHoldsExactlyThePartsWhateverItHeldBefore) {
  const struct {
    const char* label;
    const char* old;  // nullptr: no file yet
    // The parts are views into string literals, which live as long as the program. The last case
    // states its length of 5, since its literal starts with a zero byte and would otherwise be
    // taken for an empty text.
    std::vector<std::string_view> parts;
    std::string expected;
  } cases[] = {
      {"new file", nullptr, {"abc"}, "abc"},
      {"shorter than the old text", "the old, longer text", {"new"}, "new"},
      {"longer than the old text", "ab", {"12345", "678"}, "12345678"},
      {"same length", "xyz", {"X", "YZ"}, "XYZ"},
      {"empty parts around one", "something", {"", "x", ""}, "x"},
      {"nothing at all", "something", {}, ""},
      {"empty new file", nullptr, {}, ""},
      {"bytes of every value",
       "old",
       {std::string_view("\0\r\n\x1a\xff", 5)},
       std::string("\0\r\n\x1a\xff", 5)},
  };
  for (const ReserverCase& reserver : kReservers) {
    for (const auto& c : cases) {
      ScratchDirectory dir;
      const std::string path = dir / "text";
      // Without an old text the path does not exist yet, and the save itself has to make the file.
      if (c.old != nullptr) writeFile(path, c.old);
      const SaveOutcome outcome = save(path, c.parts, reserver.reserver);
      EXPECT_TRUE(outcome.ok()) << reserver.label << ": " << c.label;
      EXPECT_EQ(outcome.error, 0) << reserver.label << ": " << c.label;
      EXPECT_EQ(readFile(path), c.expected) << reserver.label << ": " << c.label;
    }
  }
}

// The second hard link is the witness here. A save that wrote a new file and renamed it over
// "text" would change the inode, drop the link count to 1 and leave the old text under "other".
TEST(SafeSaveTest, SavedFileKeepsItsInodeLinksAndPermissions) {
  for (const ReserverCase& reserver : kReservers) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    writeFile(path, "old text of the file");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(::link(path.c_str(), (dir / "other").c_str()), 0);
    const struct stat before = statOf(path);

    ASSERT_TRUE(save(path, {"new ", "text"}, reserver.reserver).ok()) << reserver.label;

    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino) << reserver.label;
    EXPECT_EQ(after.st_nlink, 2u) << reserver.label;
    EXPECT_EQ(after.st_mode & 07777, 0640u) << reserver.label;
    EXPECT_EQ(readFile(dir / "other"), "new text") << reserver.label;
  }
}

TEST(SafeSaveTest, NewFileTakesTheUsualPermissions) {
  ScratchDirectory dir;
  // The mask belongs to the whole process, so it is put back before the ASSERT below, which leaves
  // the test when it fails.
  const mode_t previous = ::umask(027);
  const SaveOutcome outcome = save(dir / "fresh", {"text"});
  ::umask(previous);
  ASSERT_TRUE(outcome.ok());
  // A file asked for with mode 0666 under the mask 027 loses group write and all rights of others,
  // which leaves 0640.
  EXPECT_EQ(statOf(dir / "fresh").st_mode & 07777, 0640u);
}

// /dev/full answers writes with ENOSPC, so getting NotRegular for it rather than NoRoom shows that
// the kind of file is looked at before the text is written. The fifo has no reader, and a plain
// blocking open for writing would wait for one.
TEST(SafeSaveTest, NamesThatCannotBeSavedToAreRefusedAtOnce) {
  ScratchDirectory dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  writeFile(dir / "plain", "x");
  const struct {
    std::string path;
    SaveStatus expected;
  } cases[] = {
      {"/dev/full", SaveStatus::NotRegular},        {dir / "fifo", SaveStatus::NotRegular},
      {dir / "sub", SaveStatus::NotRegular},        {dir / "missing/text", SaveStatus::CannotOpen},
      {dir / "plain/text", SaveStatus::CannotOpen},
  };
  // A save that blocks ends the test program here instead of hanging it.
  ::alarm(10);
  for (const auto& c : cases) {
    const SaveOutcome outcome = save(c.path, {"text"});
    EXPECT_EQ(outcome.status, c.expected) << c.path;
  }
  ::alarm(0);
  EXPECT_EQ(statOf(dir / "fifo").st_mode & S_IFMT, static_cast<mode_t>(S_IFIFO));
  EXPECT_NE(::access((dir / "missing").c_str(), F_OK), 0);
}

// Reservers that fail the way file systems do, some after lengthening the file part way.
int noSpace(int, std::int64_t) {
  return ENOSPC;
}
int overQuota(int, std::int64_t) {
  return EDQUOT;
}
int tooLarge(int, std::int64_t) {
  return EFBIG;
}
int deviceError(int, std::int64_t) {
  return EIO;
}
int noSpaceAfterGrowing(int descriptor, std::int64_t length) {
  // For a length of 5000 the file becomes 2600 bytes long, far past the 32 bytes of the old text,
  // so the old file is exact again only if the save cuts it back.
  if (::ftruncate(descriptor, static_cast<off_t>(length / 2 + 100)) != 0) return errno;
  return ENOSPC;
}

TEST(SafeSaveTest, FailedReservationLeavesTheOldFileExactly) {
  const struct {
    const char* label;
    SpaceReserver reserver;
    SaveStatus expected;
    int error;
  } cases[] = {
      {"no space", noSpace, SaveStatus::NoRoom, ENOSPC},
      {"over quota", overQuota, SaveStatus::NoRoom, EDQUOT},
      {"file too large", tooLarge, SaveStatus::NoRoom, EFBIG},
      {"no space after growing", noSpaceAfterGrowing, SaveStatus::NoRoom, ENOSPC},
      {"device error", deviceError, SaveStatus::WriteFailed, EIO},
  };
  const std::string old = "the old text, which must survive";
  const std::string longer(5000, 'n');
  for (const auto& c : cases) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    writeFile(path, old);
    const SaveOutcome outcome = save(path, {longer}, c.reserver);
    EXPECT_EQ(outcome.status, c.expected) << c.label;
    EXPECT_EQ(outcome.error, c.error) << c.label;
    EXPECT_EQ(readFile(path), old) << c.label;

    // A save under a new name that fails leaves no file of that name behind.
    EXPECT_EQ(save(dir / "fresh", {longer}, c.reserver).status, c.expected) << c.label;
    EXPECT_NE(::access((dir / "fresh").c_str(), F_OK), 0) << c.label;
  }
}

TEST(SafeSaveTest, FailedSaveThroughADanglingLinkLeavesNoFile) {
  const struct {
    const char* label;
    // A relative target is resolved from the directory that holds the link. In the last case
    // "link" leads to "second" and that to "sub/target", so a failed save has to remove the file
    // at the end of the chain, not one named after the first link.
    std::vector<std::pair<const char*, const char*>> links;  // name and what it points to
    const char* target;                                      // the file the links lead to
  } cases[] = {
      {"relative link", {{"link", "target"}}, "target"},
      {"into a subdirectory", {{"link", "sub/target"}}, "sub/target"},
      {"through a second link", {{"link", "second"}, {"second", "sub/target"}}, "sub/target"},
  };
  for (const auto& c : cases) {
    ScratchDirectory dir;
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
    for (const auto& [name, pointee] : c.links)
      ASSERT_EQ(::symlink(pointee, (dir / name).c_str()), 0) << c.label;
    const std::string target = dir / c.target;

    EXPECT_EQ(save(dir / "link", {std::string(5000, 'n')}, noSpace).status, SaveStatus::NoRoom)
        << c.label;
    EXPECT_NE(::access(target.c_str(), F_OK), 0) << c.label;

    // A save that succeeds makes the file the link names, and the link stays a link.
    EXPECT_TRUE(save(dir / "link", {"text"}).ok()) << c.label;
    EXPECT_EQ(readFile(target), "text") << c.label;
    // The check relies on `statOf` not following links; otherwise it would see the regular file
    // behind the link.
    EXPECT_TRUE(S_ISLNK(statOf(dir / "link").st_mode)) << c.label;
  }
  // An absolute link, and one that leads into a directory that is not there.
  ScratchDirectory dir;
  ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "absolute").c_str()), 0);
  ASSERT_EQ(::symlink("missing/target", (dir / "nowhere").c_str()), 0);
  EXPECT_EQ(save(dir / "absolute", {"text"}, noSpace).status, SaveStatus::NoRoom);
  EXPECT_NE(::access((dir / "target").c_str(), F_OK), 0);
  EXPECT_EQ(save(dir / "nowhere", {"text"}).status, SaveStatus::CannotOpen);
  EXPECT_NE(::access((dir / "missing").c_str(), F_OK), 0);
}

// Lowers the file-size limit for the life of the object, so that writing past it fails with
// EFBIG as on a full disk. SIGXFSZ, which the system sends with that failure, keeps its default,
// which ends the process: keeping it from doing so is the save's own work.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without root.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }
  // A copy would put the old limit back when it ended, while the first object still counts on the
  // lowered one.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
};

TEST(SafeSaveTest, SaveBeyondTheFileSizeLimitFailsAndLeavesTheOldFileExactly) {
  const std::string old(1000, 'o');
  for (const ReserverCase& reserver : kReservers) {
    ScratchDirectory dir;
    const std::string path = dir / "text";
    writeFile(path, old);
    // Longer than the limit already: a shorter text that still passes the limit would stop
    // there part way, inside the old length, where no reservation finds a lack of room.
    const std::string longOld(6160, 'o');
    // Both old files are written before the limit is lowered, since 6160 bytes could not be
    // written under a limit of 4096.
    writeFile(dir / "long", longOld);
    // In a child process, since a save that lets SIGXFSZ through ends the process it runs in.
    const std::string failures = inChildProcess([&] {
      // A gtest failure recorded in the child would stay in the child's memory, so the checks are
      // gathered as text and compared with "" in the parent.
      ChildChecks checks;
      const FileSizeLimit limit(4096);
      // The first part of 3000 bytes fits under the limit; the limit falls 1096 bytes into the
      // second one.
      const SaveOutcome tooBig =
          save(path, {std::string(3000, 'a'), std::string(3000, 'b')}, reserver.reserver);
      checks.expect(tooBig.status == SaveStatus::NoRoom && tooBig.error == EFBIG,
                    "a text over the limit is not told as a lack of room");
      checks.expect(readFile(path) == old, "the old text changed");
      // Going from 6160 to 5000 bytes needs no growth, yet the bytes from 4096 on still cannot be
      // written, because the limit applies to the offset of a write and not only to a file that
      // grows.
      const SaveOutcome shrinking = save(dir / "long", {std::string(5000, 'n')}, reserver.reserver);
      checks.expect(shrinking.status == SaveStatus::NoRoom && shrinking.error == EFBIG,
                    "a shrinking text over the limit is not told as a lack of room");
      checks.expect(readFile(dir / "long") == longOld, "the shrinking text is half written");
      checks.expect(save(dir / "fresh", {std::string(5000, 'a')}, reserver.reserver).status ==
                        SaveStatus::NoRoom,
                    "a new file over the limit is not told as a lack of room");
      checks.expect(::access((dir / "fresh").c_str(), F_OK) != 0, "the failed new file is left");
      // The limit is the greatest size allowed, so a text of exactly 4096 bytes must still pass.
      checks.expect(save(path, {std::string(4096, 'f')}, reserver.reserver).ok() &&
                        readFile(path) == std::string(4096, 'f'),
                    "a text as long as the limit is not saved");
      struct sigaction after {};
      ::sigaction(SIGXFSZ, nullptr, &after);
      checks.expect(after.sa_handler == SIG_DFL, "the save leaves SIGXFSZ changed");
      return checks.failures;
    });
    EXPECT_EQ(failures, "") << reserver.label;
  }
}
TEST(SafeSaveTest, TheReservationLeavesTheFileItsLength) {
  // A file lengthened at once would hold the old text and zeros if the save were killed then.
  ScratchDirectory dir;
  writeFile(dir / "text", std::string(1000, 'o'));
  OpenOutcome opened = openExistingForWriting(dir / "text");
  ASSERT_TRUE(opened.ok());
  // Room is asked for far beyond the 1000 bytes held, so a reservation that also moved the end of
  // the file would show in the size.
  const int error = reserveFileSpace(opened.file.descriptor(), 100000);
  if (error == EOPNOTSUPP) GTEST_SKIP() << "the temporary directory's file system cannot reserve";
  EXPECT_EQ(error, 0);
  EXPECT_EQ(statOf(dir / "text").st_size, 1000);
}

// What the signal-checking reserver saw, and how often the handler ran.
volatile sig_atomic_t handled = 0;
// It starts at -1 so that a 0 afterwards proves both that the reserver ran and that the handler
// had not run by then.
volatile sig_atomic_t handledDuringSave = -1;
int testedSignal = 0;

void countSignal(int) {
  handled = handled + 1;
}

// `raise` returns only after the handler has run, unless the signal is blocked. An unblocked
// signal would therefore already be counted when `handled` is read on the next line.
int raiseDuringSave(int descriptor, std::int64_t length) {
  ::raise(testedSignal);
  handledDuringSave = handled;
  return reserveFileSpace(descriptor, length);
}

// The signal is raised in the middle of the save, stays pending while blocked, and is delivered
// once the save lets it through: the count is 0 inside the reserver and 1 when `save` has
// returned.
TEST(SafeSaveTest, DeadlySignalsWaitUntilTheSaveIsDone) {
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    ScratchDirectory dir;
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = countSignal;
    ::sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(signal, &action, &previous), 0);
    handled = 0;
    handledDuringSave = -1;
    testedSignal = signal;

    const SaveOutcome outcome = save(dir / "text", {"text"}, raiseDuringSave);
    // The count is read before the earlier handler comes back, so it covers only what was
    // delivered up to the end of the save.
    const int handledAfter = handled;
    ::sigaction(signal, &previous, nullptr);

    EXPECT_TRUE(outcome.ok()) << signal;
    EXPECT_EQ(handledDuringSave, 0) << signal;
    EXPECT_EQ(handledAfter, 1) << signal;
    EXPECT_EQ(readFile(dir / "text"), "text") << signal;
  }
}

// Given no new set, `sigprocmask` changes nothing and only reports the current mask.
bool isBlocked(int signal) {
  sigset_t mask;
  ::sigprocmask(SIG_BLOCK, nullptr, &mask);
  return ::sigismember(&mask, signal) == 1;
}

// The inner set holds SIGUSR1, which the outer hold has already blocked, and SIGUSR2, which is
// new. Ending the inner hold must free SIGUSR2 alone; unblocking its whole set would free SIGUSR1
// too early. The test needs both signals unblocked when it starts.
TEST(SignalHoldTest, InnerHoldGivesBackOnlyWhatItBlocked) {
  sigset_t outerSet;
  ::sigemptyset(&outerSet);
  ::sigaddset(&outerSet, SIGUSR1);
  sigset_t innerSet = outerSet;
  ::sigaddset(&innerSet, SIGUSR2);
  {
    const SignalHold outer(outerSet);
    // The previous mask is the one from before the hold, so the signal the hold itself blocks is
    // not in it.
    EXPECT_FALSE(::sigismember(&outer.previousMask(), SIGUSR1));
    {
      const SignalHold inner(innerSet);
      EXPECT_TRUE(isBlocked(SIGUSR1));
      EXPECT_TRUE(isBlocked(SIGUSR2));
    }
    EXPECT_TRUE(isBlocked(SIGUSR1));
    EXPECT_FALSE(isBlocked(SIGUSR2));
  }
  EXPECT_FALSE(isBlocked(SIGUSR1));
}

}  // namespace
}  // namespace quorlane::testing
