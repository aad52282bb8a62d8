// The file editor on a scratch directory: the block steps of its storage, loading (sizes up to
// the limit, missing names created, names that are not readable files refused at once), saving
// in place whatever the gap's place with the look-alike letters written, the create and write
// errors with the old file kept whole, save as, and the questions before a changed text goes.
#include "editor/file_editor_view.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "framework/core/group.h"
#include "system/file_service.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/scripted_dialogs.h"
#include "tests/system/scratch_directory.h"
#include "tests/system/scripted_save_calls.h"

namespace quorlane::testing {
namespace {

// The command a scripted save-as dialog returns when a name was accepted. The name itself travels
// as the second part of the Answer, so accepting with an empty name can be scripted too.
constexpr std::uint16_t kAnswerSaveAs = CmdFileAccept;
using Answer = ScriptedDialogs::Answer;

// The process's working directory for the life of the object.
class WorkingDirectory {
 public:
  // The old directory is read before the change, since afterwards it could no longer be found. If
  // it cannot be read, previous_ stays empty and the destructor leaves the process where it is.
  // Failures are reported with ADD_FAILURE because the fatal ASSERT macros cannot be used in a
  // constructor.
  explicit WorkingDirectory(const std::string& path) {
    char previous[4096];
    if (::getcwd(previous, sizeof previous) != nullptr) previous_ = previous;
    if (::chdir(path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path;
  }
  // The object is a local of the test body, so the process leaves the scratch directory before the
  // fixture's dir member is destroyed.
  ~WorkingDirectory() {
    if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back";
  }
  // A copy would change the directory back a second time when it is destroyed.
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  // The directory as the system names it (the temporary directory may lie behind a link).
  static std::string current() {
    char path[4096];
    return ::getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string();
  }

 private:
  std::string previous_;
};

// The editors are made in the test bodies and go before the fixture's members, so the allocator
// outlives the blocks it gave them. GoogleTest builds a new fixture for each test, so a capacity
// limit or a scripted answer set in one does not reach the next.
class FileEditorTest : public EditorTest {
 protected:
  // The constructor itself loads or creates the file, and its dialogs are already recorded when
  // open returns. Whatever should influence the load, such as a capacity limit or the open mode,
  // has to be set before this call. An empty name gives an editor without a file.
  std::unique_ptr<FileEditorView> open(const std::string& name) {
    return std::make_unique<FileEditorView>(viewBounds(), nullptr, nullptr, nullptr, name,
                                            allocator);
  }
  // An editor on a new file `name` in the scratch directory holding `text`.
  std::unique_ptr<FileEditorView> openWith(const std::string& name, const std::string& text) {
    // The file is written anew on each call, so loops that reuse a name do not start from the text
    // the previous case saved.
    writeFile(dir / name, text);
    return open(dir / name);
  }
  // The validity query answers whether the load worked. It asks the user nothing, even when the
  // text is changed, so it can be called without a scripted answer.
  static bool valid(FileEditorView& editor) { return editor.canClose(CmdValidityCheck); }

  ScratchDirectory dir;
  BufferAllocator allocator;
  // Questions are recorded in calls and answered from answers in order. A save-as dialog with no
  // answer scripted counts as cancelled.
  ScriptedDialogs dialogs;
};

// 61440 is 15 steps of 4096. A sixteenth step would be 65536, which a 16-bit size cannot hold, so
// 61441 gets 65520 instead. A request of 65535 also gets 65520, less than it wanted, so a caller
// has to check for sizes above the limit itself. Zero still gets one whole step.
TEST(FileEditorBlockSize, GrowsInStepsOf4096UpTo65520) {
  const struct {
    std::uint16_t wanted, block;
  } cases[] = {{0, 4096},      {1, 4096},      {4096, 4096},   {4097, 8192},
               {61440, 61440}, {61441, 65520}, {65520, 65520}, {65535, 65520}};
  for (const auto& c : cases) EXPECT_EQ(fileEditorBlockSize(c.wanted), c.block) << c.wanted;
}

// The text is 3510 bytes, 3506 after the deletion, with 4 more kept for undo. Both parts have to
// fit in the smallest block the loop asks for, which is 4096.
TEST_F(FileEditorTest, ResizeKeepsTheTextAroundTheGapAndTheUndoBytes) {
  const std::string text = std::string(3000, 'a') + "0123456789" + std::string(500, 'z');
  auto editor = openWith("t", text);
  editor->setCursor(3000, 0);
  editor->deleteRange(3000, 3004, false);  // "0123" kept for undo at the gap's top
  const std::string shown = textOf(*editor);
  ASSERT_EQ(savedOf(*editor), "0123");
  // The blocks become 12288, 65520, 8192 and 4096 in turn, so the text and the undo bytes are
  // moved while growing and while shrinking.
  for (const int size : {9000, 61441, 5000, 0}) {
    ASSERT_TRUE(editor->resizeBuffer(static_cast<std::uint16_t>(size))) << size;
    EXPECT_EQ(editor->storage().bufferSize(), fileEditorBlockSize(static_cast<std::uint16_t>(size)))
        << size;
    // The size the storage believes it has must agree with the block the allocator really gave, or
    // later edits would run past its end.
    EXPECT_EQ(allocator.blockSize(editor->storage().block()), editor->storage().bufferSize())
        << size;
    EXPECT_EQ(textOf(*editor), shown) << size;
    EXPECT_EQ(savedOf(*editor), "0123") << size;
    EXPECT_TRUE(invariantsHold(*editor)) << size;
  }
  // Beyond what any block holds, and past what the allocator gives: refused, nothing changed.
  EXPECT_FALSE(editor->resizeBuffer(65521));
  // 8193 rounds up to a block of 12288, which is over this limit. The loop left the block at 4096,
  // and the refusal must leave it so.
  allocator.setCapacityLimit(8192);
  EXPECT_FALSE(editor->resizeBuffer(8193));
  EXPECT_EQ(editor->storage().bufferSize(), 4096);
  EXPECT_EQ(textOf(*editor), shown);
  // Undo puts "0123" back from the bytes in the gap, which shows that they came through the four
  // resizes and both refusals with their contents and place intact.
  editor->undoLastChange();
  EXPECT_EQ(textOf(*editor), text);
}

// After a load the cursor is at 0 and the gap lies before the text. Sizes 4096 and 65520 fill
// their blocks exactly and leave a gap of 0, while 4097 leaves 8192 - 4097 = 4095.
TEST_F(FileEditorTest, LoadPutsTheWholeFileBehindTheGap) {
  const struct {
    std::size_t size;
    std::uint16_t block;
  } cases[] = {{0, 4096}, {1, 4096}, {4096, 4096}, {4097, 8192}, {65520, 65520}};
  for (const auto& c : cases) {
    std::string text(c.size, 'x');
    // Lone carriage returns at 0, 7, 14 and so on would show up as a difference if the load
    // changed line ends.
    for (std::size_t i = 0; i < c.size; i += 7) text[i] = '\r';
    auto editor = openWith("t", text);
    EXPECT_TRUE(valid(*editor)) << c.size;
    EXPECT_EQ(editor->storage().bufferSize(), c.block) << c.size;
    EXPECT_EQ(editor->storage().gapLength(), c.block - c.size) << c.size;
    EXPECT_EQ(textOf(*editor), text) << c.size;
    EXPECT_FALSE(editor->modified) << c.size;
    EXPECT_TRUE(invariantsHold(*editor)) << c.size;
  }
  EXPECT_TRUE(dialogs.calls.empty());
}

// The first text is one byte over the largest block. The second would fit in an editor, but needs
// a block of 12288 where the allocator stops at 8192.
TEST_F(FileEditorTest, TextsThatDoNotFitAreRefused) {
  const struct {
    const char* label;
    std::size_t size;
    std::size_t allocatorLimit;
  } cases[] = {
      {"over 65520 bytes", 65521, BufferAllocator::kUnlimited},
      {"the block cannot grow", 8193, 8192},
  };
  for (const auto& c : cases) {
    dialogs.calls.clear();
    // The limit comes before openWith because the block is taken while the editor is constructed.
    // The first case sets it to unlimited explicitly, so the cases do not depend on their order.
    allocator.setCapacityLimit(c.allocatorLimit);
    const std::string text(c.size, 'y');
    auto editor = openWith("big", text);
    EXPECT_FALSE(valid(*editor)) << c.label;
    EXPECT_EQ(editor->storage().textLength(), 0) << c.label;
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgOutOfMemory, "(none)"}})) << c.label;
    // A refused load must not touch the file on disk, although the editor now holds an empty text.
    EXPECT_EQ(readFile(dir / "big"), text) << c.label;
  }
}

