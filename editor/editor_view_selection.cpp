// The cursor, the selection and the gap that follows the cursor.
#include <cstring>

#include "editor/editor_view.h"

namespace quorlane {

void EditorView::setSelection(std::uint16_t start, std::uint16_t end, bool cursorAtStart) {
  const std::uint16_t target = cursorAtStart ? start : end;
  const bool same = start == selectionStart && end == selectionEnd;
  const bool bothEmpty = start == end && !hasSelection();
  const std::uint8_t flags = same || bothEmpty ? RedrawCursor : RedrawView;
  if (target != cursorOffset) {
    if (target > cursorOffset) {
      // The bytes after the gap up to the target move down in front of it.
      const auto count = static_cast<std::uint16_t>(target - cursorOffset);
      char* from = buffer + cursorOffset + gapLength;
      cursorPos.y += countLineBreaks(from, count);
      std::memmove(buffer + cursorOffset, from, count);
    } else {
      // The bytes before the gap down to the target move up behind it.
      const auto count = static_cast<std::uint16_t>(cursorOffset - target);
      char* from = buffer + target;
      cursorPos.y -= countLineBreaks(from, count);
      std::memmove(from + gapLength, from, count);
    }
    cursorOffset = target;
    topLine = cursorPos.y;
    topOffset = lineStartOf(target);
    cursorPos.x = columnAt(topOffset, target);
    // The undo step ends here; the move may have overwritten the saved bytes.
    undoDeleted = 0;
    undoInserted = 0;
    resizeBuffer(textLength);
  }
  selectionStart = start;
  selectionEnd = end;
  requestUpdate(flags);
}

void EditorView::setCursor(std::uint16_t p, std::uint8_t selectMode) {
  std::uint16_t anchor = p;
  if (selectMode & SelectExtend)
    anchor = cursorOffset == selectionStart ? selectionEnd : selectionStart;
  if (p < anchor) {
    if (selectMode & SelectLines) {
      p = prevLineOffset(nextLineOffset(p));
      anchor = nextLineOffset(prevLineOffset(anchor));
    }
    setSelection(p, anchor, true);
  } else {
    if (selectMode & SelectLines) {
      p = nextLineOffset(p);
      anchor = prevLineOffset(nextLineOffset(anchor));
    }
    setSelection(anchor, p, false);
  }
}

void EditorView::clearSelection() {
  selecting = false;
  setSelection(cursorOffset, cursorOffset, false);
}

void EditorView::startSelection() {
  clearSelection();
  selecting = true;
}

void EditorView::toggleOverwrite() {
  overwriteMode = !overwriteMode;
  setState(StateBlockCursor, !getState(StateBlockCursor));
}

}  // namespace quorlane
