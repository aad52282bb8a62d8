// Replacing the selection: the one primitive behind typing, deleting, line breaks, pasting and
// undo. The new bytes go to the bottom of the gap; removed bytes become part of the gap, and
// with undo on the older ones among them are kept at its top.
#include <algorithm>
#include <cstring>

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
    selectionStart = selectionEnd = cursorOffset;
  }
  const std::uint16_t start = selectionStart;
  const std::uint16_t end = selectionEnd;
  const auto selected = static_cast<std::uint16_t>(end - start);

  // How many selected bytes are older text that undo must keep. Selected bytes typed in this
  // step are not kept: dropping them only shortens the step.
  std::uint16_t save = 0;
  if (allowUndo) {
    if (cursorOffset == start)
      save = selected;
    else if (selected > undoInserted)
      save = static_cast<std::uint16_t>(selected - undoInserted);
  }

  const std::uint32_t content = std::uint32_t{textLength} + undoDeleted;
  const std::uint32_t newContent = content - selected + save + length;
  if (newContent > content && !roomHeld &&
      (newContent > kMaxEditorContent || !resizeBuffer(static_cast<std::uint16_t>(newContent)))) {
    editorGlobals().EditorDialogHook(DlgOutOfMemory, nullptr);
    selectionEnd = selectionStart;
    return false;
  }

  const int removedBreaks = countLineBreaks(buffer + storageIndex(start), selected);
  // Within the cursor's line, behind its first byte, and with that line as the reference, the
  // column is carried over the new bytes instead of measured again from the line start (which
  // would make typing in a long line cost the whole line per key). It needs the column of the
  // selection's start: the cursor's own, or, with the cursor at the end, the cursor's less the
  // selected bytes when none of them is a tab.
  int columnAtStart = -1;
  if (removedBreaks == 0 && topLine == cursorPos.y && topOffset < start) {
    if (cursorOffset == start)
      columnAtStart = cursorPos.x;
    else if (std::memchr(buffer + start, kTab, selected) == nullptr)
      columnAtStart = cursorPos.x - selected;
  }
  if (cursorOffset == end) {
    // The selection lies before the gap: its older part goes under the saved undo text.
    if (allowUndo) {
      if (save != 0)
        std::memmove(buffer + cursorOffset + gapLength - undoDeleted - save, buffer + start, save);
      undoInserted = static_cast<std::uint16_t>(undoInserted - (selected - save));
    }
    cursorOffset = start;
    cursorPos.y -= removedBreaks;
  }
  // (With the cursor at the start the selection follows the gap and simply joins its top,
  // which is where saved text belongs.)
  if (scrollPos.y > cursorPos.y) scrollPos.y = std::max(scrollPos.y - removedBreaks, cursorPos.y);

  if (length != 0) std::memmove(buffer + cursorOffset, source + offset, length);
  const int addedBreaks = countLineBreaks(buffer + cursorOffset, length);
  textLength = static_cast<std::uint16_t>(textLength + length - selected);
  gapLength = static_cast<std::uint16_t>(gapLength - length + selected);

  if (columnAtStart >= 0 && addedBreaks == 0) {
    cursorPos.x = advanceColumns(buffer + cursorOffset, length, columnAtStart);
    cursorOffset = static_cast<std::uint16_t>(cursorOffset + length);
  } else {
    cursorOffset = static_cast<std::uint16_t>(cursorOffset + length);
    cursorPos.y += addedBreaks;
    topLine = cursorPos.y;
    topOffset = lineStartOf(cursorOffset);
    cursorPos.x = columnAt(topOffset, cursorOffset);
  }
  if (!selectText) selectionStart = cursorOffset;
  selectionEnd = cursorOffset;

  if (allowUndo) {
    undoDeleted = static_cast<std::uint16_t>(undoDeleted + save);
    undoInserted = static_cast<std::uint16_t>(undoInserted + length);
  }
  textExtent.y += addedBreaks - removedBreaks;
  clampScroll();
  if (!isClipboard()) modified = true;
  resizeBuffer(static_cast<std::uint16_t>(textLength + undoDeleted));
  requestUpdate(removedBreaks == 0 && addedBreaks == 0 ? RedrawLine : RedrawView);
  return true;
}

bool EditorView::insertText(const char* text, std::uint16_t length, bool selectText) {
  // The source is only read, never written; the pointer variable is what the primitive needs.
  char* const source = const_cast<char*>(text);
  return insertFromBuffer(source, 0, length, undoEnabled, selectText);
}

bool EditorView::insertFromEditor(EditorView& other) {
  return insertFromBuffer(other.buffer, other.storageIndex(other.selectionStart),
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
  start = std::min(start, cursorOffset);
  end = std::max(end, cursorOffset);
  // The part after the cursor first, then the part before it: the cursor does not move in
  // between, so both join the current undo step and the saved text stays in text order.
  setSelection(cursorOffset, end, true);
  deleteSelection();
  setSelection(start, cursorOffset, false);
  deleteSelection();
}

void EditorView::breakLine() {
  // The indent comes from the line the break ends up in. That is the cursor's line; but a
  // selection before the cursor is replaced by the break, so then it is the line where the
  // selection starts, and only its blanks before the selection remain to be copied. (An empty
  // selection left away from the cursor by a refused insertion does not count: the break goes
  // in at the cursor.)
  const std::uint16_t breakAt = hasSelection() ? selectionStart : cursorOffset;
  const std::uint16_t lineStart = lineStartOf(breakAt);
  std::uint16_t blanksEnd = lineStart;
  while (blanksEnd < breakAt && (buffer[blanksEnd] == ' ' || buffer[blanksEnd] == kTab))
    ++blanksEnd;
  if (!insertText(kLineBreak, 2, false)) return;
  // The indent is read through the buffer field: it lies before the cursor, where a resize
  // keeps it, even if the block itself moves.
  if (autoIndent)
    insertFromBuffer(buffer, lineStart, static_cast<std::uint16_t>(blanksEnd - lineStart),
                     undoEnabled, false);
}

void EditorView::undoLastChange() {
  if (undoDeleted == 0 && undoInserted == 0) return;
  selectionStart = static_cast<std::uint16_t>(cursorOffset - undoInserted);
  selectionEnd = cursorOffset;
  const std::uint16_t saved = undoDeleted;
  undoDeleted = 0;
  undoInserted = 0;
  // The saved bytes were counted as content until now, so the storage already holds the
  // restored text: no room is asked for, and nothing can move them before they are copied.
  replaceSelection(buffer, static_cast<std::uint16_t>(cursorOffset + gapLength - saved), saved,
                   false, true, true);
}

}  // namespace quorlane
