// The file editor on files that are not what their size says and on names that lead nowhere
// yet: files the system makes up as they are read (a size of 0 under /proc, a size that is only
// a bound under /sys) load as they read, to their end; a symbolic link that leads to nothing
// gets its file where the link ends; and a save whose flush or close fails says so and keeps
// the text changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/file_editor_view.h"
#include "system/file_service.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/scripted_dialogs.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

class FileEditorOddFilesTest : public EditorTest {
 protected:
  void SetUp() override { setFileOpenMode(FileOpenMode::ReadOnly); }

  std::unique_ptr<FileEditorView> open(const std::string& name) {
    return std::make_unique<FileEditorView>(viewBounds(), nullptr, nullptr, nullptr, name,
                                            allocator);
  }
  static bool valid(FileEditorView& editor) { return editor.canClose(CmdValidityCheck); }

  ScratchDirectory dir;
  BufferAllocator allocator;
  ScriptedDialogs dialogs;
};

// A file the system makes up as it is read, by its kind: under /proc its size reads 0, under
// /sys it reads as a bound (4096) above its length.
class FileEditorMadeUpFileTest : public FileEditorOddFilesTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(FileEditorMadeUpFileTest, LoadsAsItReadsToItsEnd) {
  // Empty also when it cannot be read.
  const std::string content = readFile(GetParam());
  struct stat info {};
  if (content.empty() || ::stat(GetParam(), &info) != 0)
    GTEST_SKIP() << GetParam() << " is not here";
  ASSERT_NE(info.st_size, static_cast<off_t>(content.size())) << "its size is its length";
  auto editor = open(GetParam());
  EXPECT_TRUE(valid(*editor));
  EXPECT_EQ(textOf(*editor), content);
  EXPECT_EQ(editor->storage().bufferSize(),
            fileEditorBlockSize(static_cast<std::uint16_t>(content.size())));
  EXPECT_FALSE(editor->modified);
  EXPECT_TRUE(invariantsHold(*editor));
  EXPECT_TRUE(dialogs.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileEditorMadeUpFileTest,
                         ::testing::Values("/proc/version", "/sys/devices/system/cpu/online"),
                         [](const auto& testInfo) {
                           return std::string(testInfo.index == 0 ? "SizeZero" : "SizeABound");
                         });

TEST_F(FileEditorOddFilesTest, AMadeUpFileLongerThanTheLimitIsRefusedAsTooLarge) {
  if (readFile("/proc/kallsyms").size() <= kMaxEditorContent)
    GTEST_SKIP() << "/proc/kallsyms is not longer than the limit here";
  auto editor = open("/proc/kallsyms");
  EXPECT_FALSE(valid(*editor));
  EXPECT_EQ(editor->storage().textLength(), 0);
  EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgOutOfMemory, "(none)"}}));
}

TEST_F(FileEditorOddFilesTest, ALinkThatLeadsToNothingGetsItsFileWhereItEnds) {
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  const struct {
    const char* label;
    std::vector<std::pair<const char*, const char*>> links;  // name and what it points to
    const char* made;                                        // the file made; none: refused
  } cases[] = {
      {"beside it", {{"link", "target"}}, "target"},
      {"through a second link", {{"link", "second"}, {"second", "sub/target"}}, "sub/target"},
      {"into a missing directory", {{"link", "missing/target"}}, nullptr},
  };
  for (const auto& c : cases) {
    dialogs.calls.clear();
    for (const auto& [name, pointee] : c.links)
      ASSERT_EQ(::symlink(pointee, (dir / name).c_str()), 0) << c.label;
    auto editor = open(dir / "link");
    // The editor keeps the link's name, so that saves go through the link.
    EXPECT_EQ(std::string(editor->fileName), dir / "link") << c.label;
    if (c.made != nullptr) {
      EXPECT_TRUE(valid(*editor)) << c.label;
      EXPECT_TRUE(dialogs.calls.empty()) << c.label;
      EXPECT_EQ(statOf(dir / c.made).st_size, 0) << c.label;
      editor->insertText("saved", 5, false);
      EXPECT_TRUE(editor->saveFile()) << c.label;
      EXPECT_EQ(readFile(dir / c.made), "saved") << c.label;
      EXPECT_TRUE(S_ISLNK(statOf(dir / "link").st_mode)) << c.label;
      ASSERT_EQ(::unlink((dir / c.made).c_str()), 0) << c.label;
    } else {
      EXPECT_FALSE(valid(*editor)) << c.label;
      EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{{DlgReadError, dir / "link"}})) << c.label;
      EXPECT_NE(::access((dir / "missing").c_str(), F_OK), 0) << c.label;
    }
    for (const auto& link : c.links) ASSERT_EQ(::unlink((dir / link.first).c_str()), 0);
  }
}

int failingFlush(int) {
  return EIO;
}
int failingClose(int descriptor) {
  (void)closeFile(descriptor);
  return EIO;
}

TEST_F(FileEditorOddFilesTest, AFailedFlushOrCloseIsAWriteErrorThatKeepsTheTextChanged) {
  const struct {
    const char* label;
    SaveCalls calls;
    bool newFile;
  } cases[] = {
      {"flush of a file", {.flush = failingFlush}, false},
      {"close of a file", {.close = failingClose}, false},
      {"flush of a new file", {.flush = failingFlush}, true},
      {"close of a new file", {.close = failingClose}, true},
  };
  for (const auto& c : cases) {
    dialogs.calls.clear();
    writeFile(dir / "t", "old text");
    auto editor = open(dir / "t");
    ASSERT_TRUE(valid(*editor)) << c.label;
    editor->insertText("new ", 4, false);
    if (c.newFile) editor->fileName = dir / "fresh";
    editor->saveCalls = c.calls;
    EXPECT_FALSE(editor->saveFile()) << c.label;
    EXPECT_EQ(dialogs.calls,
              (std::vector<DialogCall>{{DlgWriteError, std::string(editor->fileName)}}))
        << c.label;
    EXPECT_TRUE(editor->modified) << c.label;
    // A new file the failed save made is taken away again.
    if (c.newFile) {
      EXPECT_NE(::access((dir / "fresh").c_str(), F_OK), 0) << c.label;
    }
    // With the calls working again, the same text saves.
    editor->saveCalls = SaveCalls{};
    EXPECT_TRUE(editor->saveFile()) << c.label;
    EXPECT_EQ(readFile(std::string(editor->fileName)), "new old text") << c.label;
    (void)::unlink((dir / "fresh").c_str());
  }
}

}  // namespace
}  // namespace quorlane::testing
