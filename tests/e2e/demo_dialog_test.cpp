// The demo's dialogs on the emulator: the file dialog on a directory of files, a sub-directory
// and a Cyrillic name (its look, moving in the list by keys and mouse, accepting a typed, chosen
// or recalled name, refusing a bad one, cancelling, the focus going round by Tab), the
// change-directory dialog changing what the next file dialog lists, the message box answering by
// letters (Latin, and Alt with the Russian layout's), mouse and Esc, and a dialog kept in sight and
// whole through a resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/demo_session.h"

namespace quorlane::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSendTab = "\t";
constexpr std::string_view kSendShiftTab = "\x1b[Z";
constexpr std::string_view kSendUp = "\x1b[A";
constexpr std::string_view kSendDown = "\x1b[B";
constexpr std::string_view kSendOpenFile =
    "\x1b"
    "do";
constexpr std::string_view kSendChangeDir =
    "\x1b"
    "dc";
constexpr std::string_view kSendMessage =
    "\x1b"
    "dm";

// The Cyrillic file name, as the system holds it (UTF-8) and as the screen shows it.
constexpr const char* kCyrillicName = "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.txt";
constexpr std::u32string_view kCyrillicShown = U"\u043F\u0440\u0438\u0432\u0435\u0442.txt";

// Dialog colours: the active frame, a label while its control has the focus, the input line,
// list items, the focused item of the focused list.
constexpr int kDialogFrame = 0x7F;
constexpr int kLabelFocused = 0x7F;
constexpr int kLabelNormal = 0x70;
constexpr int kInputLine = 0x1F;
constexpr int kInputSelected = 0x2F;
constexpr int kListNormal = 0x30;
constexpr int kListFocused = 0x2F;
constexpr int kButtonNormal = 0x20;
constexpr int kButtonFocused = 0x2F;
constexpr int kShadowAttr = 0x08;

// The file dialog (49 by 19) and the message box (40 by 9), centred in the 80 by 23 desktop.
const Rect kFileDialog = desktopToScreen({15, 2, 64, 21});
const Rect kMessageBox = desktopToScreen({20, 7, 60, 16});
// Inside the file dialog: the input line's first text column and row, the list's first text
// column and row with the width of an item, the information pane's heading row, the buttons.
constexpr Point kInputText{19, 6};
constexpr Point kListText{19, 9};
constexpr int kItemWidth = 14;
constexpr int kHeadingRow = 19;
constexpr Point kOpenButton{53, 6};
constexpr Point kCancelButton{52, 9};
// The message box's buttons: Yes, No and Cancel, each 10 cells, 2 apart, on this row.
constexpr int kMessageButtonRow = 14;
constexpr int kFirstMessageButton = 23;

std::u32string toU32(std::string_view ascii) {
  return std::u32string(ascii.begin(), ascii.end());
}

// A title centred in a frame's top line with a space on either side.
bool showsTitle(const VirtualScreen& screen, Rect bounds, const std::u32string& title) {
  const int length = static_cast<int>(title.size());
  const int start = bounds.a.x + (bounds.width() - length) / 2 - 1;
  return textAt(screen, start, bounds.a.y, length + 2) == U" " + title + U" ";
}

std::string click(Point at) {
  return mousePress(at) + mouseRelease(at);
}

// The items of the listing, one a row from the list's first, as "name" or "dir/".
bool showsItems(const VirtualScreen& screen, const std::vector<std::u32string>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int y = kListText.y + static_cast<int>(i);
    std::u32string cell = textAt(screen, kListText.x, y, kItemWidth - 1);
    cell.erase(cell.find_last_not_of(U' ') + 1);
    if (cell != items[i]) return false;
  }
  return true;
}

// The text at the start of the input line (its length compared, the rest blank).
bool inputShows(const VirtualScreen& screen, std::u32string_view text) {
  const int length = static_cast<int>(text.size());
  return textAt(screen, kInputText.x, kInputText.y, length + 1) == std::u32string(text) + U" ";
}