TEST_F(FileEditorTest, AMissingNameIsCreatedEmptyAtOnce) {
  // The relative names below are resolved against this directory. The expected names use the
  // directory as getcwd reports it, since dir.path() may run through a link.
  const WorkingDirectory here(dir.path());
  const std::string base = WorkingDirectory::current();
  ASSERT_EQ(::mkdir("Sub", 0700), 0);
  const std::string longName(200, 'n');
  const struct {
    std::string given;
    std::string full;  // the name the editor keeps: absolute, resolved, its case kept
  } cases[] = {
      {"Sub/../MiXeD.TxT", base + "/MiXeD.TxT"},
      {"./Sub//./new", base + "/Sub/new"},
      {base + "/Sub/" + longName, base + "/Sub/" + longName},
  };
  for (const auto& c : cases) {
    auto editor = open(c.given);
    EXPECT_EQ(std::string(editor->fileName), c.full);
    EXPECT_TRUE(valid(*editor)) << c.given;
    EXPECT_EQ(editor->storage().textLength(), 0) << c.given;
    EXPECT_EQ(editor->storage().bufferSize(), 4096) << c.given;
    EXPECT_FALSE(editor->modified) << c.given;
    // On disk at once, before anything is saved.
    EXPECT_EQ(statOf(c.full).st_size, 0) << c.given;
  }
  // The lower-case spelling must not exist, which shows the name was not folded. This relies on a
  // file system that tells case apart.
  EXPECT_NE(::access("mixed.txt", F_OK), 0);
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(FileEditorTest, NamesThatAreNotReadableFilesAreRefusedAtOnce) {
  // Opening a pipe that has no writer for reading normally blocks, so the editor has to turn it
  // down without waiting. That is the hang the alarm below guards against.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  writeFile(dir / "plain", "x");
  // In order: a pipe, a directory, a name in a directory that does not exist, and a name below a
  // plain file. The last two cannot be created either, so they end in a read error and not in a
  // new empty file.
  const std::string names[] = {dir / "fifo", dir / "sub", dir / "missing/text", dir / "plain/text"};
  // An open that blocks ends the test program here instead of hanging it.
  ::alarm(10);
  for (const std::string& name : names) {
    dialogs.calls.clear();
    auto editor = open(name);
    EXPECT_FALSE(valid(*editor)) << name;
    EXPECT_EQ(editor->storage().textLength(), 0) << name;
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgReadError, name}})) << name;
  }
  ::alarm(0);
  EXPECT_EQ(statOf(dir / "fifo").st_mode & S_IFMT, static_cast<mode_t>(S_IFIFO));
  // Failing to create the file must not leave its missing directory behind.
  EXPECT_NE(::access((dir / "missing").c_str(), F_OK), 0);
}

