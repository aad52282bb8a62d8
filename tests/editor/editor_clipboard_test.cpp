// Copy, cut and paste through the clipboard editor, and the states of the editing commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/editor_commands.h"
#include "framework/core/commands.h"
#include "tests/editor/editor_fixture.h"

namespace quorlane::testing {
namespace {

// An editor and the program's clipboard editor (undo off, as the application makes it).
struct ClipboardFixture : EditorTest {
  FixedEditor editor{1024};
  FixedEditor clipboard{1024};
  ClipboardFixture() {
    clipboard.undoEnabled = false;
    globals.clipboardEditor = &clipboard;
  }
};

// "old", bytes 0 to 3 of the clipboard, gives way to "world" while " text" stays: a copy
// overwrites the clipboard's selection, not its whole text.
TEST_F(ClipboardFixture, CopyReplacesTheClipboardSelectionAndKeepsItSelected) {
  load(clipboard, "old text");
  clipboard.setSelection(0, 3, false);
  load(editor, "hello world");
  editor.setSelection(6, 11, true);
  editor.startSelection();
  // Set again so that the copy has 6 to 11 to work on, whatever startSelection did to the range.
  editor.setSelection(6, 11, true);
  ASSERT_TRUE(editor.copyToClipboard());
  EXPECT_FALSE(editor.selecting);
  EXPECT_EQ(textOf(clipboard), "world text");
  EXPECT_EQ(selectionOf(clipboard), "world");
  EXPECT_FALSE(clipboard.modified);
  EXPECT_EQ(clipboard.storage().undoDeleted() + clipboard.storage().undoInserted(), 0);
  EXPECT_EQ(textOf(editor), "hello world");
  EXPECT_EQ(selectionOf(editor), "world");
}

TEST_F(ClipboardFixture, CutRemovesTheSelectionOnlyWhenTheCopyWorked) {
  load(editor, "hello world");
  editor.setSelection(0, 6, false);
  editor.cutToClipboard();
  EXPECT_EQ(textOf(editor), "world");
  EXPECT_EQ(selectionOf(clipboard), "hello ");

  // A clipboard too small for the selection refuses it, and nothing is cut.
  FixedEditor tiny(4);
  // Its four bytes are one short of "world"; undo is off as in the fixture's clipboard, so only
  // the size differs.
  tiny.undoEnabled = false;
  globals.clipboardEditor = &tiny;
  editor.setSelection(0, 5, false);
  DialogRecorder dialogs;
  editor.cutToClipboard();
  EXPECT_EQ(textOf(editor), "world");
  EXPECT_EQ(dialogs.kinds, (std::vector<std::uint16_t>{DlgOutOfMemory}));
}

// "XY" (2 to 4) replaces "12" (1 to 3) and leaves the cursor at 1 + 2 = 3 with nothing selected.
// The second paste therefore replaces nothing and inserts at 3; it has the same bytes to insert
// because pasting leaves the clipboard's selection alone.
TEST_F(ClipboardFixture, PasteInsertsTheClipboardSelectionAndCanRepeat) {
  load(clipboard, "abXYcd");
  clipboard.setSelection(2, 4, false);
  load(editor, "0123");
  editor.setSelection(1, 3, false);
  editor.pasteFromClipboard();
  EXPECT_EQ(textOf(editor), "0XY3");
  EXPECT_FALSE(editor.hasSelection());
  EXPECT_EQ(editor.storage().cursorOffset(), 3);
  EXPECT_EQ(selectionOf(clipboard), "XY");
  editor.pasteFromClipboard();
  EXPECT_EQ(textOf(editor), "0XYXY3");
  editor.undoLastChange();  // both pastes are one step with the replaced "12"
  EXPECT_EQ(textOf(editor), "0123");
}

TEST_F(ClipboardFixture, AfterARefusedCopyTheNextCopyAloneIsSelected) {
  load(clipboard, std::string(900, 'c'));
  load(editor, std::string(300, 'e') + "ab");
  editor.setSelection(0, 5, false);
  ASSERT_TRUE(editor.copyToClipboard());
  editor.setSelection(0, 200, false);
  DialogRecorder dialogs;
  EXPECT_FALSE(editor.copyToClipboard());  // 905 - 5 + 200 bytes do not fit in 1024
  // The refusal costs the clipboard its old selection, so the next copy replaces nothing and must
  // select only the two bytes it adds.
  EXPECT_FALSE(clipboard.hasSelection());
  editor.setSelection(300, 302, false);
  ASSERT_TRUE(editor.copyToClipboard());
  EXPECT_EQ(selectionOf(clipboard), "ab");
  EXPECT_TRUE(invariantsHold(clipboard));
  editor.setCursor(0, 0);
  editor.pasteFromClipboard();
  EXPECT_EQ(textOf(editor).substr(0, 3), "abe");
}

TEST_F(ClipboardFixture, EmptySelectionsCopyAndPasteNothing) {
  load(clipboard, "keep");
  clipboard.setSelection(0, 4, false);
  load(editor, "abc");
  editor.setCursor(1, 0);
  EXPECT_TRUE(editor.copyToClipboard());  // an empty selection empties the clipboard's
  EXPECT_EQ(textOf(clipboard), "");
  editor.setSelection(0, 2, false);
  editor.pasteFromClipboard();  // and pasting that removes this editor's selection
  EXPECT_EQ(textOf(editor), "c");
}

TEST_F(ClipboardFixture, TheClipboardItselfDoesNotCopyOrPaste) {
  load(clipboard, "clip");
  clipboard.setSelection(0, 2, false);
  EXPECT_FALSE(clipboard.copyToClipboard());
  clipboard.cutToClipboard();
  clipboard.pasteFromClipboard();
  EXPECT_EQ(textOf(clipboard), "clip");
  // An insertion made straight into the clipboard, not through a copy, must leave the flag off
  // too.
  clipboard.insertText("x", 1, false);
  EXPECT_FALSE(clipboard.modified);

  // A null clipboardEditor means there is no clipboard: copy reports false, and cut must then
  // leave the text as it is. The fixture's constructor sets the pointer again for the next test.
  globals.clipboardEditor = nullptr;
  load(editor, "text");
  editor.setSelection(0, 2, false);
  EXPECT_FALSE(editor.copyToClipboard());
  editor.cutToClipboard();
  editor.pasteFromClipboard();
  EXPECT_EQ(textOf(editor), "text");
}

TEST_F(ClipboardFixture, CommandStatesFollowTheEditor) {
  const std::uint16_t all[] = {CmdUndo,  CmdCut,  CmdCopy,    CmdPaste,
                               CmdClear, CmdFind, CmdReplace, CmdSearchAgain};
  load(clipboard, "c");
  load(editor, "abc");
  editor.setState(StateActive, true);
  const struct {
    const char* name;
    bool selection, clipboardSelection, edited;
    // Slots not listed are zero, so the search below matches only listed commands as long as none
    // of `all` is 0.
    std::uint16_t enabled[8];
  } cases[] = {
      {"nothing to act on", false, false, false, {CmdFind, CmdReplace, CmdSearchAgain}},
      {"a selection",
       true,
       false,
       false,
       {CmdCut, CmdCopy, CmdClear, CmdFind, CmdReplace, CmdSearchAgain}},
      {"something to paste", false, true, false, {CmdPaste, CmdFind, CmdReplace, CmdSearchAgain}},
      {"an edit to undo", false, false, true, {CmdUndo, CmdFind, CmdReplace, CmdSearchAgain}},
  };
  for (const auto& c : cases) {
    clipboard.setSelection(0, c.clipboardSelection ? 1 : 0, false);
    // The cursor goes back before the insertion, since moving it afterwards would end the undo
    // step that the last case needs.
    editor.setCursor(0, 0);
    if (c.edited) editor.insertText("x", 1, false);
    // The range begins at the cursor and leaves it there, which keeps the undo step open. After
    // the "x" the cursor is at 1, so the last case sets the empty range 1 to 1; the selection case
    // sets 0 to 1.
    editor.setSelection(
        editor.storage().cursorOffset(),
        c.selection ? editor.storage().cursorOffset() + 1 : editor.storage().cursorOffset(), true);
    editor.refreshCommands();
    for (std::uint16_t command : all) {
      const bool expected =
          std::find(std::begin(c.enabled), std::end(c.enabled), command) != std::end(c.enabled);
      EXPECT_EQ(View::commandEnabled(command), expected) << c.name << ", command " << command;
    }
  }
  // Losing the active state turns all eight off, even Find, which every case above had on.
  editor.setState(StateActive, false);
  for (std::uint16_t command : all) EXPECT_FALSE(View::commandEnabled(command)) << command;
}

TEST_F(ClipboardFixture, TheClipboardLeavesCutCopyAndPasteAlone) {
  load(clipboard, "clip");
  clipboard.setState(StateActive, true);
  // Both states are set against what the selection would call for: Cut on with nothing selected,
  // Copy off with two bytes selected later. A refresh that touched either would show.
  View::enableCommand(CmdCut);
  View::disableCommand(CmdCopy);
  clipboard.setSelection(0, 0, false);
  clipboard.refreshCommands();
  EXPECT_TRUE(View::commandEnabled(CmdCut));
  EXPECT_FALSE(View::commandEnabled(CmdCopy));
  EXPECT_FALSE(View::commandEnabled(CmdClear));
  clipboard.setSelection(0, 2, false);
  clipboard.refreshCommands();
  EXPECT_FALSE(View::commandEnabled(CmdCopy));
  EXPECT_TRUE(View::commandEnabled(CmdClear));
  clipboard.setState(StateActive, false);
}

}  // namespace
}  // namespace quorlane::testing
