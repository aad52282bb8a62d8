// The file dialog over a scratch directory: the listing, wildcards, moving through directories,
// the information pane, the returned full path, names CP866 cannot show, and its messages.
#include "framework/dialogs/file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/history_list.h"
#include "framework/controls/scroll_bar.h"
#include "framework/dialogs/file_info_pane.h"
#include "framework/dialogs/file_input_line.h"
#include "framework/dialogs/file_list.h"
#include "framework/dialogs/run_dialog.h"
#include "framework/windows/desktop.h"
#include "system/cp866.h"
#include "tests/framework/watching_harness.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

const std::string kForeign = "\xE6\x97\xA5.txt";  // a name with a letter CP866 lacks
const std::string kCyrillic = "Привет.txt";       // UTF-8 on disk

class FileDialogTest : public ::testing::Test, public testing::WatchingHarness {
 protected:
  void SetUp() override {
    testing::writeFile(dir / "a.txt", "12345");
    testing::writeFile(dir / "README", "");
    testing::writeFile(dir / "b.c", "");
    testing::writeFile(dir / kCyrillic, "");
    testing::writeFile(dir / kForeign, "");
    ::mkdir((dir / "sub").c_str(), 0755);
    testing::writeFile(dir / "sub/inner.txt", "");
  }

  FileDialog* makeDialog(std::string_view wildcard = "*.*") {
    return new FileDialog(dir.path() + "/" + std::string(wildcard), "Откpыть Файл"_cp866,
                          "~N~ame"_cp866, FileDialogOpen | FileDialogHelp, 100);
  }
  static std::vector<std::string> names(const FileDialog& d) {
    std::vector<std::string> out;
    for (const auto& item : d.fileList->items) out.push_back(item.name);
    return out;
  }
  // Runs `dialog` modally in the desktop with the queued input; the dialog stays for checks.
  std::uint16_t exec(FileDialog* dialog) { return app.desktop->execView(dialog); }
  // Runs `dialog` through runDialog with `record`; the dialog is gone afterwards.
  std::uint16_t run(FileDialog* dialog, std::string* record) {
    return runDialog(*app.desktop, std::unique_ptr<Dialog>(dialog), record);
  }

  testing::ScratchDirectory dir;
};

TEST_F(FileDialogTest, ListsMatchingFilesThenDirectoriesThenParent) {
  FileDialog* d = makeDialog();
  EXPECT_EQ(names(*d),
            (std::vector<std::string>{"a.txt", "b.c", "README", kCyrillic, kForeign, "sub", ".."}));
  EXPECT_EQ(std::string_view(d->directory), dir.path() + "/");
  EXPECT_EQ(d->fileList->getText(0, 20), "a.txt");
  EXPECT_EQ(d->fileList->getText(3, 20), std::string("Привет.txt"_cp866));
  EXPECT_EQ(d->fileList->getText(4, 20), "?.txt");
  EXPECT_EQ(d->fileList->getText(5, 20), "sub/");
  EXPECT_EQ(d->fileList->getText(6, 20), "../");
  // On the screen: the list's first column in the dialog, the input line showing the wildcard.
  app.desktop->insert(d);
  app.flushScreen();
  const Point list = d->fileList->makeGlobal({1, 0});
  EXPECT_EQ(terminal.shownRow(list.y).substr(static_cast<std::size_t>(list.x), 5), "a.txt");
  const Point foreign = d->fileList->makeGlobal({1, 4});
  EXPECT_EQ(terminal.shownRow(foreign.y).substr(static_cast<std::size_t>(foreign.x), 5), "?.txt");
  const Point input = d->fileNameLine->makeGlobal({1, 0});
  EXPECT_EQ(terminal.shownRow(input.y).substr(static_cast<std::size_t>(input.x), 3), "*.*");
  app.desktop->destroy(d);
}

