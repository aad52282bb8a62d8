// The change-directory dialog: the tree, Chdir and Revert, and changing the process's working
// directory, refusing one that does not exist.
#include "framework/dialogs/change_dir_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/controls/history_list.h"
#include "framework/dialogs/dir_list.h"
#include "framework/dialogs/file_input_line.h"
#include "framework/dialogs/run_dialog.h"
#include "framework/windows/desktop.h"
#include "system/cp866.h"
#include "tests/framework/watching_harness.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

namespace fs = std::filesystem;

class ChangeDirDialogTest : public ::testing::Test, public testing::WatchingHarness {
 protected:
  void SetUp() override {
    root = fs::canonical(dir.path()).string();
    ::mkdir((root + "/alpha").c_str(), 0755);
    ::mkdir((root + "/beta").c_str(), 0755);
    testing::writeFile(root + "/file.txt", "");
    saved = fs::current_path();
    fs::current_path(root);
  }
  void TearDown() override { fs::current_path(saved); }

  testing::ScratchDirectory dir;
  std::string root;  // the scratch directory without links
  fs::path saved;    // the working directory before the test
};

TEST_F(ChangeDirDialogTest, TreeShowsThePathDownFromTheRootAndTheSubDirectories) {
  auto* d = new ChangeDirDialog(101);
  EXPECT_EQ(std::string_view(d->dirInput->data), root);
  const auto& lines = d->dirList->items;
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string("Диск:"_cp866));
  EXPECT_EQ(lines[1], "\xC0\xC4\xC2/");
  // The last two lines are the sub-directories, one step in from the scratch directory's line;
  // files are not listed.
  const std::size_t depth = static_cast<std::size_t>(std::count(root.begin(), root.end(), '/'));
  ASSERT_EQ(lines.size(), depth + 4);
  EXPECT_EQ(lines[depth + 1],
            std::string(depth * 2, ' ') + "\xC0\xC4\xC2" + fs::path(root).filename().string());
  EXPECT_EQ(lines[depth + 2], std::string(depth * 2 + 2, ' ') + "\xC3\xC4\xC4" + "alpha");
  EXPECT_EQ(lines[depth + 3], std::string(depth * 2 + 2, ' ') + "\xC0\xC4\xC4" + "beta");
  EXPECT_EQ(d->dirList->paths[depth + 3], root + "/beta");
  // The focus is on the current directory's line.
  EXPECT_EQ(d->dirList->focused, static_cast<int>(depth + 1));
  app.desktop->insert(d);
  app.flushScreen();
  const Point first = d->dirList->makeGlobal({1, 0});
  EXPECT_EQ(terminal.shownRow(first.y).substr(static_cast<std::size_t>(first.x), 5),
            std::string("Диск:"_cp866));
  app.desktop->destroy(d);
}

TEST_F(ChangeDirDialogTest, TheWheelScrollsTheTreeByThreeLines) {
  for (int i = 0; i < 20; ++i) ::mkdir((root + "/d" + std::to_string(10 + i)).c_str(), 0755);
  auto* d = new ChangeDirDialog(101);
  app.desktop->insert(d);
  DirList* tree = d->dirList;
  const int lines = static_cast<int>(tree->items.size());
  const int rows = tree->size.y;
  ASSERT_GT(lines, rows + 6);
  tree->focusItemNum(0);
  ASSERT_EQ(tree->topItem, 0);
  const Point over = tree->makeGlobal({2, 2});
  // The focus, scrolled out above, comes to the top row.
  for (int i = 0; i < 2; ++i) terminal.pushWheel(over.x, over.y, 1);
  while (terminal.inputPending()) app.step();
  EXPECT_EQ(tree->topItem, 6);
  EXPECT_EQ(tree->focused, 6);
  // To the end and no further: the last line on the last row.
  for (int i = 0; i < 20; ++i) terminal.pushWheel(over.x, over.y, 1);
  while (terminal.inputPending()) app.step();
  EXPECT_EQ(tree->topItem, lines - rows);
  EXPECT_EQ(tree->focused, lines - rows);
  EXPECT_EQ(std::string_view(d->dirInput->data),
            root);  // the name line has the focus and keeps its text
  app.desktop->destroy(d);
}

