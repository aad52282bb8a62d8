// The program with texts in its windows: undo from the menu's hot key, the replace question
// placed away from the cursor, a cancelled find, accessories over a changed text, and the save
// question on leaving answered each way.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "editor/editor_globals.h"
#include "system/cp866.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/support/golden_screen.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

constexpr std::uint16_t kCtrlL = 0x260C;  // search again

// The text of `lines` numbered lines, each ended by CR LF.
std::string numberedLines(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + " word\r\n";
  return text;
}

TEST(ProgramEditing, AltBackspaceUndoesThroughTheEditMenusHotKey) {
  Scenario s;
  s.app.putEvent(Event::command(CmdNew));
  s.settle();
  s.type("abc");
  EXPECT_EQ(s.text(), "abc");
  s.keys({kKeyAltBackspace});
  EXPECT_EQ(s.text(), "");
}

// The question stands on screen rows 2 to 8 when the cursor is on row 11 or below, and on rows
// 15 to 21 when the cursor is on row 10 or above, so it never hides the finding. Line n of the
// text is on screen row n + 2.
TEST(ProgramEditing, TheReplaceQuestionStandsAwayFromTheCursor) {
  ScratchDirectory dir;
  writeFile(dir / "t.txt", numberedLines(40));
  struct Case {
    int line;         // the line the word is found on
    int questionTop;  // the screen row the question's frame starts on
  };
  for (const Case& c : {Case{2, 15}, Case{8, 15}, Case{9, 2}, Case{20, 2}}) {
    Scenario s({dir / "t.txt"});
    EditorGlobals& globals = editorGlobals();
    globals.searchText = "line " + std::to_string(c.line) + " ";
    globals.replaceText = "x";
    globals.searchOptions = SearchPromptReplace | SearchDoReplace;
    const ScreenBuffer shown = s.shownDuring({kCtrlL}, {kKeyEsc});
    ASSERT_EQ(s.editor().cursorPos.y, c.line);
    EXPECT_TRUE(
        screenShows(shown, 20, c.questionTop, {{"╔═[■]═════════ Информация ═════════════╗"}}))
        << c.line;
  }
}

TEST(ProgramEditing, ACancelledFindLeavesTheSearchStateAsItWas) {
  ScratchDirectory dir;
  writeFile(dir / "t.txt", "one two one");
  Scenario s({dir / "t.txt"});
  EditorGlobals& globals = editorGlobals();
  globals.searchText = "two";
  globals.searchOptions = 0xF0F1;
  s.shownDuring({keyF(7)}, {'x', kKeyEsc});
  EXPECT_EQ(globals.searchText, "two");
  EXPECT_EQ(globals.searchOptions, 0xF0F1);
  EXPECT_EQ(s.editor().storage().cursorOffset(), 0);
}

// Opening an accessory over a changed text asks nothing and keeps the text changed.
TEST(ProgramEditing, AccessoriesOpenOverAChangedTextWithoutAQuestion) {
  ScratchDirectory dir;
  writeFile(dir / "t.txt", "old");
  Scenario s({dir / "t.txt"});
  s.type("new ");
  const std::size_t before = s.editorWindows().size();
  for (std::uint16_t command : {CmdCalculator, CmdCalendar}) {
    s.app.putEvent(Event::command(command));
    s.settle();
  }
  EXPECT_EQ(s.editorWindows().size(), before);
  EXPECT_EQ(dynamic_cast<EditorWindow*>(s.app.desktop->current), nullptr);
  EXPECT_TRUE(s.editorWindows().front()->editor->modified);
  EXPECT_EQ(readFile(dir / "t.txt"), "old");
}

// Leaving with a changed text: Yes saves and ends, No ends and keeps the file, Cancel goes on
// (and a second Alt-X, answered No, ends it); a Cyrillic letter answers nothing. The main loop
// runs as in the program.
TEST(ProgramEditing, TheSaveQuestionOnLeavingIsObeyed) {
  struct Case {
    std::vector<std::uint16_t> keys;  // given one at each wait for input
    std::string_view fileAfter;
    int questions;  // how many times the question was up
  };
  const Case cases[] = {
      {{keyAlt('x'), 'y'}, "new old", 1},
      {{keyAlt('x'), 'n'}, "old", 1},
      {{keyAlt('x'), kKeyEsc, keyAlt('x'), 'n'}, "old", 2},
      // т sits on the N key but is no hot letter: it answers nothing, and Esc goes on.
      {{keyAlt('x'), 0x31E2, kKeyEsc, keyAlt('x'), 'n'}, "old", 2},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeFile(dir / "t.txt", "old");
    Scenario s({dir / "t.txt"});
    s.type("new ");
    std::size_t next = 0;
    int questions = 0;
    bool asking = false;
    s.app.whileWaiting = [&] {
      s.app.flushScreen();
      const bool shown =
          cp866ToUtf8(s.terminal.shownRow(8)).find("Информация") != std::string::npos;
      if (shown && !asking) ++questions;
      asking = shown;
      if (next < c.keys.size()) s.terminal.pushKey(c.keys[next++]);
    };
    s.app.run();  // returns once the exit is accepted
    EXPECT_EQ(next, c.keys.size());
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(readFile(dir / "t.txt"), c.fileAfter);
  }
}

// The desktop, the gadgets and the menu bar in the colours of each display.
TEST(ProgramEditing, ThePaletteFollowsTheDisplay) {
  struct Case {
    PaletteKind kind;
    std::uint8_t desktop, menu;
  };
  for (const Case& c :
       {Case{PaletteKind::Color, 0x71, 0x70}, Case{PaletteKind::BlackWhite, 0x70, 0x70},
        Case{PaletteKind::Monochrome, 0x70, 0x07}}) {
    Scenario s({}, {}, 80, 25, c.kind);
    EXPECT_EQ(s.terminal.shownCell(40, 12).attr, c.desktop) << int(c.kind);
    EXPECT_EQ(s.terminal.shownCell(75, 0).attr, c.menu) << int(c.kind);   // the clock
    EXPECT_EQ(s.terminal.shownCell(75, 24).attr, c.menu) << int(c.kind);  // the free figure
    EXPECT_EQ(s.terminal.shownCell(3, 0).attr, c.menu) << int(c.kind);    // "Tuv"
  }
}

}  // namespace
}  // namespace quorlane::testing