// Root passes over the permission bits, so the opens have to run in an unprivileged child. Mode
// 0755 lets that other user enter the scratch directory.
TEST_F(FileEditorTest, AFileTheUserMayNotReadIsRefusedAndKept) {
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  writeFile(dir / "secret", "secret text");
  writeFile(dir / "readonly", "read-only text");
  ASSERT_EQ(::chmod((dir / "secret").c_str(), 0), 0);
  ASSERT_EQ(::chmod((dir / "readonly").c_str(), 0444), 0);
  // The child gathers its findings in a string, empty when all went well, because an expectation
  // that failed in another process would not count in this one.
  const std::string report = inUnprivilegedChild([&]() -> std::string {
    std::string failures;
    auto secret = open(dir / "secret");
    if (valid(*secret)) failures += "an unreadable file loaded; ";
    if (dialogs.kinds() != std::vector<std::uint16_t>{DlgReadError})
      failures += "no read error for an unreadable file; ";
    // A read-only file loads when files are opened read-only, and is refused otherwise.
    dialogs.calls.clear();
    // The open mode is global, so it is set before each open. The same file, mode 0444, is refused
    // with ReadWrite and loads with ReadOnly.
    setFileOpenMode(FileOpenMode::ReadWrite);
    if (valid(*open(dir / "readonly"))) failures += "a read-only file opened for writing; ";
    setFileOpenMode(FileOpenMode::ReadOnly);
    auto readOnly = open(dir / "readonly");
    if (!valid(*readOnly) || textOf(*readOnly) != "read-only text")
      failures += "a read-only file did not load read-only; ";
    // The one read error comes from the ReadWrite attempt; the read-only load must add none.
    if (dialogs.kinds() != std::vector<std::uint16_t>{DlgReadError})
      failures += "wrong questions for the read-only file; ";
    return failures;
  });
  EXPECT_EQ(report, "");
  // The owner gets its read permission back, without which the check below would fail when the
  // tests do not run as root.
  ASSERT_EQ(::chmod((dir / "secret").c_str(), 0600), 0);
  EXPECT_EQ(readFile(dir / "secret"), "secret text");
}

