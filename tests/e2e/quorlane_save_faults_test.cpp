// Saves with the built program that cannot go as the user wants: a file or directory the user
// may not write, a device, full and odd file systems (a small tmpfs, ramfs, btrfs), a file that
// was deleted or replaced meanwhile, save as onto a directory or a FIFO, and a signal as the save
// starts. Each failure is told, keeps the old file whole and the text changed in its window, and
// the program ends cleanly afterwards.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/quorlane_faults.h"
#include "tests/e2e/quorlane_session.h"
#include "tests/system/test_mount.h"

namespace quorlane::testing {
namespace {

class QuorlaneSaveFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0); }

  // Starts the program in the scratch directory on `name` and waits for its first line.
  QuorlaneSession& start(const std::string& name, const std::string& firstLine,
                         PtyOptions terminal = {}) {
    session = std::make_unique<QuorlaneSession>(QuorlaneOptions{{name}, dir.path(), terminal});
    EXPECT_TRUE(session->waitReady()) << dump(session->screen());
    EXPECT_TRUE(session->waitFor([&] { return session->textLine(0) == firstLine; }))
        << dump(session->screen());
    return *session;
  }
  // Types `text` at the cursor and waits until the first line reads `firstLine`, modified.
  void edit(const std::string& text, const std::string& firstLine) {
    session->type(text);
    EXPECT_TRUE(session->waitFor([&] {
      return session->textLine(0) == firstLine && session->showsModifiedMark();
    })) << dump(session->screen());
  }
  // After a failed save the window still holds the changed text, marked as changed.
  bool keepsTheChangedText(const std::string& firstLine) {
    return session->waitFor(
        [&] { return session->textLine(0) == firstLine && session->showsModifiedMark(); });
  }

  ScratchDirectory dir;
  std::unique_ptr<QuorlaneSession> session;
};

TEST_F(QuorlaneSaveFaultsTest, AReadOnlyFileLoadsButIsNotWritten) {
  writeFile(dir / "fixed.txt", "old\r\n");
  ASSERT_EQ(::chmod((dir / "fixed.txt").c_str(), 0444), 0);
  PtyOptions terminal;
  terminal.unprivileged = true;
  QuorlaneSession& s = start("fixed.txt", "old", terminal);
  edit("new ", "new old");
  s.press("F2");
  EXPECT_TRUE(dismissesError(s, createError(dir / "fixed.txt")));
  EXPECT_TRUE(keepsTheChangedText("new old")) << dump(s.screen());
  EXPECT_EQ(readFile(dir / "fixed.txt"), "old\r\n");
  EXPECT_TRUE(leavesCleanly(s));
  EXPECT_EQ(readFile(dir / "fixed.txt"), "old\r\n");
}

// A directory the user may not write holds files the user may: they save in place, while a new
// name there cannot be made.
TEST_F(QuorlaneSaveFaultsTest, InAReadOnlyDirectoryAFileSavesInPlaceButANewNameIsRefused) {
  ASSERT_EQ(::mkdir((dir / "shut").c_str(), 0755), 0);
  writeFile(dir / "shut/open.txt", "old\r\n");
  ASSERT_EQ(::chmod((dir / "shut/open.txt").c_str(), 0666), 0);
  ASSERT_EQ(::chmod((dir / "shut").c_str(), 0555), 0);
  const ino_t inode = statOf(dir / "shut/open.txt").st_ino;
  PtyOptions terminal;
  terminal.unprivileged = true;
  QuorlaneSession& s = start("shut/open.txt", "old", terminal);
  edit("new ", "new old");
  EXPECT_TRUE(savesAs(s, "shut/open.txt", "new old\r\n"));
  EXPECT_EQ(statOf(dir / "shut/open.txt").st_ino, inode);

  edit("more ", "new more old");
  saveAsNamed(s, dir / "shut/new.txt");
  EXPECT_TRUE(dismissesError(s, createError(dir / "shut/new.txt")));
  EXPECT_TRUE(keepsTheChangedText("new more old")) << dump(s.screen());
  EXPECT_NE(::access((dir / "shut/new.txt").c_str(), F_OK), 0);
  EXPECT_TRUE(leavesCleanly(s));
  ASSERT_EQ(::chmod((dir / "shut").c_str(), 0755), 0);
}

// Save as onto names that are no regular file: refused at once, nothing touched.
TEST_F(QuorlaneSaveFaultsTest, SaveAsOntoADeviceOrAFifoIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  writeFile(dir / "text.txt", "old\r\n");
  QuorlaneSession& s = start("text.txt", "old");
  edit("new ", "new old");
  for (const std::string& target : {std::string("/dev/full"), dir / "fifo"}) {
    saveAsNamed(s, target);
    EXPECT_TRUE(dismissesError(s, createError(target))) << target;
    EXPECT_TRUE(keepsTheChangedText("new old")) << target << dump(s.screen());
  }
  EXPECT_TRUE(S_ISFIFO(statOf(dir / "fifo").st_mode));
  EXPECT_TRUE(S_ISCHR(statOf("/dev/full").st_mode));
  EXPECT_EQ(readFile(dir / "text.txt"), "old\r\n");
  EXPECT_TRUE(leavesCleanly(s));
}