TEST_F(FileDialogTest, TypedWildcardsAndDirectoriesChangeTheListing) {
  struct Case {
    const char* name;
    std::string typed;
    std::string directory;  // below the scratch directory
    std::string pattern;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"Wildcard", "*.c", "/", "*.c", {"b.c", "sub", ".."}},
      {"NoExtension", "*.", "/", "*.", {"README", "sub", ".."}},
      {"Directory", "sub", "/sub/", "*.*", {"inner.txt", ".."}},
      {"DirectoryAndWildcard", "sub/*.txt", "/sub/", "*.txt", {"inner.txt", ".."}},
      {"IntoAndOut", "sub/../*.c", "/", "*.c", {"b.c", "sub", ".."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    historyClear();
    FileDialog* d = makeDialog();
    typeText(c.typed);
    keys({kKeyEnter});
    later(kKeyEsc);
    EXPECT_EQ(exec(d), CmdCancel);
    EXPECT_EQ(std::string_view(d->directory), dir.path() + c.directory);
    EXPECT_EQ(std::string_view(d->pattern), c.pattern);
    EXPECT_EQ(names(*d), c.names);
    EXPECT_EQ(std::string_view(d->fileNameLine->data), c.pattern);
    // Only an accepted name goes into the history, not one that just changed the listing.
    EXPECT_EQ(historyCount(100), 0);
    delete d;
  }
}

// A dialog made for a pattern, run with a record: a wildcard record (the "*.*" of a caller that
// has no name yet, or another pattern) leaves the dialog's pattern in the name line, so Enter
// lists by it again; a name in the record is shown and accepted.
TEST_F(FileDialogTest, ADialogForAPatternShowsItAndKeepsItWhateverWildcardTheRecordHolds) {
  struct Case {
    const char* name;
    std::string record;
    std::string line;         // the name line once the record is in
    std::uint16_t result;     // after Enter (and Esc, unless Enter ended it)
    std::string recordAfter;  // below the scratch directory, when accepted
  };
  const std::vector<Case> cases = {
      {"AnyFile", "*.*", "*.c", CmdCancel, ""},
      {"AnotherPattern", "*.txt", "*.c", CmdCancel, ""},
      {"AName", "b.c", "b.c", CmdFileAccept, "/b.c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileDialog* d = makeDialog("*.c");
    std::string record = c.record;
    d->setData(&record);
    EXPECT_EQ(std::string_view(d->fileNameLine->data), c.line);
    keys({kKeyEnter});
    later(kKeyEsc);
    EXPECT_EQ(exec(d), c.result);
    if (c.result == CmdFileAccept) {
      d->getData(&record);
      EXPECT_EQ(record, dir.path() + c.recordAfter);
    } else {
      EXPECT_EQ(d->pattern, "*.c");
      EXPECT_EQ(d->fileNameLine->data, "*.c");
      EXPECT_EQ(names(*d), (std::vector<std::string>{"b.c", "sub", ".."}));
    }
    delete d;
    while (terminal.inputPending() || app.timedPending()) app.step();
  }
}

TEST_F(FileDialogTest, NavigatesIntoAndOutOfASubDirectoryFromTheList) {
  FileDialog* d = makeDialog();
  // Tab to the list, down to "sub", Enter; then to ".." and Enter again.
  keys({kKeyTab, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter});
  later(kKeyCtrlPgDn);
  later(kKeyEnter);
  later(kKeyEsc);
  ASSERT_EQ(exec(d), CmdCancel);
  const std::string inside = std::string("inner.txt");
  // Inside "sub" the list showed its file; afterwards the dialog is back in the top directory.
  EXPECT_TRUE(app.sawText(inside));
  EXPECT_EQ(std::string_view(d->directory), dir.path() + "/");
  EXPECT_EQ(names(*d).front(), "a.txt");
  delete d;
}

TEST_F(FileDialogTest, InformationPaneFollowsTheFocusedEntry) {
  FileDialog* d = makeDialog();
  app.desktop->insert(d);
  keys({kKeyTab});  // the list takes the focus on "a.txt"
  while (terminal.inputPending()) app.step();
  app.flushScreen();
  const Point pane = d->infoPane->makeGlobal({0, 0});
  const auto paneRow = [&](int y) {
    return terminal.shownRow(pane.y + y)
        .substr(static_cast<std::size_t>(pane.x), static_cast<std::size_t>(d->infoPane->size.x));
  };
  EXPECT_EQ(paneRow(0).substr(1, dir.path().size() + 4), dir.path() + "/*.*");
  EXPECT_EQ(paneRow(1).substr(0, 24), " a.txt        5         ");
  EXPECT_EQ(paneRow(1).substr(0, fileInfoText(d->fileList->items[0]).size()),
            fileInfoText(d->fileList->items[0]));
  EXPECT_EQ(terminal.shownCell(pane.x, pane.y).attr, 0x13);
  // The input line follows the list while the list has the focus.
  EXPECT_EQ(std::string_view(d->fileNameLine->data), "a.txt");
  keys({kKeyCtrlPgDn, kKeyUp});  // "sub"
  while (terminal.inputPending()) app.step();
  app.flushScreen();
  EXPECT_EQ(paneRow(1).substr(0, 24), " sub          Directory ");
  EXPECT_EQ(std::string_view(d->fileNameLine->data), "sub/*.*");
  app.desktop->destroy(d);
}

TEST_F(FileDialogTest, ReturnsTheChosenNameAsAFullPath) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;  // after the typed text
    std::string typed;
    std::string expected;  // below the scratch directory
    std::string recorded;  // the history's newest entry afterwards (as shown)
  };
  const std::vector<Case> cases = {
      {"Typed", {kKeyEnter}, "a.txt", "/a.txt", "a.txt"},
      {"TypedNewFile", {kKeyEnter}, "new.txt", "/new.txt", "new.txt"},
      {"TypedInSubDirectory", {kKeyEnter}, "sub/inner.txt", "/sub/inner.txt", "sub/inner.txt"},
      {"TypedCyrillic",
       {kKeyEnter},
       std::string("Привет.txt"_cp866),
       "/" + kCyrillic,
       std::string("Привет.txt"_cp866)},
      {"FromTheList", {kKeyTab, kKeyDown, kKeyEnter}, "", "/b.c", "b.c"},
      // The entry shown as "?.txt" opens the file by its real bytes.
      {"ForeignNameFromTheList",
       {kKeyTab, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter},
       "",
       "/" + kForeign,
       "?.txt"},
      {"FirstEntryFromTheList", {kKeyTab, kKeyCtrlPgUp, kKeyEnter}, "", "/a.txt", "a.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    historyClear();
    std::string record = "*.*";
    typeText(c.typed);
    keys(c.keys);
    EXPECT_EQ(run(makeDialog(), &record), CmdFileAccept);
    EXPECT_EQ(record, dir.path() + c.expected);
    EXPECT_EQ(historyCount(100), 1);
    EXPECT_EQ(historyStr(100, 0), c.recorded);
  }
}

// With the working directory removed, a relative pattern lists nothing (before, the root was
// listed and a name typed went there), a relative name comes back as typed, for making the file
// to fail as the system answers, and an absolute name still comes back in full.
TEST_F(FileDialogTest, WithTheWorkingDirectoryGoneNothingIsListedAndARelativeNameStaysRelative) {
  struct BackWhereItWas {
    char* previous = ::getcwd(nullptr, 0);
    ~BackWhereItWas() {
      EXPECT_EQ(::chdir(previous), 0);
      std::free(previous);
    }
  } back;
  const std::string gone = dir / "gone";
  ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  ASSERT_EQ(::rmdir(gone.c_str()), 0);
  for (const std::string& typed : {std::string("rel.txt"), dir / "a.txt"}) {
    SCOPED_TRACE(typed);
    auto* d = new FileDialog("*.*", "Откpыть Файл"_cp866, "~N~ame"_cp866, FileDialogOpen, 100);
    EXPECT_EQ(std::string_view(d->directory), "");
    EXPECT_EQ(names(*d), std::vector<std::string>{});
    EXPECT_EQ(std::string_view(d->infoPane->heading), "*.*");
    typeText(typed);
    keys({kKeyEnter});
    std::string record;
    EXPECT_EQ(run(d, &record), CmdFileAccept);
    EXPECT_EQ(record, typed);
  }
}

TEST_F(FileDialogTest, DoubleClickOnAnEntryAcceptsIt) {
  // The dialog's corner is at column 15, row 3 (see below); the list starts at its column 3,
  // row 6, so "b.c", the second entry, is on screen row 10 from column 19.
  for (int i = 0; i < 2; ++i) {
    terminal.pushMouse(InputKind::MousePress, 20, 10, kButtonLeft);
    terminal.pushMouse(InputKind::MouseRelease, 20, 10, 0);
  }
  std::string record;
  EXPECT_EQ(run(makeDialog(), &record), CmdFileAccept);
  EXPECT_EQ(record, dir.path() + "/b.c");
}

TEST_F(FileDialogTest, ATypedSubstituteIsAWildcardAndNeverAnotherFile) {
  FileDialog* d = makeDialog();
  typeText("?.txt");
  keys({kKeyEnter});
  later(kKeyEsc);
  EXPECT_EQ(exec(d), CmdCancel);
  EXPECT_EQ(std::string_view(d->pattern), "?.txt");
  EXPECT_EQ(names(*d), (std::vector<std::string>{"a.txt", kForeign, "sub", ".."}));
  delete d;
}

TEST_F(FileDialogTest, RefusesBadNamesWithTheirMessages) {
  struct Case {
    const char* name;
    std::string typed;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"TooLong", std::string(256, 'x'), "Неверное имя файла."_cp866},
      {"OnlySpaces", "   ", "Неверное имя файла."_cp866},
      {"MissingDirectory", "nowhere/a.txt", "Invalid drive or directory."_cp866},
      {"FileAsDirectory", "a.txt/b", "Invalid drive or directory."_cp866},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.screens.clear();
    historyClear();
    std::string record = "*.*";
    typeText(c.typed);
    keys({kKeyEnter});
    later('k');      // the message's O~K~
    later(kKeyEsc);  // then leave the dialog
    EXPECT_EQ(run(makeDialog(), &record), CmdCancel);
    EXPECT_TRUE(app.sawText(c.message));
    EXPECT_EQ(record, "*.*");
    EXPECT_EQ(historyCount(100), 0);  // a refused name is not recorded
  }
}