// A directory of its own with two files (with and without a dot), a Cyrillic name and a
// sub-directory holding one file; the test runs in it, and so does the demo it starts.
class DemoDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorlane_dialogs_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = fs::canonical(pattern);
    fs::create_directory(dir_ / "sub");
    for (const char* name : {"alpha.txt", "beta", kCyrillicName, "sub/inner.txt"})
      std::ofstream(dir_ / name) << "text\n";
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    if (!old_.empty()) fs::current_path(old_);
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The directory as the screen shows it, ending in a slash.
  std::u32string shownDir() const { return toU32(dir_.string() + "/"); }

  // Opens the file dialog and waits for its listing of the directory.
  bool openFileDialog(DemoSession& demo) {
    return demo.sendAndWait(kSendOpenFile, [&] {
      return showsFrame(demo.screen(), kFileDialog, FrameLine::Double, kDialogFrame) &&
             showsItems(demo.screen(),
                        {U"alpha.txt", U"beta", std::u32string(kCyrillicShown), U"sub/", U"../"});
    });
  }

  // True when the answer window shows `title` and no dialog is left.
  static bool showsAnswer(const VirtualScreen& screen, const std::u32string& title) {
    const Rect window = desktopToScreen(demoAnswerBounds(0));
    return showsFrame(screen, window, FrameLine::Double, kActiveFrameAttr) &&
           showsTitle(screen, window, title) && showsDesktop(screen, {0, 9, 80, 24});
  }

  fs::path dir_;
  fs::path old_;
};

TEST_F(DemoDialogTest, FileDialogOpensCentredWithItsControls) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openFileDialog(demo)) << dump(demo.screen());
  const VirtualScreen& screen = demo.screen();
  EXPECT_TRUE(showsTitle(screen, kFileDialog, toU32(kDemoOpenTitle)));
  // The desktop shows round it: centred, with its shadow right and below.
  EXPECT_TRUE(showsDesktop(screen, {0, 1, 15, 24}));
  EXPECT_TRUE(showsDesktop(screen, {66, 1, 80, 24}));
  EXPECT_TRUE(showsDesktop(screen, {0, 1, 80, 3}));
  EXPECT_TRUE(showsDesktop(screen, {0, 23, 80, 24}));
  for (const Point shadow : {Point{64, 4}, Point{65, 21}, Point{17, 22}, Point{65, 22}}) {
    SCOPED_TRACE(shadow.x * 100 + shadow.y);
    EXPECT_EQ(screen.cell(shadow.x, shadow.y).ch, kDesktopGlyph);
    EXPECT_EQ(pcAttribute(screen.cell(shadow.x, shadow.y)), kShadowAttr);
  }
  // The input line has the focus and the pattern, selected; its label is lit, the list's is not.
  EXPECT_TRUE(inputShows(screen, U"*.*"));
  std::vector<int> input(27, kInputLine);
  std::fill_n(input.begin(), 3, kInputSelected);
  EXPECT_EQ(attributesAt(screen, kInputText.x, kInputText.y, 27), input);
  EXPECT_EQ(textAt(screen, 18, 5, 4), U"Name");
  EXPECT_EQ(pcAttribute(screen.cell(19, 5)), kLabelFocused);
  EXPECT_EQ(textAt(screen, 18, 8, 5), U"Files");
  EXPECT_EQ(pcAttribute(screen.cell(19, 8)), kLabelNormal);
  // The items (directories after the files, `..` last) in the list colour while the list waits.
  EXPECT_EQ(attributesAt(screen, kListText.x - 1, kListText.y, kItemWidth),
            std::vector<int>(kItemWidth, kListNormal));
  EXPECT_EQ(textAt(screen, kOpenButton.x, kOpenButton.y, 4), U"Open");
  EXPECT_EQ(textAt(screen, kCancelButton.x, kCancelButton.y, 5), U"\u0421\u0443\u043A\u0441\u044C");
  // The information pane: the listed wildcard, then the focused entry.
  EXPECT_EQ(textAt(screen, 17, kHeadingRow, static_cast<int>(shownDir().size()) + 3),
            shownDir() + U"*.*");
  EXPECT_EQ(textAt(screen, 17, kHeadingRow + 1, 9), U"alpha.txt");
}