TEST_F(ChangeDirDialogTest, OkChangesTheWorkingDirectory) {
  struct Case {
    const char* name;
    std::string typed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Relative", "alpha", root + "/alpha"},
      {"Absolute", root + "/beta", root + "/beta"},
      {"TrailingSlash", "beta/", root + "/beta"},
      {"Parent", "..", fs::path(root).parent_path().string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::current_path(root);
    historyClear();
    typeText(c.typed);
    keys({kKeyEnter});
    EXPECT_EQ(runDialog(*app.desktop, std::make_unique<ChangeDirDialog>(101), nullptr), CmdOk);
    EXPECT_EQ(fs::current_path().string(), c.expected);
    EXPECT_EQ(historyStr(101, 0), c.typed);
  }
}

TEST_F(ChangeDirDialogTest, RefusesAMissingDirectory) {
  historyClear();
  typeText("no-such-directory");
  keys({kKeyEnter});
  later('k');
  later(kKeyEsc);
  EXPECT_EQ(runDialog(*app.desktop, std::make_unique<ChangeDirDialog>(101), nullptr), CmdCancel);
  EXPECT_TRUE(app.sawText("Неверная директория."_cp866));
  EXPECT_EQ(fs::current_path().string(), root);
  EXPECT_EQ(historyCount(101), 0);  // the refused name is not recorded
}

TEST_F(ChangeDirDialogTest, TypingInTheTreeSearchesItsNames) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;  // once the tree has the focus
    std::string focused;              // the path of the focused line then
  };
  const std::vector<Case> cases = {
      {"Name", {'b'}, root + "/beta"},
      {"FoldedAndExtended", {'A', 'L'}, root + "/alpha"},
      // A stray hot letter stays in the tree instead of pressing O~K~.
      {"StrayHotLetter", {'k'}, root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* d = new ChangeDirDialog(101);
    keys({kKeyTab});
    keys(c.keys);
    later(kKeyEsc);
    EXPECT_EQ(app.desktop->execView(d), CmdCancel);
    EXPECT_EQ(d->dirList->focusedPath(), c.focused);
    EXPECT_EQ(fs::current_path().string(), root);
    delete d;
  }
}

TEST_F(ChangeDirDialogTest, ChdirShowsTheFocusedDirectoryAndRevertGoesBack) {
  auto* d = new ChangeDirDialog(101);
  app.desktop->insert(d);
  // Tab to the tree, down to "alpha", Chdir.
  keys({kKeyTab, kKeyDown, keyAlt('C')});
  while (terminal.inputPending() || app.timedPending()) app.step();
  app.step();
  EXPECT_EQ(std::string_view(d->dirInput->data), root + "/alpha");
  EXPECT_EQ(d->dirList->items.back(),
            std::string(static_cast<std::size_t>(std::count(root.begin(), root.end(), '/')) * 2 + 2,
                        ' ') +
                "\xC0\xC4\xC4" + "alpha");
  EXPECT_EQ(fs::current_path().string(), root);  // nothing changes before OK
  keys({keyAlt('R')});
  while (terminal.inputPending()) app.step();
  app.step();
  EXPECT_EQ(std::string_view(d->dirInput->data), root);
  app.desktop->destroy(d);
}

TEST_F(ChangeDirDialogTest, AtTheRootAndOnADirectoryThatDisappears) {
  struct Case {
    const char* name;
    std::string start;                // the working directory when the dialog is built
    bool removeAlphaFirst;            // "alpha" goes before the dialog is built
    bool removeAlphaOpen;             // "alpha" goes once the dialog shows it
    std::vector<std::uint16_t> keys;  // then these
    std::uint16_t result;
    std::string shown;     // the input line before the keys
    std::string expected;  // the working directory afterwards
    bool refused;          // "Неверная директория." came up
  };
  const std::vector<Case> cases = {
      {"Root", "/", false, false, {kKeyEnter}, CmdOk, "/", "/", false},
      {"RootParentIsRoot",
       "/",
       false,
       false,
       {keyCtrl('Y'), '.', '.', kKeyEnter},
       CmdOk,
       "/",
       "/",
       false},
      // The working directory itself is gone: the dialog starts at the root.
      {"WorkingDirectoryGone", root + "/alpha", true, false, {kKeyEnter}, CmdOk, "/", "/", false},
      // Chosen in the tree, gone before OK: refused, and nothing changes.
      {"ChosenThenGone",
       root,
       false,
       true,
       {kKeyTab, kKeyDown, keyAlt('C'), kKeyEnter},
       CmdCancel,
       root,
       root,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.screens.clear();
    ::mkdir((root + "/alpha").c_str(), 0755);
    fs::current_path(c.start);
    if (c.removeAlphaFirst) ::rmdir((root + "/alpha").c_str());
    auto* d = new ChangeDirDialog(101);
    EXPECT_EQ(std::string_view(d->dirInput->data), c.shown);
    if (c.start == "/") {
      EXPECT_EQ(d->dirList->items[1], "\xC0\xC4\xC2/");
      EXPECT_EQ(d->dirList->focused, 1);
    }
    if (c.removeAlphaOpen) ::rmdir((root + "/alpha").c_str());
    keys(c.keys);
    if (c.refused) {
      later('k');
      later(kKeyEsc);
    }
    EXPECT_EQ(runDialog(*app.desktop, std::unique_ptr<Dialog>(d), nullptr), c.result);
    EXPECT_EQ(app.sawText("Неверная директория."_cp866), c.refused);
    EXPECT_EQ(fs::current_path().string(), c.expected);
  }
}

}  // namespace
}  // namespace quorlane::testing