// A message raised while the dialog is in no group (as a listing that runs short of memory is,
// while the dialog is built) waits, and comes up once the dialog runs.
TEST_F(FileDialogTest, AMessageRaisedBeforeTheDialogRunsComesUpOnceItDoes) {
  FileDialog* d = makeDialog();
  d->fileNameLine->setText("nowhere/a.txt");
  EXPECT_FALSE(d->valid(CmdFileAccept));  // no box ran meanwhile
  EXPECT_FALSE(app.sawText("Invalid drive or directory."_cp866));
  later('k');      // the message's O~K~
  later(kKeyEsc);  // then leave the dialog
  std::string record;
  EXPECT_EQ(run(d, &record), CmdCancel);
  EXPECT_TRUE(app.sawText("Invalid drive or directory."_cp866));
}

TEST_F(FileDialogTest, TypingInTheListSearchesTheNamesAndNeverPressesAButton) {
  // The list: "a.txt", "b.c", "README", "Привет.txt", "?.txt", "sub", "..".
  const std::uint16_t cyrillicOnK = 0x2500 | 0xAB;  // "л", typed on the key of the Latin K
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;  // once the list has the focus
    std::uint16_t result;             // after a closing Esc, unless a button ended the dialog
    std::string focused;              // the entry focused at the end
  };
  const std::vector<Case> cases = {
      {"LowerFindsUpper", {'r'}, CmdCancel, "README"},
      {"UpperFindsLower", {'S', 'U'}, CmdCancel, "sub"},
      {"CyrillicFolded", {0xAF}, CmdCancel, kCyrillic},  // "п" finds "Привет.txt"
      {"Parent", {'.'}, CmdCancel, ".."},
      {"NoMatchStays", {'s', 'x'}, CmdCancel, "sub"},
      {"NoMatchKeepsThePrefix", {'s', 'x', 'u'}, CmdCancel, "sub"},
      {"BackspaceShortens",
       {'s', 'u', 'b', kKeyBackspace, kKeyBackspace, kKeyBackspace, 'b'},
       CmdCancel,
       "b.c"},
      {"AnotherKeyEndsTheSearch", {'s', kKeyUp, 'a'}, CmdCancel, "a.txt"},
      {"LeavingTheListEndsTheSearch", {'s', kKeyTab, kKeyShiftTab, 'a'}, CmdCancel, "a.txt"},
      // A stray hot letter, in either layout, stays in the list instead of saving over a file.
      {"StrayHotLetter", {'k'}, CmdCancel, "a.txt"},
      {"StrayHotLetterUpper", {'K'}, CmdCancel, "a.txt"},
      {"StrayHotLetterRussianLayout", {cyrillicOnK}, CmdCancel, "a.txt"},
      {"AltLetterStillPresses", {'b', keyAlt('K')}, CmdFileAccept, "b.c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* d = new FileDialog(dir.path() + "/*.*", "Сохpанить под именем"_cp866, "~N~ame"_cp866,
                             FileDialogOk, 101);
    keys({kKeyTab});
    keys(c.keys);
    later(kKeyEsc);
    EXPECT_EQ(exec(d), c.result);
    const FileItem* item = d->fileList->focusedItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, c.focused);
    // The input line follows the entry the search found.
    const std::string shown = d->fileList->getText(d->fileList->focused, 255);
    EXPECT_EQ(std::string_view(d->fileNameLine->data), item->isDirectory ? shown + "*.*" : shown);
    delete d;
    while (terminal.inputPending() || app.timedPending()) app.step();
  }
}

// While it lives, the process acts as a user whom permission bits bind (root reads anything).
class Unprivileged {
 public:
  Unprivileged() : wasRoot_(::geteuid() == 0) {
    if (wasRoot_ && ::seteuid(kNobody) != 0) ADD_FAILURE() << "cannot give up root";
  }
  ~Unprivileged() {
    if (wasRoot_ && ::seteuid(0) != 0) ADD_FAILURE() << "cannot become root again";
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  bool wasRoot_;  // the process ran as root and gave it up
};

TEST_F(FileDialogTest, AnUnreadableDirectoryIsRefusedAndTheListingStays) {
  ::chmod(dir.path().c_str(), 0755);
  ::mkdir((dir / "locked").c_str(), 0);
  struct Case {
    const char* name;
    std::string typed;
    std::vector<std::uint16_t> keys;  // after the typed text
  };
  const std::vector<Case> cases = {
      {"Typed", "locked", {kKeyEnter}},
      {"TypedWithWildcard", "locked/*.txt", {kKeyEnter}},
      {"FromTheList", "", {kKeyTab, kKeyCtrlPgDn, kKeyUp, kKeyUp, kKeyEnter}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.screens.clear();
    FileDialog* d = nullptr;
    {
      Unprivileged user;
      d = makeDialog();
      typeText(c.typed);
      keys(c.keys);
      later('k');  // the message's O~K~
      later(kKeyEsc);
      EXPECT_EQ(exec(d), CmdCancel);
    }
    EXPECT_TRUE(app.sawText("Invalid drive or directory."_cp866));
    EXPECT_EQ(std::string_view(d->directory), dir.path() + "/");
    EXPECT_EQ(std::string_view(d->pattern), "*.*");
    EXPECT_EQ(names(*d).front(), "a.txt");
    delete d;
  }
}

TEST_F(FileDialogTest, HelpButtonSendsItsCommandAndTheDialogStays) {
  struct Logging : FileDialog {
    using FileDialog::FileDialog;
    void handleEvent(Event& event) override {
      if (event.what == EvCommand) commands.push_back(event.message.command);
      FileDialog::handleEvent(event);
    }
    std::vector<std::uint16_t> commands;
  };
  auto* d =
      new Logging(dir.path() + "/*.*", "t", "~N~ame"_cp866, FileDialogOpen | FileDialogHelp, 100);
  // The dialog is 49 by 19, centred in the desktop (rows 1 to 23): its top-left corner is at
  // column 15, row 3, so the help button (dialog column 35, row 9) is at column 50, row 12.
  terminal.pushMouse(InputKind::MousePress, 52, 12, kButtonLeft);
  terminal.pushMouse(InputKind::MouseRelease, 52, 12, 0);
  later(kKeyEsc);
  EXPECT_EQ(exec(d), CmdCancel);
  EXPECT_EQ(d->commands, (std::vector<std::uint16_t>{CmdHelp, CmdCancel}));
  EXPECT_EQ(d->origin, (Point{15, 2}));
  delete d;
}

TEST_F(FileDialogTest, AListOfThousandsReachesBothEndsByKeysAndScrollBar) {
  testing::ScratchDirectory big;
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.txt", i);
    testing::writeFile(big / name, "");
  }
  auto* d = new FileDialog(big.path() + "/*.*", "t", "~N~ame"_cp866, FileDialogOpen, 100);
  app.desktop->insert(d);
  FileList* list = d->fileList;
  ASSERT_EQ(list->range, kFiles + 1);  // the files and ".."
  ScrollBar* bar = list->hScrollBar;
  const Point back = bar->makeGlobal({0, 0});
  const Point forward = bar->makeGlobal({bar->size.x - 1, 0});
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::vector<Point> clicks;
    int focused;
    std::string line;  // what the input line then shows
  };
  const std::vector<Case> cases = {
      {"LastByKey", {kKeyTab, kKeyCtrlPgDn}, {}, kFiles, "../*.*"},
      {"PastTheLastStays",
       {kKeyTab, kKeyCtrlPgDn, kKeyDown, kKeyPgDn, kKeyRight},
       {},
       kFiles,
       "../*.*"},
      {"ForwardArrowAtTheEndStays", {kKeyTab, kKeyCtrlPgDn}, {forward}, kFiles, "../*.*"},
      {"BackArrowFromTheEnd", {kKeyTab, kKeyCtrlPgDn}, {back}, kFiles - 1, "f2999.txt"},
      {"BackArrowAtTheStartStays", {kKeyTab, kKeyCtrlPgUp}, {back}, 0, "f0000.txt"},
      {"BeforeTheFirstStays",
       {kKeyTab, kKeyCtrlPgUp, kKeyUp, kKeyPgUp, kKeyLeft},
       {},
       0,
       "f0000.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d->fileNameLine->select();
    for (auto k : c.keys) terminal.pushKey(k);
    while (terminal.inputPending()) app.step();
    for (Point p : c.clicks) {
      terminal.pushMouse(InputKind::MousePress, p.x, p.y, kButtonLeft);
      terminal.pushMouse(InputKind::MouseRelease, p.x, p.y, 0);
      while (terminal.inputPending()) app.step();
    }
    app.flushScreen();
    EXPECT_EQ(list->focused, c.focused);
    EXPECT_EQ(bar->value, c.focused);
    EXPECT_EQ(std::string_view(d->fileNameLine->data), c.line);
    // The focused entry is on the screen, in its place in the columns.
    const int offset = list->focused - list->topItem;
    ASSERT_GE(offset, 0);
    ASSERT_LT(offset, list->size.y * 2);
    const Point shown =
        list->makeGlobal({(offset / list->size.y) * (list->size.x / 2) + 1, offset % list->size.y});
    EXPECT_EQ(terminal.shownRow(shown.y).substr(static_cast<std::size_t>(shown.x), 3),
              list->getText(list->focused, 3));
  }
  app.desktop->destroy(d);
}

// The wheel scrolls the list by a column (two columns of nine rows) without taking the focus.
// The list's focus stays on its entry while that is in view, else it keeps its row; the name
// line follows it only while the list has the focus, as it does for keys.
TEST_F(FileDialogTest, TheWheelScrollsTheListAndTheNameLineFollowsOnlyAFocusedList) {
  testing::ScratchDirectory many;
  for (int i = 0; i < 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02d.txt", i);
    testing::writeFile(many / name, "");
  }
  struct Case {
    const char* name;
    bool listFocused;        // Tab first, so the list has the focus
    std::vector<int> steps;  // -1 up, +1 down
    int top, focused;
    std::string line;  // the name line afterwards
  };
  // 31 entries with "..": columns start at 0, 9, 18 and 27; the last top is 18.
  const std::vector<Case> cases = {
      {"LineFocused", false, {1}, 9, 9, "*.*"},
      {"ListFocused", true, {1}, 9, 9, "f09.txt"},
      {"ToTheEndAndBackUp", true, {1, 1, 1, -1}, 9, 18, "f18.txt"},
      {"UpAtTheStart", true, {-1}, 0, 0, "f00.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* d = new FileDialog(many.path() + "/*.*", "t", "~N~ame"_cp866, FileDialogOpen, 100);
    app.desktop->insert(d);
    if (c.listFocused) keys({kKeyTab});
    const Point over = d->fileList->makeGlobal({3, 4});
    for (const int step : c.steps) terminal.pushWheel(over.x, over.y, step);
    while (terminal.inputPending()) app.step();
    EXPECT_EQ(d->fileList->topItem, c.top);
    EXPECT_EQ(d->fileList->focused, c.focused);
    EXPECT_EQ(std::string_view(d->fileNameLine->data), c.line);
    EXPECT_EQ(d->current == d->fileList, c.listFocused);
    app.desktop->destroy(d);
  }
}

TEST_F(FileDialogTest, NamesWithSpacesPercentAndForeignBytesComeBackAsThemselves) {
  testing::ScratchDirectory odd;
  const std::vector<std::string> files = {"100%s.txt", "my file.txt", "\xFF\xFE.bin"};
  for (const auto& f : files) testing::writeFile(odd / f, "x");
  // Listed by their bytes: "%", then "m", then 0xFF.
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    std::string record;
    keys({kKeyTab, kKeyCtrlPgUp});
    for (std::size_t k = 0; k < i; ++k) keys({kKeyDown});
    keys({kKeyEnter});
    EXPECT_EQ(
        run(new FileDialog(odd.path() + "/*.*", "t", "~N~ame"_cp866, FileDialogOpen, 100), &record),
        CmdFileAccept);
    EXPECT_EQ(record, odd / files[i]);
  }
  // Into a directory whose name is not UTF-8 and has a space, then a file there.
  const std::string foreignDir = "\xFE\xFF d";
  ::mkdir((odd / foreignDir).c_str(), 0755);
  testing::writeFile(odd / foreignDir + "/in%.txt", "");
  std::string record;
  keys({kKeyTab, kKeyCtrlPgDn, kKeyUp, kKeyEnter, kKeyCtrlPgUp, kKeyEnter});
  EXPECT_EQ(
      run(new FileDialog(odd.path() + "/*.*", "t", "~N~ame"_cp866, FileDialogOpen, 100), &record),
      CmdFileAccept);
  EXPECT_EQ(record, odd / foreignDir + "/in%.txt");
  // The pane shows a "%" in a name as it is.
  FileItem item{"100%s.txt", "100%s.txt", 1, {}, false};
  EXPECT_EQ(fileInfoText(item).substr(0, 14), " 100%s.txt    ");
}

}  // namespace
}  // namespace quorlane::testing
