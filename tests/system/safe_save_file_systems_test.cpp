// The save on real file systems whose ways differ from the common disk's: a full tmpfs, a ramfs
// that cannot reserve room, a copy-on-write btrfs volume, an xfs volume whose extents can be
// shared, an ext4 volume without a free inode, and a vfat volume through FUSE. Each needs root to
// mount and is skipped, saying why, where the machine does not allow it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>

#include "system/copy_beside.h"
#include "system/file_service.h"
#include "system/safe_save.h"
#include "system/save_calls.h"
#include "tests/system/child_process.h"
#include "tests/system/save_test_support.h"
#include "tests/system/scratch_directory.h"
#include "tests/system/scripted_save_calls.h"
#include "tests/system/test_mount.h"

namespace quorlane::testing {
namespace {

// A file system mounted for one test at `disk` inside a scratch directory.
class MountedTest : public ::testing::Test {
 protected:
  // Mounts what `make` makes at `disk`; whether it is mounted, and if not why, `volume` says.
  template <typename Make>
  void mount(Make make) {
    if (::mkdir(disk.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + disk);
    volume.emplace(make(disk));
  }

  ScratchDirectory dir;
  const std::string disk = dir / "disk";
  std::optional<TestMount> volume;  // unmounted before the scratch directory goes
};

using FullTmpfsTest = MountedTest;

TEST_F(FullTmpfsTest, SaveOnAFullDiskLeavesTheOldFileExactly) {
  mount([](const std::string& where) { return TestMount::tmpfs(where, "size=64k"); });
  if (!volume->mounted()) GTEST_SKIP() << volume->whyNot();
  const std::string path = disk + "/text";
  const std::string old(6000, 'o');
  writeFile(path, old);
  ASSERT_TRUE(fillFileSystem(disk + "/filler"));
  for (const ReserverCase& reserver : kReservers) {
    const SaveOutcome outcome = save(path, {std::string(20000, 'n')}, reserver.reserver);
    EXPECT_EQ(outcome.status, SaveStatus::NoRoom) << reserver.label;
    EXPECT_EQ(runsOf(readFile(path)), runsOf(old)) << reserver.label;
  }
  // A shorter text needs no new room and is saved even now.
  EXPECT_TRUE(save(path, {"short"}).ok());
  EXPECT_EQ(readFile(path), "short");
}

TEST_F(FullTmpfsTest, FailedSaveThroughADanglingLinkLeavesNoFile) {
  mount([](const std::string& where) { return TestMount::tmpfs(where, "size=64k"); });
  if (!volume->mounted()) GTEST_SKIP() << volume->whyNot();
  ASSERT_EQ(::symlink("target", (disk + "/link").c_str()), 0);
  ASSERT_TRUE(fillFileSystem(disk + "/filler"));

  const SaveOutcome outcome = save(disk + "/link", {std::string(20000, 'n')});
  EXPECT_EQ(outcome.status, SaveStatus::NoRoom);
  EXPECT_NE(::access((disk + "/target").c_str(), F_OK), 0);
  EXPECT_TRUE(S_ISLNK(statOf(disk + "/link").st_mode));
}

using RamfsTest = MountedTest;

TEST_F(RamfsTest, SavesWhereNoRoomCanBeReserved) {
  mount(TestMount::ramfs);
  if (!volume->mounted()) GTEST_SKIP() << volume->whyNot();
  const std::string path = disk + "/text";
  writeFile(path, std::string(4000, 'o'));
  const ino_t inode = statOf(path).st_ino;

  // The file system answers that it cannot reserve, whatever way the file is open.
  OpenOutcome writing = openExistingForWriting(path);
  ASSERT_TRUE(writing.ok());
  EXPECT_EQ(reserveFileSpace(writing.file.descriptor(), 5000), EOPNOTSUPP);
  ASSERT_TRUE(writing.file.close().ok());

  for (const std::size_t length : {5000u, 100u, 9000u}) {
    const std::string text(length, static_cast<char>('a' + length % 26));
    ASSERT_TRUE(save(path, {text}).ok()) << length;
    EXPECT_EQ(runsOf(readFile(path)), runsOf(text)) << length;
    EXPECT_EQ(statOf(path).st_ino, inode) << length;
  }
}

TEST_F(RamfsTest, LackOfRoomFoundWhileGrowingLeavesTheOldFileExactly) {
  mount(TestMount::ramfs);
  if (!volume->mounted()) GTEST_SKIP() << volume->whyNot();
  const std::string path = disk + "/text";
  const std::string old(1000, 'o');
  writeFile(path, old);
  // A ramfs never fills, so a file-size limit stands for the lack of room, in a child process
  // because of the limit.
  const std::string failures = inChildProcess([&] {
    ChildChecks checks;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const SaveOutcome outcome = save(path, {std::string(3000, 'a'), std::string(3000, 'b')});
    checks.expect(outcome.status == SaveStatus::NoRoom && outcome.error == EFBIG,
                  "the save beyond the limit is not told as a lack of room");
    checks.expect(readFile(path) == old, "the old text changed");
    return checks.failures;
  });
  EXPECT_EQ(failures, "");
}

constexpr off_t kVolumeBytes = 128 << 20;    // about the least mkfs.btrfs makes
constexpr std::size_t kRoomForOnce = 98304;  // room for a 65520-byte text, not for two

class BtrfsTest : public MountedTest {
 protected:
  void SetUp() override {
    const std::string image = dir / "volume.img";
    mount([&](const std::string& where) { return TestMount::btrfs(where, image, kVolumeBytes); });
    if (!volume->mounted()) GTEST_SKIP() << volume->whyNot();
  }

