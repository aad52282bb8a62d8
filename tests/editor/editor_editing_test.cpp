// Replacing the selection, deleting, line breaks, undo and the content limit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/editor/editor_fixture.h"

namespace quorlane::testing {
namespace {

// Drives an editor through its own calls and checks the text, cursor, selection, undo counters,
// redraw requests and dialogs that result. A test loads a text, places the cursor or a selection,
// edits, and compares with values worked out by hand; many then call invariantsHold, which
// recomputes the line count and cursor position from the text alone. The three empty fixtures only
// group the tests, and each test gets a fresh program state from EditorTest, which outlives the
// editors declared in the test body. Order matters inside a test, since consecutive edits at the
// cursor join into one undo step while a refused insertion still collapses the selection.
class EditorEditing : public EditorTest {};
class EditorUndo : public EditorTest {};
class EditorLimit : public EditorTest {};

using Offset = std::uint16_t;

// Makes one insertText call per character, as typing does, so a test can see whether separate
// insertions join into one undo step.
void type(EditorView& editor, const std::string& text) {
  for (char ch : text) editor.insertText(&ch, 1, false);
}
// The range runs from the previous character to the cursor. After "ab\r\n" that is offsets 2 to 4,
// so one call removes CR and LF together. Passing true lets an existing selection be deleted in
// place of that range.
void backspace(EditorView& editor) {
  editor.deleteRange(editor.storage().prevCharOffset(editor.storage().cursorOffset()),
                     editor.storage().cursorOffset(), true);
}
void deleteForward(EditorView& editor) {
  editor.deleteRange(editor.storage().cursorOffset(),
                     editor.storage().nextCharOffset(editor.storage().cursorOffset()), true);
}

TEST_F(EditorEditing, InsertionUpdatesEveryPositionAndTheLineCount) {
  FixedEditor editor(256);
  load(editor, "one\r\ntwo\r\nthree");
  editor.setCursor(7, 0);  // after "tw"
  // Five bytes go in at 7, so the cursor lands on 12. The tab takes the new line to column 8 and Y
  // to 9, which gives Point{9, 2}. The new line starts at 10, after "one\r\n" and "twX\r\n", and
  // that is the reference line expected in topLine and topOffset.
  ASSERT_TRUE(editor.insertText("X\r\n\tY", 5, false));
  EXPECT_EQ(textOf(editor), "one\r\ntwX\r\n\tYo\r\nthree");
  EXPECT_EQ(editor.storage().cursorOffset(), 12);
  EXPECT_EQ(editor.cursorPos, (Point{9, 2}));
  EXPECT_EQ(editor.textExtent.y, 4);
  EXPECT_EQ(editor.topLine, 2);
  EXPECT_EQ(editor.topOffset, 10);
  EXPECT_FALSE(editor.hasSelection());
  EXPECT_TRUE(editor.modified);
  EXPECT_EQ(editor.storage().undoInserted(), 5);
  EXPECT_TRUE(invariantsHold(editor));
}

TEST_F(EditorEditing, InsertionWithSelectTextSelectsTheNewText) {
  FixedEditor editor(256);
  load(editor, "abcdef");
  editor.setSelection(1, 3, false);
  // "bc" at 1 to 3 is replaced by three bytes, so the new selection is 1 to 4 with the cursor at
  // its end.
  ASSERT_TRUE(editor.insertText("XYZ", 3, true));
  EXPECT_EQ(textOf(editor), "aXYZdef");
  EXPECT_EQ(editor.selectionStart, 1);
  EXPECT_EQ(editor.selectionEnd, 4);
  EXPECT_EQ(editor.storage().cursorOffset(), 4);
}

TEST_F(EditorEditing, AnEditEndsBlockMarking) {
  FixedEditor editor(256);
  load(editor, "abcdef");
  editor.startSelection();
  editor.insertText("x", 1, false);
  EXPECT_FALSE(editor.selecting);
}

// Replacing a break by a break leaves the line count as it was, yet still expects RedrawView: a
// break removed or inserted decides, not the change in the number of lines.
TEST_F(EditorEditing, TheCheapestSufficientRedrawIsRequested) {
  const struct {
    const char* name;
    Offset start, end;
    const char* inserted;
    std::uint8_t flags;
  } cases[] = {
      {"typing without a break", 2, 2, "xy", RedrawLine},
      {"removing without a break", 1, 3, "", RedrawLine},
      {"typing a break", 2, 2, "\r", RedrawView},
      {"removing a break", 2, 6, "", RedrawView},
      {"replacing a break by a break", 3, 5, "\r\n", RedrawView},
  };
  for (const auto& c : cases) {
    FixedEditor editor(256);
    load(editor, "abc\r\ndef");
    editor.setSelection(c.start, c.end, false);
    const std::string text = c.inserted;
    // requestsOf clears the pending requests before it runs the action, so those left by load and
    // setSelection do not count. An empty text with length 0 makes the insertion a plain removal
    // of the selection.
    EXPECT_EQ(requestsOf(
                  editor,
                  [&] { editor.insertText(text.data(), static_cast<Offset>(text.size()), false); }),
              c.flags)
        << c.name;
  }
}

TEST_F(EditorEditing, RemovingLinesAboveTheViewKeepsTheScrollOnTheCursor) {
  FixedEditor editor(4096);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line\r\n";
  load(editor, text);
  editor.setCursor(editor.storage().moveLines(0, 30), 0);
  editor.scrollTo(0, 28);
  // Select from line 5 to line 30 and delete: 25 lines go, the cursor ends on line 5.
  editor.setCursor(editor.storage().moveLines(0, 5), SelectExtend);
  editor.scrollTo(0, 28);
  editor.deleteSelection();
  EXPECT_EQ(editor.cursorPos.y, 5);
  // Forty breaks make 41 lines, and 25 of them go. The old scroll position 28 then lies past the
  // end of the text, so the view has to move, and it puts the cursor's line at the top.
  EXPECT_EQ(editor.textExtent.y, 16);
  EXPECT_EQ(editor.scrollPos.y, 5);
  EXPECT_TRUE(invariantsHold(editor));
}

TEST_F(EditorEditing, DeleteRangeJoinsBothSidesToOneUndoStep) {
  FixedEditor editor(256);
  load(editor, "abcdefgh");
  editor.setSelection(2, 4, true);  // dropped, not deleted
  // The cursor stands at 2, inside the range: "b" is removed before it and "cdef" after it. The
  // saved bytes must still read in text order, and undo selects them from 1 to 6 with the cursor
  // at the end.
  editor.deleteRange(1, 6, false);
  EXPECT_EQ(textOf(editor), "agh");
  EXPECT_EQ(editor.storage().cursorOffset(), 1);
  EXPECT_EQ(savedOf(editor), "bcdef");
  editor.undoLastChange();
  EXPECT_EQ(textOf(editor), "abcdefgh");
  EXPECT_EQ(selectionOf(editor), "bcdef");
  EXPECT_EQ(editor.storage().cursorOffset(), 6);
}

TEST_F(EditorEditing, DeleteRangeTakesTheSelectionWhenAsked) {
  FixedEditor editor(256);
  load(editor, "abcdefgh");
  editor.setSelection(3, 5, false);
  // The range alone would remove just "e"; with true the selected "de" goes instead.
  editor.deleteRange(4, 5, true);
  EXPECT_EQ(textOf(editor), "abcfgh");
  editor.setCursor(3, 0);
  editor.deleteRange(3, 3, true);  // nothing selected and an empty range: nothing happens
  EXPECT_EQ(textOf(editor), "abcfgh");
}

TEST_F(EditorEditing, BreakLineCopiesTheIndentBeforeTheCursor) {
  // The indent is the run of blanks from the start of the line up to where the break goes in. In
  // the first row the cursor is at 2 of four spaces: the break and two copied spaces put it at 2 +
  // 2 + 2 = 6, and the two spaces after it stay in front of "abc".
  const struct {
    const char* name;
    const char* text;
    Offset start, end;  // the selection, cursor at its end
    bool autoIndent;
    const char* result;
    Offset cursor;
    bool refusedFirst;  // an insertion was refused just before: the selection collapsed
  } cases[] = {
      {"inside the indent", "    abc", 2, 2, true, "  \r\n    abc", 6, false},
      {"after the indent", "\t x", 3, 3, true, "\t x\r\n\t ", 7, false},
      {"auto-indent off", "    abc", 2, 2, false, "  \r\n  abc", 4, false},
      {"second line", "a\r\n  bc", 6, 6, true, "a\r\n  b\r\n  c", 10, false},
      {"a selection of the indent is not copied", "    abc", 2, 4, true, "  \r\n  abc", 6, false},
      {"a selection from an earlier line", "  a\r\n  bc", 1, 7, true, " \r\n bc", 4, false},
      {"after a refused insertion the cursor's line gives the indent", "x\r\n    abc", 0, 7, true,
       "x\r\n    \r\n    abc", 13, true},
  };
  const std::string tooBig(300, 'b');
  for (const auto& c : cases) {
    FixedEditor editor(256);
    load(editor, c.text);
    editor.autoIndent = c.autoIndent;
    editor.setSelection(c.start, c.end, false);
    if (c.refusedFirst) {
      // Lives only for the refused insertion: it answers the dialog, and its destructor puts the
      // previous hook back before breakLine runs.
      DialogRecorder dialogs;
      ASSERT_FALSE(editor.insertText(tooBig.data(), 300, false)) << c.name;
    }
    editor.breakLine();
    EXPECT_EQ(textOf(editor), c.result) << c.name;
    EXPECT_EQ(editor.storage().cursorOffset(), c.cursor) << c.name;
    editor.undoLastChange();
    EXPECT_EQ(textOf(editor), c.text) << c.name << ": one undo removes break and indent";
    EXPECT_TRUE(invariantsHold(editor));
  }
}

// Each row: the text, what the user does, and the text and selection after one undo.
struct UndoCase {
  const char* name;
  const char* text;
  std::function<void(EditorView&)> edit;
  const char* afterUndo;
  // Bytes that undo puts back come back selected; this is empty when the step only inserted text.
  const char* selectedAfterUndo;
  Offset cursorAfterUndo;
};

TEST_F(EditorUndo, UndoRestoresTheTextOfTheStep) {
  const std::vector<UndoCase> cases = {
      {"typing", "xy",
       [](EditorView& e) {
         e.setCursor(1, 0);
         type(e, "abc");
       },
       "xy", "", 1},
      {"typing, then backspace over part of it", "xy",
       [](EditorView& e) {
         e.setCursor(1, 0);
         type(e, "abc");
         backspace(e);
         backspace(e);
       },
       "xy", "", 1},
      {"backspace past the typed text", "xyz",
       [](EditorView& e) {
         e.setCursor(2, 0);
         type(e, "ab");
         // The first two backspaces use up the typed "ab" and save nothing, as those bytes were
         // never in the old text. The next two remove "y" and "x" of the original, and these are
         // what undo restores.
         for (int i = 0; i < 4; ++i) backspace(e);
       },
       "xyz", "xy", 2},
      {"delete forward three times", "xyz!",
       [](EditorView& e) {
         // The cursor stays at 0 while the bytes are deleted, but undo leaves it at 3, behind the
         // restored text.
         for (int i = 0; i < 3; ++i) deleteForward(e);
       },
       "xyz!", "xyz", 3},
      {"typing over a selected word", "one word two",
       [](EditorView& e) {
         e.setSelection(4, 8, false);
         type(e, "X");
       },
       "one word two", "word", 8},
      {"a CR LF removed by backspace", "ab\r\ncd",
       [](EditorView& e) {
         e.setCursor(4, 0);
         backspace(e);
       },
       "ab\r\ncd", "\r\n", 4},
      {"delete both ways, then type", "abcdef",
       [](EditorView& e) {
         e.setCursor(3, 0);
         // Deleting forward takes "d" and the backspace takes "c", so the saved bytes lie on both
         // sides of the cursor. Undo removes "XY" and puts "cd" back at 2 to 4.
         deleteForward(e);
         backspace(e);
         type(e, "XY");
       },
       "abcdef", "cd", 4},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    FixedEditor editor(256);
    load(editor, c.text);
    c.edit(editor);
    editor.undoLastChange();
    EXPECT_EQ(textOf(editor), c.afterUndo);
    EXPECT_EQ(selectionOf(editor), c.selectedAfterUndo);
    EXPECT_EQ(editor.storage().cursorOffset(), c.cursorAfterUndo);
    EXPECT_EQ(editor.storage().undoDeleted(), 0);
    EXPECT_EQ(editor.storage().undoInserted(), 0);
    EXPECT_TRUE(invariantsHold(editor));
    const std::string restored = textOf(editor);
    editor.undoLastChange();  // a second undo has nothing to do: there is no redo
    EXPECT_EQ(textOf(editor), restored);
  }
}

TEST_F(EditorUndo, UndoKeepsTheModifiedMarkAndLeavesUndoDisabled) {
  FixedEditor editor(256);
  load(editor, "abc");
  editor.setState(StateActive, true);
  type(editor, "x");
  editor.refreshCommands();
  EXPECT_TRUE(View::commandEnabled(CmdUndo));
  editor.undoLastChange();
  editor.refreshCommands();
  EXPECT_FALSE(View::commandEnabled(CmdUndo));
  // The text equals the loaded one again, but undo counts as a change and does not clear the mark.
  EXPECT_TRUE(editor.modified);
  editor.setState(StateActive, false);
}

TEST_F(EditorUndo, NothingIsSavedWithUndoOff) {
  FixedEditor editor(256);
  load(editor, "abcdef");
  editor.undoEnabled = false;
  editor.setCursor(3, 0);
  deleteForward(editor);
  type(editor, "xy");
  EXPECT_EQ(editor.storage().undoDeleted(), 0);
  EXPECT_EQ(editor.storage().undoInserted(), 0);
  // With nothing saved this leaves the text alone: "d" stays deleted and "xy" stays typed.
  editor.undoLastChange();
  EXPECT_EQ(textOf(editor), "abcxyef");
}

TEST_F(EditorUndo, SavedBytesSurviveTheStorageShrinkingUnderTheUndo) {
  // 6000 bytes deleted forward, then 3000 typed: 3100 bytes of text and 6000 saved in a
  // 12288-byte block. The restored text needs only an 8192-byte block, but the saved bytes lie
  // above that until they have been copied back.
  BufferAllocator allocator;
  GrowableEditor editor(allocator);
  std::string text = std::string(50, 'a') + std::string(6000, 'm') + std::string(50, 'z');
  // Overwrites all 6100 letters with a repeating alphabet, so bytes restored from a wrong offset
  // show up unless they are off by a multiple of 26.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('A' + i % 26);
  load(editor, text);
  editor.setCursor(50, 0);
  // The cursor is put at the start of the selection, so the 6000 bytes are deleted forward.
  editor.setSelection(50, 6050, true);
  editor.deleteSelection();
  EXPECT_EQ(editor.storage().textLength(), 100);
  const std::string typed(3000, 'q');
  ASSERT_TRUE(editor.insertText(typed.data(), 3000, false));
  // Text and saved bytes come to 9100, more than two steps of 4096, so the block takes three.
  EXPECT_EQ(editor.storage().bufferSize(), 12288);  // 3100 bytes of text and 6000 saved
  editor.undoLastChange();
  EXPECT_EQ(textOf(editor), text);
  EXPECT_EQ(editor.selectionStart, 50);
  EXPECT_EQ(editor.selectionEnd, 6050);
  EXPECT_TRUE(invariantsHold(editor));
  EXPECT_TRUE(editor.blockFits());  // the block shrank with the text
}

TEST_F(EditorLimit, ContentMayReachButNotPass65520Bytes) {
  const struct {
    const char* name;
    std::size_t textBytes;
    std::size_t typed;
    bool accepted;
  } cases[] = {
      {"to exactly 65520", 65510, 10, true},
      {"to 65521", 65511, 10, false},
      {"one byte into a full text", 65520, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The capacity lies above 65520, so it is the content limit that refuses the text and not the
    // size of the storage.
    FixedEditor editor(65535);
    load(editor, std::string(c.textBytes, 'a'));
    editor.setSelection(100, 100, false);
    DialogRecorder dialogs;
    const std::string typed(c.typed, 'b');
    EXPECT_EQ(editor.insertText(typed.data(), static_cast<Offset>(typed.size()), false),
              c.accepted);
    EXPECT_EQ(editor.storage().textLength(), c.accepted ? c.textBytes + c.typed : c.textBytes);
    // A refusal asks exactly one dialog, and an accepted insertion asks none.
    EXPECT_EQ(dialogs.kinds, c.accepted ? std::vector<std::uint16_t>{}
                                        : std::vector<std::uint16_t>{DlgOutOfMemory});
    EXPECT_EQ(editor.modified, c.accepted);
    EXPECT_EQ(editor.storage().cursorOffset(), c.accepted ? 100 + c.typed : 100);
  }
}

TEST_F(EditorLimit, SavedUndoBytesCountTowardTheLimit) {
  // 20 bytes deleted forward are kept; the text then has room for 20 bytes fewer.
  FixedEditor editor(65535);
  load(editor, std::string(65500, 'a'));
  editor.setSelection(10, 30, true);
  editor.deleteSelection();
  EXPECT_EQ(editor.storage().undoDeleted(), 20);
  DialogRecorder dialogs;
  const std::string typed(21, 'b');
  // After the deletion 65480 bytes of text and 20 saved ones make 65500, which leaves room for 20.
  // The 21st byte is too many, and the saved bytes are not given up to make it fit.
  EXPECT_FALSE(editor.insertText(typed.data(), 21, false));
  EXPECT_EQ(editor.storage().textLength(), 65480);
  EXPECT_EQ(editor.storage().undoDeleted(), 20);
  EXPECT_TRUE(editor.insertText(typed.data(), 20, false));
  EXPECT_EQ(std::uint32_t{editor.storage().textLength()} + editor.storage().undoDeleted(), 65520u);
}

TEST_F(EditorLimit, ARefusedReplacementChangesNothingButTheSelectionEnd) {
  FixedEditor editor(64);
  load(editor, "0123456789");
  editor.setSelection(2, 5, false);
  // Turns the text into "01x56789" with "234" saved and one byte counted as inserted; the refusal
  // below must keep all of this.
  editor.insertText("x", 1, false);  // an undo step with saved bytes
  const std::string before = textOf(editor);
  const std::string saved = savedOf(editor);
  // Selecting around an unmoved cursor keeps the undo step open, which the later insertion relies
  // on.
  editor.setSelection(1, 3, false);  // the cursor stays at 3
  DialogRecorder dialogs;
  const std::string big(100, 'b');
  EXPECT_FALSE(editor.insertText(big.data(), 100, false));
  EXPECT_EQ(textOf(editor), before);
  EXPECT_EQ(savedOf(editor), saved);
  EXPECT_EQ(editor.storage().cursorOffset(), 3);
  EXPECT_EQ(editor.selectionStart, 1);
  EXPECT_EQ(editor.selectionEnd, 1);
  EXPECT_EQ(editor.storage().undoInserted(), 1);
  // The next insertion goes in at the cursor and puts the selection back on it.
  ASSERT_TRUE(editor.insertText("y", 1, false));
  EXPECT_EQ(textOf(editor), "01xy56789");
  EXPECT_TRUE(invariantsHold(editor));
  // The "y" joined the step of the "x", so one undo removes both and brings "234" back.
  editor.undoLastChange();
  EXPECT_EQ(textOf(editor), "0123456789");
}

TEST_F(EditorLimit, AFullTextOfLineBreaksEditsAndMovesRight) {
  // 65519 CR bytes plus one typed: 65521 lines, and the cursor's line follows every step.
  FixedEditor editor(65520);
  load(editor, std::string(65519, '\r'));
  editor.setCursor(65519, 0);
  ASSERT_TRUE(editor.insertText("\r", 1, false));
  EXPECT_EQ(editor.textExtent.y, 65521);
  EXPECT_EQ(editor.cursorPos.y, 65520);
  DialogRecorder dialogs;
  EXPECT_FALSE(editor.insertText("\r", 1, false));
  // Each line is a single CR, so offsets and line numbers agree: going up 65000 lines from 65520
  // lands on 520.
  editor.setCursor(editor.storage().moveLines(editor.storage().cursorOffset(), -65000), 0);
  EXPECT_EQ(editor.cursorPos.y, 520);
  editor.setCursor(32768, SelectExtend);
  // Removes the 32248 breaks between 520 and 32768. Undo must then carry the line count and the
  // cursor's line back past 32767 without wrapping.
  editor.deleteSelection();
  EXPECT_EQ(editor.textExtent.y, 65521 - (32768 - 520));
  EXPECT_EQ(editor.cursorPos.y, 520);
  editor.undoLastChange();
  EXPECT_EQ(editor.textExtent.y, 65521);
  EXPECT_EQ(editor.cursorPos.y, 32768);
  EXPECT_TRUE(invariantsHold(editor));
}

TEST_F(EditorEditing, InsertionReadsItsSourceAfterTheStorageMoved) {
  // Three growable editors in one allocator: growing the first moves the blocks behind it,
  // the source among them.
  BufferAllocator allocator;
  GrowableEditor target(allocator);
  GrowableEditor source(allocator);
  load(target, "T");
  load(source, std::string(3000, 's') + "PASTE" + std::string(3000, 's'));
  source.setSelection(100, 6000, false);
  std::string expected = "T";
  // Copies the 5900 selected bytes before the paste, so the comparison does not depend on the
  // source after its block has moved.
  expected += selectionOf(source);
  target.setCursor(1, 0);
  char* const before = source.storage().block();
  ASSERT_TRUE(target.insertFromEditor(source));
  // Shows that the source's block really moved during the insertion; otherwise the test would not
  // cover a source address that goes stale.
  EXPECT_NE(source.storage().block(), before);
  EXPECT_EQ(textOf(target), expected);
  // One byte of old text and 5900 pasted ones need two steps of 4096.
  EXPECT_EQ(target.storage().bufferSize(), 8192);
  EXPECT_TRUE(target.blockFits());
  EXPECT_TRUE(source.blockFits());
}

}  // namespace
}  // namespace quorlane::testing