// The wheel over the list scrolls it by a column; the input line keeps the focus and its text.
TEST_F(DemoDialogTest, TheWheelScrollsTheFileListByAColumn) {
  // Listed: alpha.txt, beta, w10 to w34, the Cyrillic name, sub/, ../: 30 entries, more than the
  // two columns of nine rows show.
  for (int i = 0; i < 25; ++i) std::ofstream(dir_ / ("w" + std::to_string(10 + i)));
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  const auto firstRow = [&](std::u32string_view name) {
    return textAt(demo.screen(), kListText.x, kListText.y, static_cast<int>(name.size()) + 1) ==
           std::u32string(name) + U" ";
  };
  ASSERT_TRUE(demo.sendAndWait(kSendOpenFile, [&] { return firstRow(U"alpha.txt"); }))
      << dump(demo.screen());
  const Point over{kListText.x + 2, kListText.y + 4};
  EXPECT_TRUE(demo.sendAndWait(mouseWheel(over, true), [&] { return firstRow(U"w17"); }))
      << dump(demo.screen());
  EXPECT_TRUE(demo.sendAndWait(mouseWheel(over, true), [&] { return firstRow(U"w26"); }))
      << dump(demo.screen());
  EXPECT_TRUE(demo.sendAndWait(mouseWheel(over, false), [&] { return firstRow(U"w17"); }))
      << dump(demo.screen());
  EXPECT_TRUE(inputShows(demo.screen(), U"*.*"));
  EXPECT_EQ(pcAttribute(demo.screen().cell(19, 5)), kLabelFocused);
}

struct ListMove {
  const char* name;
  std::vector<std::string> steps;  // sent one after the other once the dialog is open
  int focused;                     // the item lit in the focus colour
  std::u32string input;            // what the input line then shows
};

void PrintTo(const ListMove& c, std::ostream* out) {
  *out << c.name;
}

class DemoFileListTest : public DemoDialogTest, public ::testing::WithParamInterface<ListMove> {};

