/*
 * Checks opening, creating, reading, writing, cutting and closing files through the file service,
 * on real files in a scratch directory. openFile follows the mode last given to setFileOpenMode,
 * which the fixture sets to read-only before a test; openExistingForWriting and createNewFile are
 * called without choosing a mode. An open yields an outcome holding a status, an error number and
 * the file handle, and the tests then work through that handle and read the file back to see what
 * reached it. One check runs in a child process because it may give up the user's identity for
 * good.
 */
#include "system/file_service.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "system/file_handle.h"
#include "system/file_status.h"
#include "system/program_state.h"
#include "tests/system/child_process.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

// Every test has a program state of its own, in the mode the program runs in.
class FileServiceTest : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so the program state is in place when the mode is
  // set. Tests that need another mode set it themselves before calling openFile.
  void SetUp() override { setFileOpenMode(FileOpenMode::ReadOnly); }

  ProgramState state;
  ScratchDirectory dir;
};

// Makes a name that is not a regular file; returns its path.
using NonRegularMaker = std::function<std::string(const ScratchDirectory&)>;

// Nothing ever opens the other end, so a plain blocking open of this FIFO for reading alone or
// writing alone would wait without end.
std::string makeFifo(const ScratchDirectory& dir) {
  const std::string path = dir / "fifo";
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  return path;
}

std::string makeSubdirectory(const ScratchDirectory& dir) {
  const std::string path = dir / "sub";
  if (::mkdir(path.c_str(), 0700) != 0) throw std::runtime_error("mkdir failed");
  return path;
}

// Binding is what creates the name in the file system, and closing the socket does not remove it,
// so the path still names a socket afterwards.
std::string makeSocket(const ScratchDirectory& dir) {
  const std::string path = dir / "sock";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the copy stops one byte short of the array, so the name stays
  // zero-terminated. The scratch path must fit in sun_path, which is far shorter than PATH_MAX.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("bind failed");
  ::close(listener);
  return path;
}

// The label only marks failure messages; make runs inside the test, so the name is created in that
// case's own directory.
struct NonRegularCase {
  const char* label;
  NonRegularMaker make;
};

// The system treats these kinds differently: a directory opens for reading but not for writing, a
// socket cannot be opened at all, and /dev/null opens in any mode. The status must be NotRegular
// for all of them. The last maker ignores its directory, since the device already exists.
const NonRegularCase kNonRegularNames[] = {
    {"fifo without a writer", makeFifo},
    {"directory", makeSubdirectory},
    {"socket", makeSocket},
    {"character device", [](const ScratchDirectory&) { return std::string("/dev/null"); }},
};

TEST_F(FileServiceTest, NonRegularNamesAreRefusedAtOnceInEveryModeAndEveryOpen) {
  // An open that blocks ends the test program here instead of hanging it.
  ::alarm(10);
  for (const NonRegularCase& item : kNonRegularNames) {
    ScratchDirectory own;
    const std::string path = item.make(own);
    for (const FileOpenMode mode :
         {FileOpenMode::ReadOnly, FileOpenMode::WriteOnly, FileOpenMode::ReadWrite}) {
      setFileOpenMode(mode);
      const OpenOutcome opened = openFile(path);
      EXPECT_EQ(opened.status, FileStatus::NotRegular)
          << item.label << " mode " << static_cast<int>(mode);
      EXPECT_FALSE(opened.file.isOpen()) << item.label;
    }
    const OpenOutcome writing = openExistingForWriting(path);
    EXPECT_EQ(writing.status, FileStatus::NotRegular) << item.label;
    EXPECT_FALSE(writing.file.isOpen()) << item.label;
    // The name is taken, whatever kind of thing holds it, so creation answers Exists and not
    // NotRegular.
    EXPECT_EQ(createNewFile(path).status, FileStatus::Exists) << item.label;
  }
  ::alarm(0);
}

