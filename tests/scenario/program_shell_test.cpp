// The program's shell as a user meets it: what the command line opens, the windows of new texts
// and of the clipboard, the mouse filter, the menus and status keys at start, and quitting.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "editor/editor_commands.h"
#include "framework/core/commands.h"
#include "framework/dialogs/file_dialog.h"
#include "system/cp866.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/support/golden_screen.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

// The number of editor windows the user can see.
int visibleWindows(const Scenario& s) {
  int count = 0;
  for (EditorWindow* w : s.editorWindows()) count += (w->state & StateVisible) ? 1 : 0;
  return count;
}

TEST(ProgramShell, WithoutArgumentsTheDesktopIsEmptyAndTheClipboardHidden) {
  Scenario s;
  const std::vector<EditorWindow*> windows = s.editorWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(windows[0]->editor->isClipboard());
  EXPECT_FALSE(windows[0]->state & StateVisible);
  // The hidden clipboard window alone keeps the arrangement commands on.
  EXPECT_TRUE(View::commandEnabled(CmdTile));
  EXPECT_TRUE(View::commandEnabled(CmdCascade));
  EXPECT_TRUE(screenShows(s.terminal.shown(), 0, 12, {{"░░░░░░░░░░░░░░░░░░░░"}}));
}

TEST(ProgramShell, TheEditingCommandsAreDimmedAtStart) {
  Scenario s;
  for (std::uint16_t command : {CmdCut, CmdCopy, CmdPaste, CmdUndo, CmdClear, CmdSave, CmdSaveAs,
                                CmdFind, CmdReplace, CmdSearchAgain})
    EXPECT_FALSE(View::commandEnabled(command)) << command;
  const ScreenBuffer search = s.shownDuring({keyAlt('s')}, {kKeyEsc, kKeyEsc});
  // Dimmed: dark gray on light gray.
  // Dimmed: dark gray on light gray; the highlighted first item dark gray on green.
  EXPECT_TRUE(screenShows(search, 18, 2,
                          {{"│ Find...      │", " DDDDDDDDDDDDDD "},
                           {"│ Replace...   │", " dddddddddddddd "},
                           {"│ Search again │", " dddddddddddddd "}},
                          {{'d', 0x78}, {'D', 0x28}}));
}

TEST(ProgramShell, ThreeFilesGiveThreeWholeDesktopWindowsTheLastOnTop) {
  ScratchDirectory dir;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) writeFile(dir / name, name);
  Scenario s({dir / "one.txt", dir / "two.txt", dir / "three.txt"});
  const std::vector<EditorWindow*> windows = s.editorWindows();
  ASSERT_EQ(windows.size(), 4u);
  EXPECT_EQ(std::string(windows[0]->editor->fileName), dir / "three.txt");
  EXPECT_EQ(std::string(windows[1]->editor->fileName), dir / "two.txt");
  EXPECT_EQ(std::string(windows[2]->editor->fileName), dir / "one.txt");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(windows[static_cast<std::size_t>(i)]->getBounds(), s.app.desktop->getExtent());
    EXPECT_EQ(windows[static_cast<std::size_t>(i)]->number, 0);
  }
  EXPECT_EQ(s.app.desktop->current, windows[0]);
}

TEST(ProgramShell, ANameThatDoesNotExistOpensAnEmptyTextAndMakesTheFile) {
  ScratchDirectory dir;
  Scenario s({dir / "new.txt"});
  EXPECT_EQ(visibleWindows(s), 1);
  EXPECT_EQ(readFile(dir / "new.txt"), "");
}

