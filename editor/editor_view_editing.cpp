// Replacing the selection: the one primitive behind typing, deleting, line breaks, pasting and
// undo. The new bytes go to the bottom of the gap; removed bytes become part of the gap, and
// with undo on the older ones among them are kept at its top.
#include <algorithm>
#include <string_view>

#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"

namespace quorlane {

namespace {

constexpr char kLineBreak[] = {static_cast<char>(kCR), static_cast<char>(kLF)};

}  // namespace

bool EditorView::insertFromBuffer(char* const& source, std::uint16_t offset, std::uint16_t length,
                                  bool allowUndo, bool selectText) {
  return replaceSelection(source, offset, length, allowUndo, selectText, false);
}

bool EditorView::replaceSelection(char* const& source, std::uint16_t offset, std::uint16_t length,
                                  bool allowUndo, bool selectText, bool roomHeld) {
  selecting = false;
  if (selectionStart == selectionEnd) {
    if (length == 0) return true;
    // A refused insertion leaves an empty selection away from the cursor. New text always
    // goes in at the cursor, so the selection starts there, and text kept selected (the
    // clipboard's) is the new text alone.
    selectionStart = selectionEnd = storage_.cursorOffset();
  }
  const std::uint16_t start = selectionStart;
  const std::uint16_t end = selectionEnd;

  const std::uint32_t newContent = storage_.contentAfterReplace(start, end, length, allowUndo);
  if (newContent > storage_.contentSize() && !roomHeld &&
      (newContent > kMaxEditorContent || !resizeBuffer(static_cast<std::uint16_t>(newContent)))) {
    editorGlobals().EditorDialogHook(DlgOutOfMemory, nullptr);
    selectionEnd = selectionStart;
    return false;
  }

  const int removedBreaks = storage_.lineBreaksIn(start, end);
  const bool cursorAtStart = storage_.cursorOffset() == start;
  // Within the cursor's line, behind its first byte, and with that line as the reference, the
  // column is carried over the new bytes instead of measured again from the line start (which
  // would make typing in a long line cost the whole line per key). It needs the column of the
  // selection's start: the cursor's own, or, with the cursor at the end, the cursor's less the
  // selected bytes when none of them is a tab.
  int columnAtStart = -1;
  if (removedBreaks == 0 && topLine == cursorPos.y && topOffset < start) {
    if (cursorAtStart)
      columnAtStart = cursorPos.x;
    else if (storage_.runs(start, end)[0].find(static_cast<char>(kTab)) == std::string_view::npos)
      columnAtStart = cursorPos.x - (end - start);
  }
  if (!cursorAtStart) cursorPos.y -= removedBreaks;
  if (scrollPos.y > cursorPos.y) scrollPos.y = std::max(scrollPos.y - removedBreaks, cursorPos.y);

  // Read only now: making room may have moved the block the source lies in. (A deletion has no
  // source at all.)
  storage_.replace(start, end, length != 0 ? source + offset : nullptr, length, allowUndo);
  const std::uint16_t cursorAt = storage_.cursorOffset();
  const auto newStart = static_cast<std::uint16_t>(cursorAt - length);
  const int addedBreaks = storage_.lineBreaksIn(newStart, cursorAt);
  if (columnAtStart >= 0 && addedBreaks == 0) {
    // The new bytes all lie before the gap.
    cursorPos.x = TextStorage::columnAfter(storage_.runs(newStart, cursorAt)[0], columnAtStart);
  } else {
    cursorPos.y += addedBreaks;
    topLine = cursorPos.y;
    topOffset = storage_.lineStartOf(cursorAt);
    cursorPos.x = storage_.columnAt(topOffset, cursorAt);
  }
  if (!selectText) selectionStart = cursorAt;
  selectionEnd = cursorAt;

  textExtent.y += addedBreaks - removedBreaks;
  clampScroll();
  if (!isClipboard()) modified = true;
  resizeBuffer(static_cast<std::uint16_t>(storage_.contentSize()));
  requestUpdate(removedBreaks == 0 && addedBreaks == 0 ? RedrawLine : RedrawView);
  return true;
}

bool EditorView::insertText(const char* text, std::uint16_t length, bool selectText) {
  // The source is only read, never written; the pointer variable is what the primitive needs.
  char* const source = const_cast<char*>(text);
  return insertFromBuffer(source, 0, length, undoEnabled, selectText);
}

bool EditorView::insertFromEditor(EditorView& other) {
  return insertFromBuffer(other.storage_.block(), other.storage_.storageIndex(other.selectionStart),
                          static_cast<std::uint16_t>(other.selectionEnd - other.selectionStart),
                          undoEnabled, isClipboard());
}

void EditorView::deleteSelection() {
  insertText(nullptr, 0, false);
}

void EditorView::deleteRange(std::uint16_t start, std::uint16_t end, bool deleteSelectionInstead) {
  if (deleteSelectionInstead && hasSelection()) {
    deleteSelection();
    return;
  }
  // A cursor between the CR and the LF of a break has its line start behind it; the range
  // never reaches past the cursor, so the selections below stay in order.
  const std::uint16_t cursorAt = storage_.cursorOffset();
  start = std::min(start, cursorAt);
  end = std::max(end, cursorAt);
  // The part after the cursor first, then the part before it: the cursor does not move in
  // between, so both join the current undo step and the saved text stays in text order.
  setSelection(cursorAt, end, true);
  deleteSelection();
  setSelection(start, cursorAt, false);
  deleteSelection();
}

void EditorView::breakLine() {
  // The indent comes from the line the break ends up in. That is the cursor's line; but a
  // selection before the cursor is replaced by the break, so then it is the line where the
  // selection starts, and only its blanks before the selection remain to be copied. (An empty
  // selection left away from the cursor by a refused insertion does not count: the break goes
  // in at the cursor.)
  const std::uint16_t breakAt = hasSelection() ? selectionStart : storage_.cursorOffset();
  const std::uint16_t lineStart = storage_.lineStartOf(breakAt);
  std::uint16_t blanksEnd = lineStart;
  while (blanksEnd < breakAt &&
         (storage_.charAt(blanksEnd) == ' ' || storage_.charAt(blanksEnd) == kTab))
    ++blanksEnd;
  if (!insertText(kLineBreak, 2, false)) return;
  // The indent is read through the block's field: it lies before the cursor, where a resize
  // keeps it at the same index, even if the block itself moves.
  if (autoIndent)
    insertFromBuffer(storage_.block(), lineStart, static_cast<std::uint16_t>(blanksEnd - lineStart),
                     undoEnabled, false);
}

void EditorView::undoLastChange() {
  const std::uint16_t saved = storage_.undoDeleted();
  if (saved == 0 && storage_.undoInserted() == 0) return;
  const std::uint16_t cursorAt = storage_.cursorOffset();
  selectionStart = static_cast<std::uint16_t>(cursorAt - storage_.undoInserted());
  selectionEnd = cursorAt;
  const auto savedAt = static_cast<std::uint16_t>(storage_.storageIndex(cursorAt) - saved);
  storage_.endUndoStep();
  // The saved bytes were counted as content until now, so the storage already holds the
  // restored text: no room is asked for, and nothing can move them before they are copied.
  replaceSelection(storage_.block(), savedAt, saved, false, true, true);
}

}  // namespace quorlane