TEST_F(FileServiceTest, OpenFileFailuresAreToldApart) {
  writeFile(dir / "plain", "x");
  // missing/inner lacks a directory on the way, while plain/inner has a regular file where a
  // directory must be, hence the different statuses. 300 characters exceed the 255 bytes that
  // common Linux file systems allow for one name. The last path keeps its zero byte through the
  // explicit length.
  const struct {
    std::string path;
    FileStatus expected;
  } cases[] = {
      {dir / "missing", FileStatus::NotFound},
      {dir / "missing/inner", FileStatus::NotFound},
      {dir / "plain/inner", FileStatus::NotDirectory},
      {dir / std::string(300, 'n'), FileStatus::InvalidName},
      {std::string("bad\0name", 8), FileStatus::InvalidName},
  };
  for (const auto& c : cases) {
    const OpenOutcome opened = openFile(c.path);
    EXPECT_EQ(opened.status, c.expected) << c.path;
    EXPECT_NE(opened.error, 0) << c.path;
  }
}

TEST_F(FileServiceTest, FileOpenModeDecidesWhetherTheFileMayBeWritten) {
  const struct {
    FileOpenMode mode;
    bool readable;
    bool writable;
  } cases[] = {
      {FileOpenMode::ReadOnly, true, false},
      {FileOpenMode::WriteOnly, false, true},
      {FileOpenMode::ReadWrite, true, true},
  };
  for (const auto& c : cases) {
    const std::string path = dir / ("mode" + std::to_string(static_cast<int>(c.mode)));
    writeFile(path, "abc");
    setFileOpenMode(c.mode);
    OpenOutcome opened = openFile(path);
    ASSERT_TRUE(opened.ok());
    char byte = 0;
    // This read also decides where the write below lands. When allowed, it moves the position to
    // 1, and Z replaces b: "aZc". In write-only mode it fails, the position stays at 0, and Z
    // replaces a: "Zbc".
    EXPECT_EQ(opened.file.read(std::span<char>(&byte, 1)).ok(), c.readable);
    const IoOutcome written = opened.file.write("Z");
    EXPECT_EQ(written.ok(), c.writable);
    if (!c.writable) {
      EXPECT_EQ(written.count, 0u);
      EXPECT_EQ(written.error, EBADF);
    }
    EXPECT_TRUE(opened.file.close().ok());
    EXPECT_EQ(readFile(path), c.writable ? (c.readable ? "aZc" : "Zbc") : "abc");
  }
}

// A file opened to be read never makes a read wait: one the system makes up as it is read
// (/proc/kmsg) would otherwise hold a load that reads to the end for as long as nothing new
// comes. The opens for writing wait as writes do.
TEST_F(FileServiceTest, ReadsOfAnOpenedFileNeverWait) {
  writeFile(dir / "text", "abc");
  // The outcome passed in is a temporary that lives until the whole call expression ends, so its
  // descriptor is still open when the flags are read.
  const auto nonBlocking = [](const OpenOutcome& opened) {
    return opened.ok() && (::fcntl(opened.file.descriptor(), F_GETFL) & O_NONBLOCK) != 0;
  };
  EXPECT_TRUE(nonBlocking(openFile(dir / "text")));
  EXPECT_FALSE(nonBlocking(openExistingForWriting(dir / "text")));
  EXPECT_FALSE(nonBlocking(createNewFile(dir / "new")));
}

TEST_F(FileServiceTest, CreateNewFileNeverReplacesAnything) {
  writeFile(dir / "taken", "old text");
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);

  const OpenOutcome taken = createNewFile(dir / "taken");
  EXPECT_EQ(taken.status, FileStatus::Exists);
  EXPECT_EQ(taken.error, EEXIST);
  EXPECT_EQ(readFile(dir / "taken"), "old text");

  // A link that leads nowhere still takes its name: creating through it would make a file
  // somewhere else.
  EXPECT_EQ(createNewFile(dir / "dangling").status, FileStatus::Exists);
  // access follows links, so this looks for the link's target, which must not have come into
  // being.
  EXPECT_NE(::access((dir / "nowhere").c_str(), F_OK), 0);

  OpenOutcome fresh = createNewFile(dir / "fresh");
  ASSERT_TRUE(fresh.ok());
  EXPECT_EQ(fresh.file.size().size, 0);
  EXPECT_TRUE(fresh.file.write("new").ok());
  EXPECT_TRUE(fresh.file.close().ok());
  EXPECT_EQ(readFile(dir / "fresh"), "new");
  EXPECT_EQ(createNewFile(dir / "missing/inner").status, FileStatus::NotFound);
}