TEST_F(FileEditorTest, SavedBytesAreTheTextWhereverTheGapIs) {
  // Н, р and у (0x8D, 0xE3, 0xE0) go out as the Latin H, y and p.
  const std::string text = "\x8D\xE0\xA8\xA2\xA5\xE2 \xE3\r\nline two\r\n\xE0\x8D\xE3";
  // Byte by byte, 0x8D becomes H, 0xE0 becomes p and 0xE3 becomes y, while bytes such as 0xA8 pass
  // unchanged. The length stays the same, so the replacement can be made in the editor's own
  // buffer.
  const std::string written = "Hp\xA8\xA2\xA5\xE2 y\r\nline two\r\npHy";
  const struct {
    const char* label;
    std::function<void(FileEditorView&)> place;
    std::string written;
  } cases[] = {
      {"gap at the start", [](FileEditorView&) {}, written},
      {"gap inside", [](FileEditorView& e) { e.setCursor(9, 0); }, written},
      {"gap at the end", [](FileEditorView& e) { e.setCursor(e.storage().textLength(), 0); },
       written},
      {"undo bytes in the gap",
       [](FileEditorView& e) {
         // Bytes 4 and 5 are deleted and stay in the gap for undo, then two 0xE3 take their place.
         // The file must show "yy" there and nothing of the deleted bytes.
         e.setCursor(4, 0);
         e.deleteRange(4, 6, false);
         e.insertText("\xE3\xE3", 2, false);
       },
       "Hp\xA8\xA2yy y\r\nline two\r\npHy"},
  };
  for (const auto& c : cases) {
    auto editor = openWith("t", text);
    // The inode is compared after the save: the same number means the file was written in place
    // and not replaced by a new one, so other links to it and its owner stay as they were.
    const ino_t inode = statOf(dir / "t").st_ino;
    c.place(*editor);
    EXPECT_TRUE(editor->saveFile()) << c.label;
    EXPECT_EQ(readFile(dir / "t"), c.written) << c.label;
    // The editor's own text took the same letters.
    EXPECT_EQ(textOf(*editor), c.written) << c.label;
    EXPECT_FALSE(editor->modified) << c.label;
    EXPECT_EQ(statOf(dir / "t").st_ino, inode) << c.label;
    EXPECT_TRUE(invariantsHold(*editor)) << c.label;
  }
  EXPECT_TRUE(dialogs.calls.empty());
}

// Each target fails at the open: a pipe without a reader, a directory, and a name in a missing
// directory. Setting fileName directly leads saveFile there without a save-as dialog.
TEST_F(FileEditorTest, ANameThatCannotBeOpenedForWritingIsACreateError) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  for (const std::string& target : {dir / "fifo", dir / "sub", dir / "gone/new"}) {
    dialogs.calls.clear();
    auto editor = openWith("t", "text");
    editor->insertText("more ", 5, false);
    editor->fileName = target;
    ::alarm(10);
    EXPECT_FALSE(editor->saveFile()) << target;
    ::alarm(0);
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgCreateError, target}})) << target;
    // The text has not reached any file, so the mark must stay, or a later close would drop the
    // change without asking.
    EXPECT_TRUE(editor->modified) << target;
  }
  EXPECT_EQ(statOf(dir / "fifo").st_mode & S_IFMT, static_cast<mode_t>(S_IFIFO));
}

// Creating a name needs write permission on the directory, while writing an existing file needs it
// on the file. With the directory at 0555 and the file at 0666, the unprivileged child can do the
// second but not the first.
TEST_F(FileEditorTest, InAReadOnlyDirectoryANewNameFailsAndAnOldFileSavesInPlace) {
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string locked = dir / "locked";
  ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
  writeFile(locked + "/old", "old text");
  ASSERT_EQ(::chmod((locked + "/old").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const ino_t inode = statOf(locked + "/old").st_ino;

  const std::string report = inUnprivilegedChild([&]() -> std::string {
    std::string failures;
    auto editor = open(locked + "/old");
    if (!valid(*editor)) return "the old file did not load";
    editor->insertText("new ", 4, false);
    // The failing name comes first, so the save that follows also shows that a failed save leaves
    // the text and the editor usable.
    editor->fileName = locked + "/new";
    if (editor->saveFile()) failures += "a new name in a read-only directory saved; ";
    if (dialogs.calls != std::vector<DialogCall>{{DlgCreateError, locked + "/new"}})
      failures += "no create error; ";
    if (!editor->modified) failures += "the failed save cleared the modified mark; ";
    editor->fileName = locked + "/old";
    if (!editor->saveFile()) failures += "the old file did not save; ";
    if (editor->modified) failures += "the save left the text modified; ";
    return failures;
  });
  EXPECT_EQ(report, "");
  EXPECT_NE(::access((locked + "/new").c_str(), F_OK), 0);
  EXPECT_EQ(readFile(locked + "/old"), "new old text");
  EXPECT_EQ(statOf(locked + "/old").st_ino, inode);
  // The directory becomes writable again, because without that an ordinary user could not remove
  // the file in it.
  ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
}

// This and deviceError replace the step that reserves room for the file, and return an errno value
// as a failed reservation does.
int noSpace(int, std::int64_t) {
  return ENOSPC;
}
int deviceError(int, std::int64_t) {
  return EIO;
}

// The reservation fails before the old text is overwritten, so nothing has to be put back. Both
// errors lead to the same write error, whatever their cause.
TEST_F(FileEditorTest, AFailedWriteKeepsTheOldFileAndTheModifiedMark) {
  const struct {
    const char* label;
    SpaceReserver reserver;
  } cases[] = {{"no room", noSpace}, {"device error", deviceError}};
  const std::string old = "the old text, which must survive";
  for (const auto& c : cases) {
    dialogs.calls.clear();
    auto editor = openWith("t", old);
    const ino_t inode = statOf(dir / "t").st_ino;
    editor->insertText("added ", 6, false);
    editor->saveCalls.reserve = c.reserver;
    EXPECT_FALSE(editor->saveFile()) << c.label;
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgWriteError, dir / "t"}})) << c.label;
    EXPECT_TRUE(editor->modified) << c.label;
    EXPECT_EQ(readFile(dir / "t"), old) << c.label;
    EXPECT_EQ(statOf(dir / "t").st_ino, inode) << c.label;
  }
}

