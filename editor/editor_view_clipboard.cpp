// Copy, cut and paste through the clipboard editor. Text put into the clipboard stays selected
// there, so the clipboard's selection is always what a paste takes.
#include "editor/editor_globals.h"
#include "editor/editor_view.h"

namespace quorlane {

bool EditorView::copyToClipboard() {
  EditorView* const clipboardEditor = editorGlobals().clipboardEditor;
  if (clipboardEditor == nullptr || clipboardEditor == this) return false;
  const bool copied = clipboardEditor->insertFromEditor(*this);
  selecting = false;
  requestUpdate(RedrawCursor);
  return copied;
}

void EditorView::cutToClipboard() {
  if (copyToClipboard()) deleteSelection();
}

void EditorView::pasteFromClipboard() {
  EditorView* const clipboardEditor = editorGlobals().clipboardEditor;
  if (clipboardEditor == nullptr || clipboardEditor == this) return;
  insertFromEditor(*clipboardEditor);
}

}  // namespace quorlane