// The access a descriptor was opened with.
int accessOf(const FileHandle& file) {
  // The access mode is a small number under a mask, not a set of separate bits: O_RDONLY is 0 on
  // Linux. Compare the result for equality with O_RDONLY, O_WRONLY or O_RDWR.
  return ::fcntl(file.descriptor(), F_GETFL) & O_ACCMODE;
}

TEST_F(FileServiceTest, OpenExistingForWritingReadsWherePermittedAndNeverCreates) {
  writeFile(dir / "old", "0123456789");
  OpenOutcome old = openExistingForWriting(dir / "old");
  ASSERT_TRUE(old.ok());
  EXPECT_EQ(accessOf(old.file), O_RDWR);
  EXPECT_TRUE(old.file.write("ab").ok());
  EXPECT_TRUE(old.file.close().ok());
  // Only the first two bytes change; the rest shows that opening did not empty the file.
  EXPECT_EQ(readFile(dir / "old"), "ab23456789");

  ASSERT_EQ(::symlink("nothing", (dir / "dangling").c_str()), 0);
  for (const char* name : {"missing", "dangling"}) {
    EXPECT_EQ(openExistingForWriting(dir / name).status, FileStatus::NotFound) << name;
    EXPECT_NE(::access((dir / name).c_str(), F_OK), 0) << name;
  }
  // Checked by the target's own name, because opening through the dangling link with permission to
  // create would have made this file.
  EXPECT_NE(::access((dir / "nothing").c_str(), F_OK), 0);

  // A file its user may write but not read is opened for writing alone; permissions bind only
  // a user who is not root.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  writeFile(dir / "write-only", "x");
  ASSERT_EQ(::chmod((dir / "write-only").c_str(), 0222), 0);
  // Dropping root through setuid cannot be undone, so it happens in a child. The text returned
  // here reaches the parent, and an empty one means success.
  const std::string failures = inChildProcess([&] {
    ChildChecks checks;
    // A user who is not root is already bound by mode 0222, even as the owner, and needs no change
    // of identity.
    if (::geteuid() == 0) {
      if (const std::string why = becomeNobody(); !why.empty()) return why;
    }
    OpenOutcome writeOnly = openExistingForWriting(dir / "write-only");
    checks.expect(writeOnly.ok(), "a file that may only be written is not opened");
    // Asking ok() first keeps accessOf from querying a handle that was never opened.
    checks.expect(writeOnly.ok() && accessOf(writeOnly.file) == O_WRONLY,
                  "it is not open for writing alone");
    return checks.failures;
  });
  EXPECT_EQ(failures, "");
}

TEST_F(FileServiceTest, ReadMovesWhatTheFileHoldsAndTellsAShortRead) {
  writeFile(dir / "text", "hello");
  OpenOutcome opened = openFile(dir / "text");
  ASSERT_TRUE(opened.ok());
  std::string into(3, '\0');
  IoOutcome first = opened.file.read(into);
  EXPECT_TRUE(first.ok());
  EXPECT_EQ(first.count, 3u);
  EXPECT_EQ(into, "hel");

  // The buffer's size is the number of bytes asked for. Of the 5 bytes in "hello", 3 are gone, so
  // asking for 8 yields 2 and the status Short, with error 0 because nothing failed.
  into.assign(8, '\0');
  const IoOutcome rest = opened.file.read(into);
  EXPECT_EQ(rest.status, FileStatus::Short);
  EXPECT_EQ(rest.count, 2u);
  EXPECT_EQ(rest.error, 0);
  EXPECT_EQ(into.substr(0, 2), "lo");

  const IoOutcome atEnd = opened.file.read(into);
  EXPECT_EQ(atEnd.status, FileStatus::Short);
  EXPECT_EQ(atEnd.count, 0u);
  // Even at the end of the file, a read of no bytes gets all it asked for, so it is Ok and not
  // Short.
  EXPECT_TRUE(opened.file.read(std::span<char>{}).ok());
}