// The new text is 7000 bytes and writing stops at 4096, by which point all 1000 old bytes are
// overwritten. What follows depends on whether they can be written back: if so, it is an ordinary
// write error; if not, the old text is kept in t.old and the message names both files.
TEST_F(FileEditorTest, AnOverwriteThatCannotBeUndoneSaysTheFileMayBeDamaged) {
  const struct {
    const char* label;
    int laterWriteError;   // what writing the old bytes back answers, once a write stopped
    const char* expected;  // what the message names after the file
  } cases[] = {
      {"old text kept beside", ENOSPC, "t.old"},
      {"put back", 0, nullptr},
  };
  for (const auto& c : cases) {
    dialogs.calls.clear();
    const std::string old(1000, 'o');
    auto editor = openWith("t", old);
    editor->insertText(std::string(6000, 'n').c_str(), 6000, false);
    // scriptedCalls starts the script afresh, so it has to come before the saveScript fields are
    // set.
    editor->saveCalls = scriptedCalls(reservesNothing);
    saveScript.newRoomForOverwrites = false;
    saveScript.writeStop = 4096;
    // The stop is tied to this file's inode, so that the copy kept beside it can still be written.
    saveScript.stoppedFile = statOf(dir / "t").st_ino;
    saveScript.laterWriteError = c.laterWriteError;
    EXPECT_FALSE(editor->saveFile()) << c.label;
    EXPECT_TRUE(editor->modified) << c.label;
    if (c.expected == nullptr) {
      EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgWriteError, dir / "t"}})) << c.label;
      EXPECT_EQ(readFile(dir / "t"), old) << c.label;
      continue;
    }
    EXPECT_EQ(dialogs.calls,
              (std::vector<DialogCall>{{DlgSaveDamaged, dir / "t" + " > " + dir / c.expected}}))
        << c.label;
    EXPECT_EQ(readFile(dir / c.expected), old) << c.label;
    // The copy is removed so that the next case does not find one left from this one.
    ASSERT_EQ(::unlink((dir / c.expected).c_str()), 0);
  }
}

// The editor loads the file itself and merely tells about the copy, so the text is "old" wherever
// a copy is named. Opening a copy directly loads "new" and says nothing, as no further copy lies
// beside it.
TEST_F(FileEditorTest, ACopyLeftByACutOffSaveIsToldWhenTheFileOpens) {
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("sub/real", (dir / "link").c_str()), 0);
  writeFile(dir / "sub/real", "old");
  writeFile(dir / "sub/real.saving", "new");
  writeFile(dir / "plain", "old");
  // A directory takes the first name a copy could have, so the search has to go on to
  // plain.saving.1.
  ASSERT_EQ(::mkdir((dir / "plain.saving").c_str(), 0700), 0);
  writeFile(dir / "plain.saving.1", "new");
  const struct {
    std::string name;
    std::string copy;  // the copy named; empty for none
  } cases[] = {
      // The copy lies beside the file itself, behind the link.
      {dir / "link", dir / "sub/real.saving"},
      // Only a regular file is a copy; the first one free of the numbered names is taken.
      {dir / "plain", dir / "plain.saving.1"},
      {dir / "sub/real.saving", ""},
  };
  for (const auto& c : cases) {
    dialogs.calls.clear();
    auto editor = open(c.name);
    EXPECT_TRUE(valid(*editor)) << c.name;
    EXPECT_EQ(textOf(*editor), c.copy.empty() ? "new" : "old") << c.name;
    const std::vector<DialogCall> expected =
        c.copy.empty() ? std::vector<DialogCall>{}
                       : std::vector<DialogCall>{{DlgInterruptedSave, c.name + " > " + c.copy}};
    EXPECT_EQ(dialogs.calls, expected) << c.name;
  }
}