TEST_P(DemoFileListTest, MovesTheFocusInTheList) {
  const ListMove& c = GetParam();
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openFileDialog(demo)) << dump(demo.screen());
  for (const std::string& step : c.steps) {
    demo.pty().send(step);
    demo.pty().pump(30);
  }
  const int row = kListText.y + c.focused;
  EXPECT_TRUE(demo.pty().waitFor([&] {
    return attributesAt(demo.screen(), kListText.x - 1, row, kItemWidth) ==
               std::vector<int>(kItemWidth, kListFocused) &&
           inputShows(demo.screen(), c.input);
  })) << dump(demo.screen());
  // The other items keep the list colour.
  for (int i = 0; i < 5; ++i) {
    if (i == c.focused) continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(attributesAt(demo.screen(), kListText.x - 1, kListText.y + i, kItemWidth),
              std::vector<int>(kItemWidth, kListNormal));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoFileListTest,
    ::testing::Values(
        ListMove{"TabThenDownTwice",
                 {std::string(kSendTab), std::string(kSendDown), std::string(kSendDown)},
                 2,
                 std::u32string(kCyrillicShown)},
        // Up on the first item stays there.
        ListMove{"UpAtTheTop", {std::string(kSendTab), std::string(kSendUp)}, 0, U"alpha.txt"},
        ListMove{"ClickOnAFile", {click({kListText.x + 1, kListText.y + 1})}, 1, U"beta"},
        // A directory is shown with the pattern to list in it.
        ListMove{
            "ClickOnTheDirectory", {click({kListText.x + 1, kListText.y + 3})}, 3, U"sub/*.*"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct AcceptCase {
  const char* name;
  std::vector<std::string> steps;  // sent one after the other once the dialog is open
  std::u32string path;             // the window's title after the directory's full path
};

void PrintTo(const AcceptCase& c, std::ostream* out) {
  *out << c.name;
}

class DemoFileAcceptTest : public DemoDialogTest,
                           public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(DemoFileAcceptTest, OpensAWindowTitledWithTheFullPath) {
  const AcceptCase& c = GetParam();
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openFileDialog(demo)) << dump(demo.screen());
  for (const std::string& step : c.steps) {
    demo.pty().send(step);
    demo.pty().pump(50);
  }
  EXPECT_TRUE(demo.pty().waitFor([&] { return showsAnswer(demo.screen(), shownDir() + c.path); }))
      << dump(demo.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoFileAcceptTest,
    ::testing::Values(
        // A new name is taken as typed, over the selected pattern.
        AcceptCase{"TypedNewName", {"notes.md", std::string(kSendEnter)}, U"notes.md"},
        // Typed in Cyrillic (UTF-8 from the terminal), it comes back in the path as typed.
        AcceptCase{"TypedCyrillicName",
                   {kCyrillicName, std::string(kSendEnter)},
                   std::u32string(kCyrillicShown)},
        AcceptCase{"ChosenByKeysAndEnter",
                   {std::string(kSendTab), std::string(kSendDown), std::string(kSendDown),
                    std::string(kSendEnter)},
                   std::u32string(kCyrillicShown)},
        AcceptCase{"DoubleClick",
                   {click({kListText.x + 1, kListText.y}) + click({kListText.x + 1, kListText.y})},
                   U"alpha.txt"},
        // Enter on the directory lists it; the name typed then is in it.
        AcceptCase{"IntoTheSubDirectory",
                   {"sub", std::string(kSendEnter), "inner.txt", std::string(kSendEnter)},
                   U"sub/inner.txt"},
        AcceptCase{"OpenButton", {"beta", click(kOpenButton)}, U"beta"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A name accepted once comes back from the input line's history in the next file dialog.
TEST_F(DemoDialogTest, HistoryRecallsTheNameAcceptedBefore) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openFileDialog(demo)) << dump(demo.screen());
  ASSERT_TRUE(demo.sendAndWait("notes.md\r", [&] {
    return showsAnswer(demo.screen(), shownDir() + U"notes.md");
  })) << dump(demo.screen());
  ASSERT_TRUE(openFileDialog(demo)) << dump(demo.screen());
  // The history button right of the input line drops the list over it, the line's own text
  // first, then the earlier name.
  const Point arrow{kInputText.x + 28, kInputText.y};
  ASSERT_TRUE(demo.sendAndWait(click(arrow), [&] {
    return textAt(demo.screen(), kInputText.x, kInputText.y, 3) == U"*.*" &&
           textAt(demo.screen(), kInputText.x, kInputText.y + 1, 8) == U"notes.md";
  })) << dump(demo.screen());
  ASSERT_TRUE(demo.sendAndWait(std::string(kSendDown) + std::string(kSendEnter), [&] {
    return inputShows(demo.screen(), U"notes.md") &&
           showsItems(demo.screen(), {U"alpha.txt", U"beta"});
  })) << dump(demo.screen());
  const Rect second = desktopToScreen(demoAnswerBounds(1));
  EXPECT_TRUE(demo.sendAndWait(kSendEnter, [&] {
    return showsFrame(demo.screen(), second, FrameLine::Double, kActiveFrameAttr) &&
           showsTitle(demo.screen(), second, shownDir() + U"notes.md");
  })) << dump(demo.screen());
}

struct RefusedName {
  const char* name;
  std::string typed;
  std::u32string message;  // what the error box says
};

void PrintTo(const RefusedName& c, std::ostream* out) {
  *out << c.name;
}

class DemoFileRefusedTest : public DemoDialogTest,
                            public ::testing::WithParamInterface<RefusedName> {};

TEST_P(DemoFileRefusedTest, TellsWhyAndKeepsTheDialog) {
  const RefusedName& c = GetParam();
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openFileDialog(demo)) << dump(demo.screen());
  const int length = static_cast<int>(c.message.size());
  ASSERT_TRUE(demo.sendAndWait(c.typed + "\r", [&] {
    return showsFrame(demo.screen(), kMessageBox, FrameLine::Double, kDialogFrame) &&
           showsTitle(demo.screen(), kMessageBox, U"\u041E\u0448\u0438\u0431\u043A\u0430") &&
           textAt(demo.screen(), 23, 10, length) == c.message;
  })) << dump(demo.screen());
  // OK closes the box; the file dialog is back in front with the name still typed.
  EXPECT_TRUE(demo.sendAndWait(kSendEnter, [&] {
    return showsFrame(demo.screen(), kFileDialog, FrameLine::Double, kDialogFrame) &&
           inputShows(demo.screen(), toU32(c.typed)) &&
           showsItems(demo.screen(), {U"alpha.txt", U"beta"});
  })) << dump(demo.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Names, DemoFileRefusedTest,
    ::testing::Values(RefusedName{"MissingDirectory", "nosuch/x.txt",
                                  U"Invalid drive or directory."},
                      RefusedName{"OnlyDots", "...",
                                  U"\u041D\u0435\u0432\u0435\u0440\u043D\u043E\u0435 "
                                  U"\u0438\u043C\u044F \u0444\u0430\u0439\u043B\u0430."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct CancelWay {
  const char* name;
  std::string bytes;
};

void PrintTo(const CancelWay& c, std::ostream* out) {
  *out << c.name;
}

class DemoFileCancelTest : public DemoDialogTest,
                           public ::testing::WithParamInterface<CancelWay> {};

TEST_P(DemoFileCancelTest, LeavesNoDialogAndOpensNothing) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openFileDialog(demo)) << dump(demo.screen());
  EXPECT_TRUE(demo.sendAndWait(GetParam().bytes, [&] {
    return showsDesktop(demo.screen(), {0, 1, 80, 24});
  })) << dump(demo.screen());
  // No window comes after it.
  demo.pty().pump(50);
  EXPECT_TRUE(showsDesktop(demo.screen(), {0, 1, 80, 24})) << dump(demo.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoFileCancelTest,
    ::testing::Values(CancelWay{"Esc", std::string(kSendEsc)},
                      CancelWay{"EscFromTheList", std::string(kSendTab) + std::string(kSendEsc)},
                      CancelWay{"CancelButton", click(kCancelButton)},
                      CancelWay{"CloseIcon", click({kFileDialog.a.x + 3, kFileDialog.a.y})}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Which control has the focus: the input line (cursor in it, its label lit), the list (its
// focused item lit, its label lit), or a button (lit across its text).
enum class Focus { Input, List, Open, Cancel };

bool hasFocus(const VirtualScreen& screen, Focus focus) {
  const bool inputLabel = pcAttribute(screen.cell(19, 5)) == kLabelFocused;
  const bool listLabel = pcAttribute(screen.cell(19, 8)) == kLabelFocused;
  const bool listItem = attributesAt(screen, kListText.x - 1, kListText.y, kItemWidth) ==
                        std::vector<int>(kItemWidth, kListFocused);
  const auto buttonLit = [&](Point text) {
    return pcAttribute(screen.cell(text.x - 2, text.y)) == kButtonFocused;
  };
  const bool cursorInInput = screen.cursorVisible() && screen.cursorY() == kInputText.y;
  switch (focus) {
    case Focus::Input:
      return inputLabel && !listLabel && cursorInInput;
    case Focus::List:
      return listLabel && !inputLabel && listItem && !cursorInInput;
    case Focus::Open:
      return buttonLit(kOpenButton) && !buttonLit(kCancelButton) && !inputLabel && !listLabel;
    case Focus::Cancel:
      return buttonLit(kCancelButton) && !buttonLit(kOpenButton) && !inputLabel && !listLabel;
  }
  return false;
}

TEST_F(DemoDialogTest, TabAndShiftTabMoveTheFocusRound) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openFileDialog(demo)) << dump(demo.screen());
  ASSERT_TRUE(hasFocus(demo.screen(), Focus::Input)) << dump(demo.screen());
  const struct {
    std::string_view key;
    Focus focus;
  } steps[] = {{kSendTab, Focus::List},        {kSendTab, Focus::Open},
               {kSendTab, Focus::Cancel},      {kSendTab, Focus::Input},
               {kSendShiftTab, Focus::Cancel}, {kSendShiftTab, Focus::Open}};
  int i = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(i++);
    EXPECT_TRUE(demo.sendAndWait(step.key, [&] { return hasFocus(demo.screen(), step.focus); }))
        << dump(demo.screen());
  }
}

// The change-directory dialog, centred (48 by 18), and the row of its directory name.
const Rect kChangeDirDialog = desktopToScreen({16, 2, 64, 20});
constexpr Point kDirNameText{20, 6};

// The way to "sub", from the dialog as it opened on the test's directory.
struct ChangeDirWay {
  const char* name;
  std::vector<std::string> steps;  // sent one after the other once the dialog is open
};

void PrintTo(const ChangeDirWay& c, std::ostream* out) {
  *out << c.name;
}

class DemoChangeDirTest : public DemoDialogTest,
                          public ::testing::WithParamInterface<ChangeDirWay> {
 protected:
  bool openChangeDir(DemoSession& demo) {
    const std::u32string shown = shownDir().substr(0, shownDir().size() - 1);
    return demo.sendAndWait(kSendChangeDir, [&] {
      return showsFrame(demo.screen(), kChangeDirDialog, FrameLine::Double, kDialogFrame) &&
             textAt(demo.screen(), kDirNameText.x, kDirNameText.y,
                    static_cast<int>(shown.size()) + 1) == shown + U" ";
    });
  }
};

TEST_P(DemoChangeDirTest, TheNextOpenListsTheNewDirectory) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openChangeDir(demo)) << dump(demo.screen());
  for (const std::string& step : GetParam().steps) {
    demo.pty().send(step);
    demo.pty().pump(50);
  }
  ASSERT_TRUE(demo.pty().waitFor([&] {
    return showsDesktop(demo.screen(), {0, 1, 80, 24});
  })) << dump(demo.screen());
  ASSERT_TRUE(demo.sendAndWait(kSendOpenFile, [&] {
    return showsFrame(demo.screen(), kFileDialog, FrameLine::Double, kDialogFrame) &&
           showsItems(demo.screen(), {U"inner.txt", U"../"});
  })) << dump(demo.screen());
  EXPECT_EQ(textAt(demo.screen(), 17, kHeadingRow, static_cast<int>(shownDir().size()) + 7),
            shownDir() + U"sub/*.*");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoChangeDirTest,
    ::testing::Values(
        // Ctrl-Y empties the name, a path relative to the working directory is typed, and
        // Enter presses OK.
        ChangeDirWay{"TypedName", {"\x19", "sub/../sub", std::string(kSendEnter)}},
        // Alt-T goes to the tree, on the directory the dialog started in; Down goes to the one
        // under it, Alt-C (Chdir) takes it into the name, Enter presses OK.
        ChangeDirWay{"TreeAndChdir",
                     {"\x1bt", std::string(kSendDown),
                      "\x1b"
                      "c",
                      std::string(kSendEnter)}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A missing directory is refused with a message, and the dialog stays.
TEST_F(DemoChangeDirTest, RefusesAMissingDirectory) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openChangeDir(demo)) << dump(demo.screen());
  ASSERT_TRUE(demo.sendAndWait("/no/such/dir\r", [&] {
    return showsFrame(demo.screen(), kMessageBox, FrameLine::Double, kDialogFrame) &&
           textAt(demo.screen(), 23, 10, 20) ==
               U"\u041D\u0435\u0432\u0435\u0440\u043D\u0430\u044F "
               U"\u0434\u0438\u0440\u0435\u043A\u0442\u043E\u0440\u0438\u044F.";
  })) << dump(demo.screen());
  ASSERT_TRUE(demo.sendAndWait(kSendEnter, [&] {
    return showsFrame(demo.screen(), kChangeDirDialog, FrameLine::Double, kDialogFrame) &&
           textAt(demo.screen(), kDirNameText.x, kDirNameText.y, 13) == U"/no/such/dir ";
  })) << dump(demo.screen());
  // The working directory is still the first one.
  ASSERT_TRUE(demo.sendAndWait(kSendEsc, [&] {
    return showsDesktop(demo.screen(), {0, 1, 80, 24});
  })) << dump(demo.screen());
  EXPECT_TRUE(openFileDialog(demo)) << dump(demo.screen());
}

TEST_F(DemoDialogTest, MessageBoxShowsTheFormattedTextAndItsButtons) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.sendAndWait(kSendMessage, [&] {
    return showsFrame(demo.screen(), kMessageBox, FrameLine::Double, kDialogFrame);
  })) << dump(demo.screen());
  const VirtualScreen& screen = demo.screen();
  EXPECT_TRUE(showsTitle(screen, kMessageBox, U"\u041F\u043E\u0434\u043F\u0438\u0441\u044C"));
  // The parameter's "%" is shown as it is.
  EXPECT_EQ(textAt(screen, 23, 10, 35), U"Save the changes to draft 100%.txt?");
  // Yes, No and Cancel centred in a row, each with its shadow.
  EXPECT_EQ(textAt(screen, kFirstMessageButton, kMessageButtonRow, 34),
            U"   Yes   \u2584     No    \u2584    \u0421\u0443\u043A\u0441\u044C  \u2584");
  // The first button has the focus; the others are plain.
  EXPECT_EQ(pcAttribute(screen.cell(kFirstMessageButton, kMessageButtonRow)), kButtonFocused);
  EXPECT_EQ(pcAttribute(screen.cell(kFirstMessageButton + 12, kMessageButtonRow)), kButtonNormal);
  EXPECT_TRUE(showsDesktop(screen, {0, 1, 80, 8}));
}

struct AnswerWay {
  const char* name;
  std::string bytes;
  std::string_view answer;
};

void PrintTo(const AnswerWay& c, std::ostream* out) {
  *out << c.name;
}

class DemoMessageTest : public DemoDialogTest, public ::testing::WithParamInterface<AnswerWay> {};

TEST_P(DemoMessageTest, AnswersWithThePressedButton) {
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(demo.sendAndWait(kSendMessage, [&] {
    return showsFrame(demo.screen(), kMessageBox, FrameLine::Double, kDialogFrame);
  })) << dump(demo.screen());
  EXPECT_TRUE(demo.sendAndWait(GetParam().bytes, [&] {
    return showsAnswer(demo.screen(), toU32(GetParam().answer));
  })) << dump(demo.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DemoMessageTest,
    ::testing::Values(
        AnswerWay{"Y", "Y", kDemoAnswerYes}, AnswerWay{"LowerN", "n", kDemoAnswerNo},
        // The Russian layout's letters on the N and Y keys answer nothing alone; with Alt they
        // are Alt-N and Alt-Y.
        AnswerWay{"CyrillicOnTheNKeyThenY", "\xD1\x82Y", kDemoAnswerYes},
        AnswerWay{"CyrillicOnTheYKeyThenN", "\xD0\xBDn", kDemoAnswerNo},
        AnswerWay{"AltWithCyrillicOnTheNKey", "\x1b\xD1\x82", kDemoAnswerNo},
        AnswerWay{"AltN", "\x1bn", kDemoAnswerNo},
        AnswerWay{"EnterPressesTheFocused", std::string(kSendEnter), kDemoAnswerYes},
        AnswerWay{"ClickOnNo", click({kFirstMessageButton + 14, kMessageButtonRow}), kDemoAnswerNo},
        AnswerWay{"ClickOnCancel", click({kFirstMessageButton + 26, kMessageButtonRow}),
                  kDemoAnswerCancel},
        AnswerWay{"Esc", std::string(kSendEsc), kDemoAnswerCancel},
        // A letter no button has does nothing; the box still answers afterwards.
        AnswerWay{"OtherLetterThenY", "qY", kDemoAnswerYes}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ResizeCase {
  const char* name;
  Point size;   // the terminal's new size
  Rect dialog;  // where the file dialog is then shown (screen), maybe cut by the status line
};

void PrintTo(const ResizeCase& c, std::ostream* out) {
  *out << c.name;
}

// The dialog's frame as far as the screen above the status line shows it: its top line with the
// title, its sides, and its bottom line when that is in sight.
bool showsDialogFrame(const VirtualScreen& screen, Rect bounds) {
  const int statusRow = screen.rows() - 1;
  if (bounds.b.y <= statusRow) return showsFrame(screen, bounds, FrameLine::Double, kDialogFrame);
  const auto is = [&](int x, int y, char32_t ch) {
    const ScreenCell cell = screen.cell(x, y);
    return cell.ch == ch && pcAttribute(cell) == kDialogFrame;
  };
  if (!is(bounds.a.x, bounds.a.y, U'\u2554') || !is(bounds.b.x - 1, bounds.a.y, U'\u2557'))
    return false;
  for (int y = bounds.a.y + 1; y < statusRow; ++y)
    if (!is(bounds.a.x, y, U'\u2551') || !is(bounds.b.x - 1, y, U'\u2551')) return false;
  return true;
}

class DemoDialogResizeTest : public DemoDialogTest,
                             public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(DemoDialogResizeTest, KeepsTheDialogInSightAndWholeAndBringsItBack) {
  const ResizeCase& c = GetParam();
  DemoSession demo;
  ASSERT_TRUE(demo.ready());
  ASSERT_TRUE(openFileDialog(demo)) << dump(demo.screen());
  // Its controls keep their places in it: the list's first item, the Open button.
  const auto whole = [&](Rect dialog, Point size) {
    const VirtualScreen& screen = demo.screen();
    return showsDialogFrame(screen, dialog) && showsTitle(screen, dialog, toU32(kDemoOpenTitle)) &&
           textAt(screen, dialog.a.x + 4, dialog.a.y + 6, 9) == U"alpha.txt" &&
           textAt(screen, dialog.a.x + 38, dialog.a.y + 3, 4) == U"Open" &&
           screen.rowText(size.y - 1).rfind(" Alt-X Exit", 0) == 0;
  };
  demo.pty().resize(c.size.x, c.size.y);
  EXPECT_TRUE(demo.pty().waitFor([&] { return whole(c.dialog, c.size); })) << dump(demo.screen());
  // Back at the first size it is where it was, drawn whole.
  demo.pty().resize(80, 25);
  EXPECT_TRUE(demo.pty().waitFor([&] {
    return whole(kFileDialog, {80, 25}) && showsDesktop(demo.screen(), {0, 1, 15, 24});
  })) << dump(demo.screen());
  // It still works: Esc closes it and the desktop shows whole.
  EXPECT_TRUE(demo.sendAndWait(kSendEsc, [&] {
    return showsDesktop(demo.screen(), {0, 1, 80, 24});
  })) << dump(demo.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DemoDialogResizeTest,
    ::testing::Values(
        // Larger: the dialog stays where it was.
        ResizeCase{"Larger", {100, 30}, kFileDialog},
        // Smaller, but room enough: it is moved into sight.
        ResizeCase{"Smaller", {52, 22}, desktopToScreen({3, 1, 52, 20})},
        // Too low for it: its top is in sight and its lower part goes under the status line.
        ResizeCase{"TooLow", {60, 18}, desktopToScreen({11, 0, 60, 19})}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace quorlane::testing