TEST_F(FileServiceTest, TruncateCutsAndExtendsWithoutMovingThePosition) {
  writeFile(dir / "cut", "abcdefgh");
  setFileOpenMode(FileOpenMode::ReadWrite);
  OpenOutcome opened = openFile(dir / "cut");
  ASSERT_TRUE(opened.ok());
  FileHandle& file = opened.file;
  // Leaves the position at 2. Cutting to 4 gives "ABcd", extending to 6 adds two zero bytes, and
  // the later write of "C" lands at index 2, giving "ABCd" and the two zeros.
  ASSERT_TRUE(file.write("AB").ok());
  ASSERT_TRUE(file.truncate(4).ok());
  EXPECT_EQ(file.size().size, 4);
  ASSERT_TRUE(file.truncate(6).ok());
  EXPECT_EQ(file.size().size, 6);
  EXPECT_TRUE(file.write("C").ok());
  EXPECT_TRUE(file.sync().ok());
  EXPECT_TRUE(file.close().ok());
  EXPECT_EQ(readFile(dir / "cut"), std::string("ABCd\0\0", 6));
  EXPECT_EQ(file.truncate(1).status, FileStatus::Failed);
}

TEST_F(FileServiceTest, EachCallReportsItsOwnOutcome) {
  writeFile(dir / "text", "abc");
  OpenOutcome opened = openFile(dir / "text");
  ASSERT_TRUE(opened.ok());
  // An error left behind by an earlier call must not colour the next one.
  ASSERT_FALSE(openFile(dir / "missing").ok());
  // errno is set to a different error before each of the calls that follow. They succeed, and
  // success does not clear errno, so an outcome that copied it regardless would show the stale
  // number.
  errno = EIO;
  const SizeOutcome size = opened.file.size();
  EXPECT_TRUE(size.ok());
  EXPECT_EQ(size.error, 0);
  errno = ENOSPC;
  // Exactly the file's three bytes are asked for, so the read is complete and Ok.
  std::string into(3, '\0');
  const IoOutcome read = opened.file.read(into);
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.error, 0);
  errno = EBADF;
  const FileOutcome closed = opened.file.close();
  EXPECT_TRUE(closed.ok());
  EXPECT_EQ(closed.error, 0);
}

TEST_F(FileServiceTest, ClosedHandleRefusesWorkAndClosesOnlyOnce) {
  writeFile(dir / "text", "abc");
  OpenOutcome opened = openFile(dir / "text");
  ASSERT_TRUE(opened.ok());
  FileHandle moved = std::move(opened.file);
  // Looking at the handle after the move is deliberate: the source must have given up its
  // descriptor, or two handles would close the same one.
  EXPECT_FALSE(opened.file.isOpen());
  ASSERT_TRUE(moved.isOpen());
  EXPECT_TRUE(moved.close().ok());
  EXPECT_FALSE(moved.isOpen());
  // A second close is Ok and does nothing. Passing the old number to the system again could close
  // an unrelated file that has since been given it.
  EXPECT_TRUE(moved.close().ok());
  EXPECT_EQ(moved.size().status, FileStatus::Failed);
  EXPECT_EQ(moved.size().error, EBADF);
  EXPECT_EQ(moved.write("x").error, EBADF);
}

TEST(FileStatusTest, ErrorNumbersMapToTheStatusesCallersTellApart) {
  // Several errors share a status where callers need not tell them apart: a read-only file system
  // counts as denied access, and a used-up quota or a file grown too large as no space. ENXIO is
  // what Linux gives for opening a socket, or for a non-blocking write-only open of a FIFO without
  // a reader. EIO has no status of its own and becomes Failed.
  const struct {
    int error;
    FileStatus expected;
  } cases[] = {
      {0, FileStatus::Ok},
      {ENOENT, FileStatus::NotFound},
      {ENOTDIR, FileStatus::NotDirectory},
      {EACCES, FileStatus::AccessDenied},
      {EROFS, FileStatus::AccessDenied},
      {EEXIST, FileStatus::Exists},
      {EISDIR, FileStatus::NotRegular},
      {ENXIO, FileStatus::NotRegular},
      {ENOSPC, FileStatus::NoSpace},
      {EDQUOT, FileStatus::NoSpace},
      {EFBIG, FileStatus::NoSpace},
      {ENAMETOOLONG, FileStatus::InvalidName},
      {EIO, FileStatus::Failed},
  };
  for (const auto& c : cases) EXPECT_EQ(fileStatusFromErrno(c.error), c.expected) << c.error;
}

}  // namespace
}  // namespace quorlane::testing