// Flushing the file alone does not secure its entry in the directory, so the directory is flushed
// as well, after the file. For a link, that is the directory where the link ends and not the one
// holding the link.
TEST_F(FileEditorTest, ANameCreatedWhenItsWindowOpensIsFlushedWithItsDirectory) {
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("sub/target", (dir / "link").c_str()), 0);
  const struct {
    std::string name;       // what is opened
    std::string file;       // the file made
    std::string directory;  // the directory that must be flushed after it
  } cases[] = {
      {dir / "fresh", dir / "fresh", dir.path()},
      {dir / "link", dir / "sub/target", dir / "sub"},
  };
  for (const auto& c : cases) {
    // The calls are handed to the constructor because the file is created there; setting saveCalls
    // on the finished editor would be too late. Each round starts with an empty list of flushes.
    const SaveCalls calls = scriptedCalls();
    auto editor = std::make_unique<FileEditorView>(viewBounds(), nullptr, nullptr, nullptr, c.name,
                                                   allocator, calls);
    ASSERT_TRUE(valid(*editor)) << c.name;
    ASSERT_EQ(saveScript.flushed.size(), 2u) << c.name;
    EXPECT_EQ(saveScript.flushed[0].st_ino, statOf(c.file).st_ino) << c.name;
    EXPECT_EQ(saveScript.flushed[1].st_ino, statOf(c.directory).st_ino) << c.name;
  }
  // A file that is there is only read.
  const SaveCalls calls = scriptedCalls();
  auto editor = std::make_unique<FileEditorView>(viewBounds(), nullptr, nullptr, nullptr,
                                                 dir / "fresh", allocator, calls);
  EXPECT_TRUE(saveScript.flushed.empty());
}

// A small tmpfs mounted for one test, when the test may mount one.
class SmallFileSystem {
 public:
  // Mounting needs privileges. A refusal is no failure here: mounted() then answers false and the
  // test is skipped.
  explicit SmallFileSystem(const std::string& where) : where_(where) {
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  // The object is declared before the editor and so destroyed after it, but ahead of the fixture's
  // scratch directory, which contains the mount point.
  ~SmallFileSystem() {
    if (mounted_) ::umount(where_.c_str());
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string where_;
  bool mounted_ = false;
};

// The new text is 26000 bytes against 6000 on disk. It fits in the 64 KiB file system once the
// filler is gone, but not while the filler holds the rest.
TEST_F(FileEditorTest, ASaveOnAFullDiskKeepsTheOldFileWhole) {
  const std::string mountPoint = dir / "disk";
  ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
  const SmallFileSystem disk(mountPoint);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const std::string path = mountPoint + "/text";
  const std::string old(6000, 'o');
  writeFile(path, old);
  auto editor = open(path);
  ASSERT_TRUE(valid(*editor));
  const ino_t inode = statOf(path).st_ino;
  // The rest of the disk taken, to the last byte.
  {
    const int filler = ::open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'z');
    // Whole blocks are written until one fails, then single bytes use up what a last partial block
    // may have left. On a full disk write returns -1, which ends each loop.
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    while (::write(filler, block.data(), 1) > 0) {
    }
    ::close(filler);
  }
  const std::string more(20000, 'n');
  editor->setCursor(3000, 0);
  ASSERT_TRUE(editor->insertText(more.data(), static_cast<std::uint16_t>(more.size()), false));

  EXPECT_FALSE(editor->saveFile());
  EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgWriteError, path}}));
  EXPECT_TRUE(editor->modified);
  EXPECT_EQ(readFile(path), old);
  EXPECT_EQ(statOf(path).st_ino, inode);

  // With room made, the same text saves into the same file.
  ASSERT_EQ(::unlink((mountPoint + "/filler").c_str()), 0);
  EXPECT_TRUE(editor->saveFile());
  EXPECT_EQ(readFile(path), old.substr(0, 3000) + more + old.substr(3000));
  EXPECT_EQ(statOf(path).st_ino, inode);
}

// A group standing for the editor's window, recording the broadcasts it gets.
struct RecordingOwner : Group {
  RecordingOwner() : Group(Rect(0, 0, 50, 20)) {}
  // The command is noted before the base class handles the event, so the record does not depend on
  // what the group does with it.
  void handleEvent(Event& event) override {
    if (event.what == EvBroadcast) broadcasts.push_back(event.message.command);
    Group::handleEvent(event);
  }
  std::vector<std::uint16_t> broadcasts;
};