// A pattern, or a directory named with a trailing slash, opens the open-file dialog there,
// listing by the pattern: Tab to the list and Enter open its first file. Esc opens nothing.
TEST(ProgramShell, APatternOpensTheFileDialogListingByIt) {
  ScratchDirectory dir;
  writeFile(dir / "b.doc", "b");
  writeFile(dir / "c.txt", "c");
  struct Case {
    std::string argument;
    std::string opened;
  };
  for (const Case& c :
       {Case{dir / "*.txt", dir / "c.txt"}, Case{dir.path() + "/", dir / "b.doc"}}) {
    Scenario s({c.argument}, {kKeyTab, kKeyEnter, kKeyEsc});
    ASSERT_EQ(visibleWindows(s), 1) << c.argument;
    EXPECT_EQ(std::string(s.editorWindows().front()->editor->fileName), c.opened);
  }
  Scenario cancelled({dir / "*.txt"}, {kKeyEsc});
  EXPECT_EQ(visibleWindows(cancelled), 0);
}

// Presses of another button than the left one alone do nothing, but on the status line, which
// sees them before the filter.
TEST(ProgramShell, OnlyTheLeftButtonActsButOnTheStatusLine) {
  Scenario s;
  for (std::uint8_t buttons : {kButtonRight, std::uint8_t(kButtonLeft | kButtonRight)}) {
    s.click(7, 0, buttons);  // the File title
    EXPECT_EQ(s.terminal.shownCell(6, 2).ch, 0xB0) << int(buttons);
  }
  // The right button on the status line's Alt-X item still leaves the program.
  s.terminal.pushMouse(InputKind::MousePress, 3, 24, kButtonRight);
  s.terminal.pushMouse(InputKind::MouseRelease, 3, 24, 0);
  s.app.run();
  SUCCEED();
}

TEST(ProgramShell, NewTwiceGivesTwoUntitledWindows) {
  Scenario s;
  s.app.putEvent(Event::command(CmdNew));
  s.settle();
  s.app.putEvent(Event::command(CmdNew));
  s.settle();
  EXPECT_EQ(visibleWindows(s), 2);
  EXPECT_NE(cp866ToUtf8(s.row(1)).find(" SysOp pедактиpyет новый файл: "), std::string::npos);
}

TEST(ProgramShell, TheClipboardShowsOnTopAndClosingItOnlyHidesIt) {
  Scenario s;
  s.app.putEvent(Event::command(CmdNew));
  s.settle();
  s.keys({keyAlt('e'), static_cast<std::uint16_t>('s')});
  EditorWindow* front = s.editorWindows().front();
  ASSERT_TRUE(front->editor->isClipboard());
  EXPECT_TRUE(front->state & StateVisible);
  EXPECT_NE(cp866ToUtf8(s.row(1)).find(" Клипбоард "), std::string::npos);
  s.keys({keyAltF(4)});
  EXPECT_FALSE(s.editorWindows().front()->state & StateVisible);
  EXPECT_EQ(s.editorWindows().size(), 2u);
}

TEST(ProgramShell, F10AndAltXEndTheProgramWhenNothingChanged) {
  for (std::uint16_t key : {keyF(10), keyAlt('x')}) {
    Scenario s;
    s.terminal.pushKey(key);
    s.app.run();  // returns once the exit is accepted
    SUCCEED();
  }
}

// An idle program sleeps until the clock's next second, the one thing that moves by itself.
TEST(ProgramShell, AnIdleProgramWaitsForTheClocksNextSecond) {
  Scenario s;
  for (const int hundredths : {0, 37, 99}) {
    s.clock.current.time.hundredths = hundredths;
    EXPECT_EQ(s.app.idleWaitMs(), (100 - hundredths) * 10 + 5) << hundredths;
  }
  s.clock.known = false;
  EXPECT_EQ(s.app.idleWaitMs(), kIdleWaitMs);
}

TEST(ProgramShell, F9OpensTheMenuBar) {
  Scenario s;
  const ScreenBuffer shown = s.shownDuring({keyF(9)}, {kKeyEsc});
  // The first title highlighted: black on green.
  EXPECT_TRUE(screenShows(shown, 1, 0, {{" Tuv ", "sHsss"}}, {{'s', 0x20}, {'H', 0x24}}));
}

}  // namespace
}  // namespace quorlane::testing