  // Fills the volume so that `room` bytes, about, are left.
  void fillLeaving(std::size_t room) {
    const std::string spare = disk + "/spare";
    writeFile(spare, std::string(room, 's'));
    ASSERT_TRUE(fillFileSystem(disk + "/filler"));
    ASSERT_EQ(::unlink(spare.c_str()), 0);
    ::sync();
  }
};

TEST_F(BtrfsTest, FailedOverwriteOnAFullVolumeLeavesTheOldFileExactly) {
  const std::string path = disk + "/text";
  const std::string old(65520, 'o');
  writeFile(path, old);
  const ino_t inode = statOf(path).st_ino;
  // Room for about half of the new text, which the volume only finds out about while writing,
  // since an overwrite there goes to new room even where a reservation said yes.
  fillLeaving(40960);

  const std::string half(32760, 'n');
  const SaveOutcome outcome = save(path, {half, half});
  EXPECT_EQ(outcome.status, SaveStatus::NoRoom);
  EXPECT_EQ(outcome.error, ENOSPC);
  EXPECT_EQ(runsOf(readFile(path)), runsOf(old));
  EXPECT_EQ(statOf(path).st_ino, inode);
  ASSERT_TRUE(volume->remount());
  EXPECT_EQ(runsOf(readFile(path)), runsOf(old)) << "as the device holds it";

  // What the volume has room for is saved even now.
  EXPECT_TRUE(save(path, {"short"}).ok());
  ASSERT_TRUE(volume->remount());
  EXPECT_EQ(readFile(path), "short");
  EXPECT_EQ(statOf(path).st_ino, inode);
}

// The copy of the new text beside the file takes the room the text needs; the file then takes
// the copy's extents instead of its bytes written anew, so that a volume with room for the text
// once, but not twice, still takes it.
TEST_F(BtrfsTest, AVolumeWithRoomForTheTextOnceTakesIt) {
  const std::string path = disk + "/text";
  writeFile(path, std::string(65520, 'o'));
  ASSERT_EQ(::link(path.c_str(), (disk + "/other").c_str()), 0);
  const ino_t inode = statOf(path).st_ino;
  fillLeaving(kRoomForOnce);

  const std::string text(65520, 'n');
  const SaveOutcome outcome = save(path, {text});
  EXPECT_TRUE(outcome.ok()) << static_cast<int>(outcome.status) << " " << outcome.error;
  ASSERT_TRUE(volume->remount());
  EXPECT_EQ(runsOf(readFile(path)), runsOf(outcome.ok() ? text : std::string(65520, 'o')));
  EXPECT_EQ(runsOf(readFile(disk + "/other")), runsOf(readFile(path)));
  EXPECT_EQ(statOf(path).st_ino, inode);
  EXPECT_EQ(findCopyBeside(path, kSavingCopySuffix), "");
}

TEST_F(BtrfsTest, FailureAtEachStepOfAnOverwriteOnAFullVolume) {
  const struct {
    const char* label;
    int SaveScript::*step;  // the step that fails; nullptr for none
    int error;
    SaveStatus expected;
    bool oldKept;  // whether the old text is whole afterwards
  } cases[] = {
      {"copy kept and put back", nullptr, 0, SaveStatus::NoRoom, true},
      {"no room to keep a copy", &SaveScript::asideError, ENOSPC, SaveStatus::NoRoom, true},
      {"keeping a copy fails", &SaveScript::asideError, EIO, SaveStatus::WriteFailed, true},
      {"no room for the unnamed file", &SaveScript::unnamedError, ENOSPC, SaveStatus::NoRoom, true},
      // One that leaves the file as far as the overwrite came goes last but one, since it keeps
      // the room it took; the failure is told, and the old text is kept in a copy: the clone
      // named beside the file.
      {"putting the copy back fails", &SaveScript::backError, EIO, SaveStatus::Damaged, false},
      // Without a clone, on the volume that case left full, the overwrite is refused at its first
      // byte: the old bytes kept in memory need not go back, and the file is whole.
      {"no copy kept", &SaveScript::unnamedError, EOPNOTSUPP, SaveStatus::NoRoom, true},
  };
  const std::string old(65520, 'o');
  for (const auto& c : cases) writeFile(disk + "/" + c.label, old);
  fillLeaving(40960);

  const std::string half(32760, 'n');
  for (const auto& c : cases) {
    const std::string path = disk + "/" + c.label;
    const SaveCalls calls = scriptedCalls();
    saveScript.clone = cloneFile;
    if (c.step != nullptr) saveScript.*c.step = c.error;
    const SaveOutcome outcome = save(path, {half, half}, calls);
    EXPECT_EQ(outcome.status, c.expected) << c.label;
    if (c.oldKept) {
      EXPECT_EQ(runsOf(readFile(path)), runsOf(old)) << c.label;
    } else {
      ASSERT_FALSE(outcome.oldCopy.empty()) << c.label;
      EXPECT_EQ(runsOf(readFile(outcome.oldCopy)), runsOf(old)) << c.label;
      // A copy the full volume could not take lies in the temporary directory.
      if (outcome.oldCopy.rfind(disk, 0) != 0) {
        EXPECT_EQ(::unlink(outcome.oldCopy.c_str()), 0) << c.label;
      }
    }
  }
}

TEST_F(BtrfsTest, WhereNoCopyCanBeKeptTheReservationStands) {
  const struct {
    const char* label;
    int SaveScript::*step;
    int error;
  } cases[] = {
      {"copy kept", nullptr, 0},
      {"no unnamed files", &SaveScript::unnamedError, EOPNOTSUPP},
      {"extents cannot be shared", &SaveScript::asideError, EXDEV},
  };
  for (const auto& c : cases) {
    const std::string path = disk + "/" + c.label;
    writeFile(path, std::string(10000, 'o'));
    const ino_t inode = statOf(path).st_ino;
    const SaveCalls calls = scriptedCalls();
    saveScript.clone = cloneFile;
    if (c.step != nullptr) saveScript.*c.step = c.error;
    const std::string text(30000, 'n');
    ASSERT_TRUE(save(path, {text}, calls).ok()) << c.label;
    EXPECT_EQ(runsOf(readFile(path)), runsOf(text)) << c.label;
    EXPECT_EQ(statOf(path).st_ino, inode) << c.label;
  }
}

TEST_F(BtrfsTest, IsTakenForAFileSystemThatOverwritesIntoNewRoom) {
  writeFile(disk + "/text", "text");
  OpenOutcome opened = openExistingForWriting(disk + "/text");
  ASSERT_TRUE(opened.ok());
  EXPECT_TRUE(overwritesIntoNewRoom(opened.file.descriptor()));
}

// The old bytes survive a full volume where no clone can be made because the user may write the
// file but not its directory: put back from memory, or else kept in a copy that the outcome
// names. Before, the overwrite stopped after a byte and left the file garbled, in silence.
TEST_F(BtrfsTest, WithoutACloneTheOldTextSurvivesAFullVolume) {
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string locked = disk + "/locked";
  ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
  const std::string path = locked + "/text";
  const std::string old(65520, 'o');
  writeFile(path, old);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const ino_t inode = statOf(path).st_ino;
  fillLeaving(40960);

  std::string oldCopy;
  const std::string failures = inChildProcess([&] {
    ChildChecks checks;
    if (const std::string why = becomeNobody(); !why.empty()) return why;
    const std::string half(32760, 'n');
    const SaveOutcome outcome = save(path, {half, half});
    if (outcome.status == SaveStatus::Damaged) {
      checks.expect(!outcome.oldCopy.empty() && readFile(outcome.oldCopy) == old,
                    "the old text is kept nowhere");
      return checks.failures + "copy:" + outcome.oldCopy;
    }
    checks.expect(outcome.status == SaveStatus::NoRoom, "the lack of room is not told");
    checks.expect(readFile(path) == old, "the old text is not back");
    return checks.failures;
  });
  const std::size_t copyAt = failures.find("copy:");
  EXPECT_EQ(failures.substr(0, copyAt), "");
  if (copyAt != std::string::npos) {
    oldCopy = failures.substr(copyAt + 5);
    EXPECT_EQ(oldCopy.rfind(disk, 0), std::string::npos) << "the directory may not be written";
    EXPECT_EQ(::unlink(oldCopy.c_str()), 0);
  }
  EXPECT_EQ(statOf(path).st_ino, inode);
  ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
  if (oldCopy.empty()) {
    ASSERT_TRUE(volume->remount());
    EXPECT_EQ(runsOf(readFile(path)), runsOf(old)) << "as the device holds it";
  }
}

TEST_F(BtrfsTest, SavedFileKeepsItsInodeLinksAndPermissions) {
  const std::string path = disk + "/text";
  writeFile(path, std::string(100000, 'o'));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(::link(path.c_str(), (disk + "/other").c_str()), 0);
  const ino_t inode = statOf(path).st_ino;

  for (const std::size_t length : {70000u, 200000u, 5u}) {
    const std::string text(length, static_cast<char>('a' + length % 26));
    ASSERT_TRUE(save(path, {text}).ok()) << length;
    EXPECT_EQ(runsOf(readFile(disk + "/other")), runsOf(text)) << length;
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_ino, inode) << length;
    EXPECT_EQ(after.st_nlink, 2u) << length;
    EXPECT_EQ(after.st_mode & 07777, 0640u) << length;
  }
  ASSERT_TRUE(volume->remount());
  EXPECT_EQ(readFile(path), std::string(5, 'f'));
}

constexpr off_t kSmallVolumeBytes = 20 << 20;

class XfsTest : public MountedTest {
 protected:
  void SetUp() override {
    const std::string image = dir / "volume.img";
    mount(
        [&](const std::string& where) { return TestMount::xfs(where, image, kSmallVolumeBytes); });
    if (!volume->mounted()) GTEST_SKIP() << volume->whyNot();
  }
};

// xfs overwrites in place, unless the extents are shared: a clone made there for safety made
// every overwrite need new room, so that a full volume refused even a text that shrinks.
TEST_F(XfsTest, AFullVolumeTakesAShorterTextInPlace) {
  const std::string path = disk + "/text";
  const std::string old(65520, 'o');
  writeFile(path, old);
  const ino_t inode = statOf(path).st_ino;
  ::sync();
  ASSERT_TRUE(fillFileSystem(disk + "/filler"));
  OpenOutcome opened = openExistingForWriting(path);
  ASSERT_TRUE(opened.ok());
  EXPECT_FALSE(overwritesIntoNewRoom(opened.file.descriptor()));
  ASSERT_TRUE(opened.file.close().ok());

  const std::string longer(70000, 'l');
  EXPECT_EQ(save(path, {longer}).status, SaveStatus::NoRoom);
  EXPECT_EQ(runsOf(readFile(path)), runsOf(old));
  const std::string shorter(30000, 'n');
  const SaveOutcome saved = save(path, {shorter});
  EXPECT_TRUE(saved.ok()) << static_cast<int>(saved.status) << " " << saved.error;
  ASSERT_TRUE(volume->remount());
  EXPECT_EQ(runsOf(readFile(path)), runsOf(shorter)) << "as the device holds it";
  EXPECT_EQ(statOf(path).st_ino, inode);
}

class Ext4Test : public MountedTest {
 protected:
  void SetUp() override {
    const std::string image = dir / "volume.img";
    mount([&](const std::string& where) {
      return TestMount::ext4(where, image, kSmallVolumeBytes, kInodes);
    });
    if (!volume->mounted()) GTEST_SKIP() << volume->whyNot();
  }
  static constexpr int kInodes = 32;
};

// A save in place needs no new inode: with every one in use it goes on without the copy beside
// the file, growing or shrinking. Before, the unnamed file for a clone could not be made, and
// every save failed.
TEST_F(Ext4Test, SavesWithEveryInodeInUse) {
  const std::string path = disk + "/text";
  writeFile(path, std::string(20000, 'o'));
  const ino_t inode = statOf(path).st_ino;
  int made = 0;
  for (;; ++made) {
    const std::string name = disk + "/inode" + std::to_string(made);
    const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0) {
      ASSERT_EQ(errno, ENOSPC) << "after " << made << " files";
      break;
    }
    ::close(file);
  }
  for (const std::size_t length : {40000u, 100u}) {
    const std::string text(length, static_cast<char>('a' + length % 26));
    ASSERT_TRUE(save(path, {text}).ok()) << length;
    EXPECT_EQ(runsOf(readFile(path)), runsOf(text)) << length;
  }
  ASSERT_TRUE(volume->remount());
  EXPECT_EQ(readFile(path), std::string(100, 'w'));
  EXPECT_EQ(statOf(path).st_ino, inode);
}

// vfat through FUSE (fusefat) cannot reserve room; on a full disk it takes a write past its room,
// says it wrote every byte and drops those it could not place; and pages of a file read before
// it grew are served from memory afterwards, with zeros where the file now has bytes.
class VfatThroughFuseTest : public MountedTest {
 protected:
  void SetUp() override {
    const std::string image = dir / "volume.img";
    mount([&](const std::string& where) { return TestMount::fuseVfat(where, image, 4 << 20); });
    if (!volume->mounted()) GTEST_SKIP() << volume->whyNot();
  }
};

// Each save is made after the file was read, as the editor reads it when it opens it. Before,
// the save of a growing text on the full volume was told as done and left the file cut short;
// a read-back from the cached pages then failed every growing save on a volume with room.
TEST_F(VfatThroughFuseTest, AGrowingTextIsSavedWholeOrNotAtAll) {
  // 6160 bytes leave 2032 of their last 2048-byte cluster free: the write beyond them is the one
  // a full volume drops.
  const std::string old(6160, 'o');
  const std::string grown(8400, 'g');
  for (const char* name : {"/roomy", "/full"}) writeFile(disk + name, old);
  ASSERT_EQ(readFile(disk + "/roomy"), old);
  const SaveOutcome saved = save(disk + "/roomy", {grown.substr(0, 3000), grown.substr(3000)});
  EXPECT_TRUE(saved.ok()) << static_cast<int>(saved.status) << " " << saved.error;
  EXPECT_EQ(runsOf(readFile(disk + "/roomy")), runsOf(grown));

  ASSERT_TRUE(fillFileSystem(disk + "/filler"));
  ASSERT_EQ(readFile(disk + "/full"), old);
  EXPECT_FALSE(save(disk + "/full", {grown}).ok());
  EXPECT_EQ(runsOf(readFile(disk + "/full")), runsOf(old));
}

}  // namespace
}  // namespace quorlane::testing