// The editor's name changes as soon as one is accepted, before the save is tried. That is why
// "gone/out" stays as the name and is broadcast although its save fails. A cancelled dialog or an
// empty name leaves the name alone and sends nothing.
TEST_F(FileEditorTest, SaveAsTakesTheNameExpandedAndTellsTheWindow) {
  const WorkingDirectory here(dir.path());
  const std::string base = WorkingDirectory::current();
  const struct {
    const char* label;
    bool named;        // the editor has a file before
    Answer answer;     // what the dialog answers and leaves
    bool saved;        // the result
    const char* name;  // the name afterwards, from the working directory
    std::vector<std::uint16_t> kinds;
  } cases[] = {
      {"a new text named", false, {kAnswerSaveAs, "sub/../out"}, true, "out", {DlgSaveAs}},
      {"a file renamed", true, {kAnswerSaveAs, "copy"}, true, "copy", {DlgSaveAs}},
      {"cancelled", true, {CmdCancel, ""}, false, "first", {DlgSaveAs}},
      {"an empty name", true, {kAnswerSaveAs, ""}, false, "first", {DlgSaveAs}},
      {"the save fails",
       false,
       {kAnswerSaveAs, "gone/out"},
       false,
       "gone/out",
       {DlgSaveAs, DlgCreateError}},
  };
  for (const auto& c : cases) {
    dialogs.calls.clear();
    writeFile("first", "first text");
    auto* owner = new RecordingOwner;
    auto* editor = new FileEditorView(viewBounds(), nullptr, nullptr, nullptr,
                                      c.named ? "first" : "", allocator);
    // The broadcast reaches the window through the editor's owner. From here the group is
    // responsible for the editor, and deleting the owner at the end is enough.
    owner->insert(editor);
    editor->insertText("new ", 4, false);
    dialogs.answers = {c.answer};

    EXPECT_EQ(editor->saveAs(), c.saved) << c.label;
    EXPECT_EQ(std::string(editor->fileName), base + "/" + c.name) << c.label;
    EXPECT_EQ(dialogs.kinds(), c.kinds) << c.label;
    const bool renamed = c.answer.command != CmdCancel && !c.answer.name.empty();
    EXPECT_EQ(owner->broadcasts,
              renamed ? std::vector<std::uint16_t>{CmdUpdateTitle} : std::vector<std::uint16_t>{})
        << c.label;
    EXPECT_EQ(editor->modified, !c.saved) << c.label;
    if (c.saved) {
      EXPECT_EQ(readFile(c.name), c.named ? "new first text" : "new ") << c.label;
    }
    // After a rename the change goes to the new file, and the one the editor was opened on keeps
    // its text.
    EXPECT_EQ(readFile("first"), "first text") << c.label;
    delete owner;
    (void)::unlink("out");
    (void)::unlink("copy");
  }
}

// The name serves this one save and is cleared afterwards, which is why the second save has to ask
// again.
TEST_F(FileEditorTest, SaveAsOnTheClipboardWritesTheTextAndKeepsNoName) {
  auto editor = open("");
  globals.clipboardEditor = editor.get();
  editor->insertText("clipped", 7, false);
  dialogs.answers = {{kAnswerSaveAs, dir / "clip"}};
  EXPECT_TRUE(editor->saveAs());
  EXPECT_EQ(readFile(dir / "clip"), "clipped");
  EXPECT_EQ(std::string(editor->fileName), "");
  // A save of the clipboard asks for a name every time.
  dialogs.answers = {{CmdCancel, ""}};
  EXPECT_FALSE(editor->save());
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgSaveAs, DlgSaveAs}));
  editor.reset();
  // The editor takes itself out of the shared state when it is destroyed; otherwise the global
  // pointer would lead to freed memory.
  EXPECT_EQ(globals.clipboardEditor, nullptr);
}

TEST_F(FileEditorTest, SaveAsksForANameOnlyWhenThereIsNone) {
  auto unnamed = open("");
  unnamed->insertText("text", 4, false);
  EXPECT_FALSE(unnamed->save());  // the dialog is cancelled
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgSaveAs}));
  EXPECT_EQ(std::string(unnamed->fileName), "");
  EXPECT_TRUE(unnamed->modified);

  dialogs.calls.clear();
  auto named = openWith("t", "old");
  named->insertText("new ", 4, false);
  EXPECT_TRUE(named->save());
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(readFile(dir / "t"), "new old");
}

