// The gap buffer's storage: where each byte lives after moves and edits, the reset of the
// text, the line count, and what happens when no storage can be had.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "system/object_heap.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/storage_layout.h"

namespace quorlane::testing {
namespace {

class EditorStorage : public EditorTest {};
class EditorDialogs : public EditorTest {};

TEST_F(EditorStorage, SetTextLengthPutsTheWholeTextBehindTheGap) {
  FixedEditor editor(16);
  load(editor, "ab\r\ncd\r\n");
  // Dots are free bytes, the brackets hold deleted bytes kept for undo, and the rest is text.
  // Loading leaves the cursor at 0, so the gap comes first: 8 free bytes, then 8 of text, 16 in
  // all.
  EXPECT_EQ(layoutOf(editor.storage()), "........[]ab\r\ncd\r\n");
  EXPECT_EQ(editor.storage().gapLength(), 8);
  EXPECT_EQ(editor.storage().charAt(0), 'a');
  // The y extent is the number of carriage returns plus one, so two breaks make 3.
  EXPECT_EQ(editor.textExtent, (Point{256, 3}));  // the last line, after the final break, is empty
  EXPECT_EQ(editor.storage().cursorOffset(), 0);
  EXPECT_FALSE(editor.modified);
  EXPECT_TRUE(invariantsHold(editor));
}

TEST_F(EditorStorage, StorageIndexJumpsTheGapAtTheCursor) {
  FixedEditor editor(16);
  load(editor, "abcdef");
  editor.setCursor(2, 0);
  EXPECT_EQ(editor.storage().gapLength(), 10);
  // Offsets before the cursor are storage indexes as they stand; from the cursor on, the gap
  // length is added. With the cursor at 2 and a gap of 16 - 6 = 10, offset 1 stays 1 and offset 2
  // becomes 12.
  EXPECT_EQ(editor.storage().storageIndex(1), 1);
  EXPECT_EQ(editor.storage().storageIndex(2), 12);
  EXPECT_EQ(editor.storage().charAt(2), 'c');
}

// Each row: the text, then an action, then the picture of the storage afterwards.
struct LayoutCase {
  const char* name;
  const char* text;
  std::function<void(EditorView&)> action;
  const char* layout;
};

TEST_F(EditorStorage, LayoutAfterEachKindOfMoveAndEdit) {
  // Each picture accounts for 12 bytes, brackets not counted. Saved bytes sit at the top of the
  // gap, in room the deletion itself freed: ab......[cd]ef is 2 + 6 + 2 + 2.
  const std::vector<LayoutCase> cases = {
      {"cursor forward", "abcdef", [](EditorView& e) { e.setCursor(4, 0); }, "abcd......[]ef"},
      {"cursor forward then back", "abcdef",
       [](EditorView& e) {
         e.setCursor(5, 0);
         e.setCursor(1, 0);
       },
       "a......[]bcdef"},
      {"selection with the cursor at its start", "abcdef",
       [](EditorView& e) { e.setSelection(2, 4, true); }, "ab......[]cdef"},
      {"selection with the cursor at its end", "abcdef",
       [](EditorView& e) { e.setSelection(2, 4, false); }, "abcd......[]ef"},
      {"typing at the cursor", "abcdef",
       [](EditorView& e) {
         e.setCursor(3, 0);
         e.insertText("XY", 2, false);
       },
       "abcXY....[]def"},
      {"delete forward saves the bytes at the top of the gap", "abcdef",
       [](EditorView& e) {
         e.setCursor(2, 0);
         // Both calls name the same range: once c is gone, d has moved down to offset 2.
         e.deleteRange(2, 3, true);
         e.deleteRange(2, 3, true);
       },
       "ab......[cd]ef"},
      {"backspace saves the bytes in text order", "abcdef",
       [](EditorView& e) {
         e.setCursor(4, 0);
         // Here d goes first and c second, so c must be saved in front of d for the brackets to
         // read cd.
         e.deleteRange(3, 4, true);
         e.deleteRange(2, 3, true);
       },
       "ab......[cd]ef"},
      {"backspace over typed bytes saves nothing", "abcdef",
       [](EditorView& e) {
         e.setCursor(3, 0);
         e.insertText("XY", 2, false);
         // Offsets 4 and 3 hold the Y and X just typed. Taking them back leaves the storage as it
         // was before the typing, so undo has nothing to keep.
         e.deleteRange(4, 5, true);
         e.deleteRange(3, 4, true);
       },
       "abc......[]def"},
      {"replacing a selection before the cursor saves it", "abcdef",
       [](EditorView& e) {
         // The cursor is at 4, so bcd lies below the gap and has to be carried to its top before Z
         // takes offset 1.
         e.setSelection(1, 4, false);
         e.insertText("Z", 1, false);
       },
       "aZ.....[bcd]ef"},
      {"replacing a selection after the cursor saves it", "abcdef",
       [](EditorView& e) {
         // With the cursor at 1, bcd already stands just above the gap, at indexes 7 to 9, and the
         // gap grows over it. The picture must match the row before.
         e.setSelection(1, 4, true);
         e.insertText("Z", 1, false);
       },
       "aZ.....[bcd]ef"},
      {"moving the cursor drops the saved bytes", "abcdef",
       [](EditorView& e) {
         e.setCursor(2, 0);
         e.deleteRange(2, 3, true);
         // The saved c belongs to offset 2, so leaving that place gives it up. The move also
         // carries b across the gap, which now has 12 - 5 = 7 free bytes.
         e.setCursor(1, 0);
       },
       "a.......[]bdef"},
      {"undo puts the saved bytes back before the gap", "abcdef",
       [](EditorView& e) {
         e.setSelection(1, 4, false);
         e.insertText("Z", 1, false);
         // Undo takes out Z and puts bcd back below the gap, which leaves the cursor at 4, after
         // the restored bytes.
         e.undoLastChange();
       },
       "abcd......[]ef"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    FixedEditor editor(12);
    load(editor, c.text);
    c.action(editor);
    EXPECT_EQ(layoutOf(editor.storage()), c.layout);
    EXPECT_TRUE(invariantsHold(editor));
  }
}

TEST_F(EditorStorage, CountLineBreaksCountsOnlyCarriageReturns) {
  const struct {
    std::string bytes;
    int breaks;
  } cases[] = {
      {"", 0}, {"\n\n", 0}, {"\r", 1}, {"a\r\nb\rc\n\r", 3}, {std::string(65520, '\r'), 65520}};
  // A CR LF pair and a lone CR are one break each, a lone LF is none. The longest row, 65520
  // bytes, still fits the 16-bit length, so the cast cuts nothing off.
  for (const auto& c : cases)
    EXPECT_EQ(
        TextStorage::countLineBreaks(c.bytes.data(), static_cast<std::uint16_t>(c.bytes.size())),
        c.breaks)
        << c.bytes.size() << " bytes";
}

TEST_F(EditorStorage, FixedStorageAnswersOnlyForWhatItHolds) {
  FixedEditor editor(100);
  for (int size : {0, 1, 100})
    EXPECT_TRUE(editor.resizeBuffer(static_cast<std::uint16_t>(size))) << size;
  for (int size : {101, 65535})
    EXPECT_FALSE(editor.resizeBuffer(static_cast<std::uint16_t>(size))) << size;
  // A granted request for 0 or 1 bytes does not shrink the storage, and a refused one does not
  // grow it.
  EXPECT_EQ(editor.storage().bufferSize(), 100);
}

TEST_F(EditorStorage, NewEditorStartsEmptyWithItsDefaults) {
  FixedEditor editor(64);
  EXPECT_TRUE(editor.bufferValid);
  EXPECT_TRUE(editor.canClose(0));
  // An empty text still counts as one line.
  EXPECT_EQ(editor.textExtent, (Point{256, 1}));
  EXPECT_TRUE(editor.autoIndent);
  EXPECT_TRUE(editor.undoEnabled);
  EXPECT_FALSE(editor.overwriteMode);
  EXPECT_EQ(editor.growMode, GrowHiX | GrowHiY);
  EXPECT_TRUE(editor.options & OptionSelectable);
  EXPECT_EQ(editor.eventMask, 0x311 | EvMouseWheel);  // and the wheel, which scrolls it
  EXPECT_TRUE(editor.getState(StateCursorVisible));
}

TEST_F(EditorStorage, NoStorageReportsOnceAndRefusesToClose) {
  // Use up the heap down to its reserve, so the editor's block cannot be granted.
  ObjectHeap& heap = objectHeap();
  std::vector<void*> taken;
  // Each size is taken until the heap refuses it, then half that size is tried. Going down to 16
  // fills the remainders that larger chunks leave, so no 1024-byte block is left to grant.
  for (std::size_t chunk = 32768; chunk >= 16; chunk /= 2)
    while (void* block = heap.allocate(chunk)) taken.push_back(block);
  {
    // The recorder must stand before the editor, because the dialog is raised while the editor is
    // being constructed.
    DialogRecorder dialogs;
    FixedEditor editor(1024);
    EXPECT_EQ(dialogs.kinds, (std::vector<std::uint16_t>{DlgOutOfMemory}));
    EXPECT_FALSE(editor.bufferValid);
    EXPECT_EQ(editor.storage().block(), nullptr);
    EXPECT_EQ(editor.storage().bufferSize(), 0);
    EXPECT_FALSE(editor.canClose(0));
    EXPECT_FALSE(editor.valid(CmdClose));
    EXPECT_EQ(editor.textExtent.y, 1);
    EXPECT_TRUE(invariantsHold(editor));
  }
  for (void* block : taken) heap.release(block);
}

TEST_F(EditorStorage, BlockThatWouldCutIntoTheReserveIsRefused) {
  // Leave about 1 KiB above the reserve free: a small block still fits, one that would eat
  // into the reserve does not.
  ObjectHeap& heap = objectHeap();
  const std::size_t keep = ObjectHeap::kLowMemoryReserve + 1024;
  std::vector<void*> taken;
  // A chunk is taken only while more than its own size is free above the mark. The loop ends with
  // fewer than keep + 16 + 64 bytes free, so 512 bytes still fit and 2048 do not.
  for (std::size_t chunk = 32768; chunk >= 16; chunk /= 2)
    while (heap.freeBytes() >= keep + chunk + 64) {
      void* block = heap.allocate(chunk);
      // The free total can be spread over pieces too small for this chunk. Without the break, the
      // condition would stay true and the loop would not end.
      if (block == nullptr) break;
      taken.push_back(block);
    }
  {
    DialogRecorder dialogs;
    FixedEditor small(512);
    EXPECT_TRUE(small.bufferValid);
    FixedEditor large(2048);
    EXPECT_FALSE(large.bufferValid);
    // One entry for two editors: the small one was granted its block without a dialog.
    EXPECT_EQ(dialogs.kinds, (std::vector<std::uint16_t>{DlgOutOfMemory}));
  }
  for (void* block : taken) heap.release(block);
}

TEST_F(EditorDialogs, TheHookAnswersCancelToEveryKindUntilReplaced) {
  EXPECT_EQ(editorGlobals().EditorDialogHook, &defaultEditorDialog);
  // The loop relies on the dialog kinds being consecutive numbers. The null argument shows that
  // the default answer needs no details.
  for (std::uint16_t kind = DlgOutOfMemory; kind <= DlgConfirmReplace; ++kind)
    EXPECT_EQ(globals.EditorDialogHook(kind, nullptr), CmdCancel) << "kind " << kind;
}

// Each program state has the editors' state of its own, fresh, and gets it back when a state
// set up later goes.
TEST(EditorGlobalsState, EachProgramStateStartsAfreshAndHandsBackWhenItGoes) {
  ProgramState outerState;
  EditorGlobals& outer = editorGlobals();
  outer.searchText = "kept";
  {
    ProgramState innerState;
    EditorGlobals& inner = editorGlobals();
    EXPECT_NE(&inner, &outer);
    EXPECT_EQ(inner.searchText, "");
    EXPECT_EQ(inner.searchOptions, SearchPromptReplace);
    EXPECT_EQ(inner.conversionSource, 0);
    EXPECT_EQ(inner.clipboardEditor, nullptr);
    EXPECT_EQ(inner.EditorDialogHook, &defaultEditorDialog);
  }
  // The inner state has been destroyed by now, so the outer one is current again, at the same
  // address and with its search text untouched.
  EXPECT_EQ(&editorGlobals(), &outer);
  EXPECT_EQ(outer.searchText, "kept");
}

TEST_F(EditorTest, AClipboardEditorThatGoesAwayIsNoLongerTheClipboard) {
  FixedEditor editor;
  {
    FixedEditor clipboard;
    load(clipboard, "abc");
    clipboard.setSelection(0, 3, false);
    // The global only borrows the pointer. The editor dies at the end of this block, and its going
    // must clear the global, or the paste below would read a dead object.
    globals.clipboardEditor = &clipboard;
  }
  EXPECT_EQ(globals.clipboardEditor, nullptr);
  // The other editor may still ask it for its selection, and paste from it.
  editor.setState(StateActive, true);
  editor.pasteFromClipboard();
  EXPECT_EQ(textOf(editor), "");
  editor.setState(StateActive, false);
}

}  // namespace
}  // namespace quorlane::testing
