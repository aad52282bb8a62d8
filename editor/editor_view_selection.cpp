// The cursor, the selection and the gap that follows the cursor.
#include "editor/editor_view.h"

namespace quorlane {

void EditorView::setSelection(std::uint16_t start, std::uint16_t end, bool cursorAtStart) {
  const std::uint16_t target = cursorAtStart ? start : end;
  const bool same = start == selectionStart && end == selectionEnd;
  const bool bothEmpty = start == end && !hasSelection();
  const std::uint8_t flags = same || bothEmpty ? RedrawCursor : RedrawView;
  if (target != storage_.cursorOffset()) {
    cursorPos.y += storage_.moveGap(target);
    topLine = cursorPos.y;
    topOffset = storage_.lineStartOf(target);
    cursorPos.x = storage_.columnAt(topOffset, target);
    // The undo step ended with the move; a growable storage may shrink now.
    resizeBuffer(storage_.textLength());
  }
  selectionStart = start;
  selectionEnd = end;
  requestUpdate(flags);
}

void EditorView::setCursor(std::uint16_t p, std::uint8_t selectMode) {
  std::uint16_t anchor = p;
  if (selectMode & SelectExtend)
    anchor = storage_.cursorOffset() == selectionStart ? selectionEnd : selectionStart;
  const TextStorage& text = storage_;
  if (p < anchor) {
    if (selectMode & SelectLines) {
      p = text.prevLineOffset(text.nextLineOffset(p));
      anchor = text.nextLineOffset(text.prevLineOffset(anchor));
    }
    setSelection(p, anchor, true);
  } else {
    if (selectMode & SelectLines) {
      p = text.nextLineOffset(p);
      anchor = text.prevLineOffset(text.nextLineOffset(anchor));
    }
    setSelection(anchor, p, false);
  }
}

void EditorView::clearSelection() {
  selecting = false;
  setSelection(storage_.cursorOffset(), storage_.cursorOffset(), false);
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