// Closing is refused when the user cancels, at either dialog, or when the save fails. No clears
// the modified mark, so the dropped change is not asked about again. An answer that is none of the
// three lets the window close but leaves the mark set.
TEST_F(FileEditorTest, ClosingAChangedTextAsksAndObeys) {
  const struct {
    const char* label;
    bool named;
    bool edited;
    std::vector<Answer> answers;
    SpaceReserver reserver;
    bool mayClose;
    std::vector<std::uint16_t> kinds;
    bool modifiedAfter;
    const char* fileAfter;  // the named file's text afterwards
  } cases[] = {
      {"unchanged", true, false, {}, reserveFileSpace, true, {}, false, "old"},
      {"yes saves",
       true,
       true,
       {{CmdYes, ""}},
       reserveFileSpace,
       true,
       {DlgAskSaveModified},
       false,
       "new old"},
      {"yes, but the save fails",
       true,
       true,
       {{CmdYes, ""}},
       noSpace,
       false,
       {DlgAskSaveModified, DlgWriteError},
       true,
       "old"},
      {"no throws the change away",
       true,
       true,
       {{CmdNo, ""}},
       reserveFileSpace,
       true,
       {DlgAskSaveModified},
       false,
       "old"},
      {"cancel keeps it",
       true,
       true,
       {{CmdCancel, ""}},
       reserveFileSpace,
       false,
       {DlgAskSaveModified},
       true,
       "old"},
      {"another answer lets it go",
       true,
       true,
       {{CmdOk, ""}},
       reserveFileSpace,
       true,
       {DlgAskSaveModified},
       true,
       "old"},
      {"a new text, yes names and saves it",
       false,
       true,
       {{CmdYes, ""}, {kAnswerSaveAs, "fresh"}},
       reserveFileSpace,
       true,
       {DlgAskSaveNew, DlgSaveAs},
       false,
       "old"},
      {"a new text, yes, then the name is cancelled",
       false,
       true,
       {{CmdYes, ""}, {CmdCancel, ""}},
       reserveFileSpace,
       false,
       {DlgAskSaveNew, DlgSaveAs},
       true,
       "old"},
  };
  const WorkingDirectory here(dir.path());
  for (const auto& c : cases) {
    dialogs.calls.clear();
    // The file is written for the unnamed cases too, where it must still read "old" afterwards.
    writeFile("t", "old");
    auto editor = open(c.named ? "t" : "");
    if (c.edited) editor->insertText("new ", 4, false);
    // The reserver is replaced after the load, so noSpace affects nothing but the save made while
    // closing.
    editor->saveCalls.reserve = c.reserver;
    dialogs.answers.assign(c.answers.begin(), c.answers.end());
    // The validity query asks nothing, changed or not.
    EXPECT_TRUE(editor->canClose(CmdValidityCheck)) << c.label;
    EXPECT_EQ(editor->canClose(CmdClose), c.mayClose) << c.label;
    EXPECT_EQ(dialogs.kinds(), c.kinds) << c.label;
    EXPECT_EQ(editor->modified, c.modifiedAfter) << c.label;
    EXPECT_EQ(readFile("t"), c.fileAfter) << c.label;
    if (!c.named && c.mayClose) {
      EXPECT_EQ(readFile("fresh"), "new ") << c.label;
    }
    (void)::unlink("fresh");
  }
}

// Giving up the focus to a window that opens is no reason to ask about the changed text.
TEST_F(FileEditorTest, OnlyClosingOrExitingAsksAboutAChangedText) {
  auto editor = openWith("t", "old");
  editor->insertText("new ", 4, false);
  // CmdQuit lets the text go without a question, while CmdExit below asks. A change to the list of
  // asking commands has to keep these two apart.
  for (std::uint16_t command : {CmdReleasedFocus, CmdQuit, CmdCancel}) {
    EXPECT_TRUE(editor->canClose(command)) << command;
    EXPECT_TRUE(dialogs.kinds().empty()) << command;
    EXPECT_TRUE(editor->modified) << command;
  }
  dialogs.answers = {{CmdCancel, ""}};
  EXPECT_FALSE(editor->canClose(CmdExit));
  EXPECT_EQ(dialogs.kinds(), std::vector<std::uint16_t>{DlgAskSaveModified});
}

// A handled event is cleared to EvNothing, and one passed on keeps its kind. CmdSave as a
// broadcast is passed on, so the kind of event counts as well as the command.
TEST_F(FileEditorTest, TheSaveCommandsAreHandledAndTheRestPassed) {
  auto editor = openWith("t", "old");
  editor->insertText("new ", 4, false);
  Event save = Event::command(CmdSave);
  editor->handleEvent(save);
  EXPECT_EQ(save.what, EvNothing);
  EXPECT_EQ(readFile(dir / "t"), "new old");

  Event saveAs = Event::command(CmdSaveAs);
  dialogs.answers = {{kAnswerSaveAs, dir / "other"}};
  editor->handleEvent(saveAs);
  EXPECT_EQ(saveAs.what, EvNothing);
  EXPECT_EQ(readFile(dir / "other"), "new old");

  for (Event other : {Event::command(CmdZoom), Event::broadcast(CmdSave)}) {
    const std::uint16_t what = other.what;
    editor->handleEvent(other);
    EXPECT_EQ(other.what, what);
  }
  // The one question comes from CmdSaveAs; CmdSave had a name, and the two events passed on opened
  // nothing.
  EXPECT_EQ(dialogs.kinds(), (std::vector<std::uint16_t>{DlgSaveAs}));
}

// Which commands are enabled is shared by the views, so both are disabled first. Otherwise a state
// left by other code could make the first two checks pass.
TEST_F(FileEditorTest, TheSaveCommandsAreEnabledWhileTheEditorIsActive) {
  auto editor = openWith("t", "text");
  View::disableCommand(CmdSave);
  View::disableCommand(CmdSaveAs);
  editor->setState(StateActive, true);
  EXPECT_TRUE(View::commandEnabled(CmdSave));
  EXPECT_TRUE(View::commandEnabled(CmdSaveAs));
  editor->setState(StateActive, false);
  EXPECT_FALSE(View::commandEnabled(CmdSave));
  EXPECT_FALSE(View::commandEnabled(CmdSaveAs));
}

}  // namespace
}  // namespace quorlane::testing
