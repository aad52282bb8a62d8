// Copy, cut and paste through the clipboard editor, and the editing commands' states. Text put
// into the clipboard stays selected there, so the clipboard's selection is always what a paste
// takes.
#include "editor/editor_commands.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"
#include "framework/core/commands.h"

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

void EditorView::refreshCommands() {
  const EditorView* const clipboardEditor = editorGlobals().clipboardEditor;
  setCommandEnabled(CmdUndo, storage_.undoDeleted() != 0 || storage_.undoInserted() != 0);
  if (!isClipboard()) {
    setCommandEnabled(CmdCut, hasSelection());
    setCommandEnabled(CmdCopy, hasSelection());
    setCommandEnabled(CmdPaste, clipboardEditor != nullptr && clipboardEditor->hasSelection());
  }
  setCommandEnabled(CmdClear, hasSelection());
  setCommandEnabled(CmdFind, true);
  setCommandEnabled(CmdReplace, true);
  setCommandEnabled(CmdSearchAgain, true);
}

}  // namespace quorlane