// Save as onto a directory goes into it, as the file dialog does with any directory named.
TEST_F(QuorlaneSaveFaultsTest, SaveAsOntoADirectoryGoesIntoIt) {
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
  writeFile(dir / "sub/inside.txt", "inside\r\n");
  writeFile(dir / "text.txt", "old\r\n");
  QuorlaneSession& s = start("text.txt", "old");
  edit("new ", "new old");
  saveAsNamed(s, "sub");
  EXPECT_TRUE(s.waitFor([&] { return s.shows(" Сохpанить под именем ") && s.shows("inside.txt"); }))
      << dump(s.screen());
  s.press("Esc");
  EXPECT_TRUE(s.waitForNoText(" Сохpанить под именем ")) << dump(s.screen());
  EXPECT_TRUE(keepsTheChangedText("new old")) << dump(s.screen());
  EXPECT_TRUE(S_ISDIR(statOf(dir / "sub").st_mode));
  EXPECT_EQ(readFile(dir / "text.txt"), "old\r\n");
  EXPECT_TRUE(leavesCleanly(s));
}

// A file system mounted for one test at `disk` in the scratch directory, unmounted before it.
class QuorlaneSaveOnDiskTest : public QuorlaneSaveFaultsTest {
 protected:
  void TearDown() override {
    session.reset();
    volume.reset();
  }
  template <typename Make>
  bool mount(Make make) {
    if (::mkdir(disk.c_str(), 0755) != 0) return false;
    volume.emplace(make(disk));
    return volume->mounted();
  }

  const std::string disk = dir / "disk";
  std::optional<TestMount> volume;
};

TEST_F(QuorlaneSaveOnDiskTest, OnAFullTmpfsTheOldFileStaysWhole) {
  if (!mount([](const std::string& where) { return TestMount::tmpfs(where, "size=64k"); }))
    GTEST_SKIP() << volume->whyNot();
  const std::string old(6000, 'o');
  writeFile(disk + "/text", old);
  ASSERT_TRUE(fillFileSystem(disk + "/filler"));
  QuorlaneSession& s = start("disk/text", std::string(78, 'o'));
  // More than the last block the file has can take.
  s.paste(std::string(3000, 'n'));
  EXPECT_TRUE(s.waitFor([&] { return s.showsModifiedMark(); })) << dump(s.screen());
  s.press("F2");
  EXPECT_TRUE(dismissesError(s, writeError(disk + "/text")));
  EXPECT_TRUE(s.waitFor([&] { return s.showsModifiedMark(); })) << dump(s.screen());
  EXPECT_EQ(readFile(disk + "/text"), old);
  // With room made, the same text saves.
  ASSERT_EQ(::unlink((disk + "/filler").c_str()), 0);
  EXPECT_TRUE(savesAs(s, "disk/text", std::string(3000, 'n') + old));
  EXPECT_TRUE(leavesCleanly(s));
}

// A ramfs cannot reserve room: the save writes the bytes beyond the old end first, so that a
// file-size limit met there leaves the old file whole.
TEST_F(QuorlaneSaveOnDiskTest, OnARamfsTheSaveGoesWithoutAReservation) {
  if (!mount([](const std::string& where) { return TestMount::ramfs(where); }))
    GTEST_SKIP() << volume->whyNot();
  const std::string old(1000, 'o');
  writeFile(disk + "/text", old);
  PtyOptions terminal;
  terminal.limits.push_back({RLIMIT_FSIZE, 4096, 4096});
  QuorlaneSession& s = start("disk/text", std::string(78, 'o'), terminal);
  edit("x", "x" + std::string(77, 'o'));
  EXPECT_TRUE(savesAs(s, "disk/text", "x" + old));
  s.paste(std::string(5000, 'n'));
  EXPECT_TRUE(s.waitFor([&] { return s.showsModifiedMark(); })) << dump(s.screen());
  s.press("F2");
  EXPECT_TRUE(dismissesError(s, writeError(disk + "/text")));
  EXPECT_TRUE(s.waitFor([&] { return s.showsModifiedMark(); })) << dump(s.screen());
  EXPECT_EQ(readFile(disk + "/text"), "x" + old);
  EXPECT_TRUE(leavesCleanly(s));
}

// On a copy-on-write volume an overwrite needs new room; where the volume runs out part way, the
// old bytes kept aside are put back.
TEST_F(QuorlaneSaveOnDiskTest, OnAFullBtrfsTheOldFileStaysWhole) {
  const std::string image = dir / "volume.img";
  if (!mount([&](const std::string& where) { return TestMount::btrfs(where, image, 128 << 20); }))
    GTEST_SKIP() << volume->whyNot();
  const std::string old(60000, 'o');
  writeFile(disk + "/text", old);
  writeFile(disk + "/spare", std::string(40960, 's'));
  ASSERT_TRUE(fillFileSystem(disk + "/filler"));
  ASSERT_EQ(::unlink((disk + "/spare").c_str()), 0);
  ::sync();
  QuorlaneSession& s = start("disk/text", std::string(78, 'o'));
  edit("x", "x" + std::string(77, 'o'));
  s.press("F2");
  EXPECT_TRUE(dismissesError(s, writeError(disk + "/text")));
  EXPECT_TRUE(keepsTheChangedText("x" + std::string(77, 'o'))) << dump(s.screen());
  EXPECT_EQ(readFile(disk + "/text"), old);
  EXPECT_TRUE(leavesCleanly(s));
  session.reset();
  ASSERT_TRUE(volume->remount());
  EXPECT_EQ(readFile(disk + "/text"), old) << "as the device holds it";
}

// A file deleted while its window is open is made again by the save; where its directory went
// with it, the save cannot make it and says so, keeping the text.
TEST_F(QuorlaneSaveFaultsTest, AFileDeletedMeanwhileIsMadeAgain) {
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
  writeFile(dir / "sub/gone.txt", "gone\r\n");
  writeFile(dir / "text.txt", "old\r\n");
  session = std::make_unique<QuorlaneSession>(
      QuorlaneOptions{{"sub/gone.txt", "text.txt"}, dir.path(), {}});
  QuorlaneSession& s = *session;
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "old"; })) << dump(s.screen());
  ASSERT_EQ(::unlink((dir / "text.txt").c_str()), 0);
  edit("new ", "new old");
  EXPECT_TRUE(savesAs(s, "text.txt", "new old\r\n"));

  s.press("Shift-F6");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(0) == "gone"; })) << dump(s.screen());
  ASSERT_EQ(::unlink((dir / "sub/gone.txt").c_str()), 0);
  ASSERT_EQ(::rmdir((dir / "sub").c_str()), 0);
  edit("still ", "still gone");
  s.press("F2");
  EXPECT_TRUE(dismissesError(s, createError(dir / "sub/gone.txt")));
  EXPECT_TRUE(keepsTheChangedText("still gone")) << dump(s.screen());
  EXPECT_TRUE(leavesCleanly(s));
  EXPECT_EQ(s.fileNames(), std::vector<std::string>{"text.txt"});
}

// A file replaced meanwhile by another one under its name (as a program that saves by renaming
// does): the save goes to the file the name now names, not to the one that is gone.
TEST_F(QuorlaneSaveFaultsTest, AFileReplacedMeanwhileGetsTheSaveUnderItsName) {
  writeFile(dir / "text.txt", "old\r\n");
  QuorlaneSession& s = start("text.txt", "old");
  writeFile(dir / "other.tmp", "replaced\r\n");
  ASSERT_EQ(::rename((dir / "other.tmp").c_str(), (dir / "text.txt").c_str()), 0);
  const ino_t replacement = statOf(dir / "text.txt").st_ino;
  edit("new ", "new old");
  EXPECT_TRUE(savesAs(s, "text.txt", "new old\r\n"));
  EXPECT_EQ(statOf(dir / "text.txt").st_ino, replacement);
  EXPECT_EQ(s.fileNames(), std::vector<std::string>{"text.txt"});
  EXPECT_TRUE(leavesCleanly(s));
}

// SIGTERM as the save starts: the save is not cut short, and the text is not lost whichever
// comes first: either the file holds it, or the file is as it was and the rescue copy holds it.
TEST_F(QuorlaneSaveFaultsTest, ASignalAsASaveStartsLosesNothing) {
  const std::string old = std::string(30000, 'o') + "\r\n";
  writeFile(dir / "text.txt", old);
  QuorlaneSession& s = start("text.txt", std::string(78, 'o'));
  edit("new ", "new " + std::string(74, 'o'));
  s.press("F2");
  s.signal(SIGTERM);
  EXPECT_TRUE(endsCleanly(s));
  const std::string text = "new " + old;
  if (s.readFile("text.txt") == text) {
    EXPECT_EQ(s.fileNames(), std::vector<std::string>{"text.txt"});
  } else {
    EXPECT_EQ(s.readFile("text.txt"), old);
    EXPECT_EQ(s.readFile("text.txt.save"), text);
  }
}

}  // namespace
}  // namespace quorlane::testing
