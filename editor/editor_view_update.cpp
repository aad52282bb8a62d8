// The redraw lock: requests made while it is held are gathered and performed once when the
// outermost holder lets go, so a composite operation reaches the screen in one step. The
// editing commands' states are brought up to date then, too.
#include "editor/editor_commands.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/commands.h"

namespace quorlane {

void EditorView::beginUpdate() {
  ++lockDepth;
}

void EditorView::endUpdate() {
  if (lockDepth == 0) return;
  if (--lockDepth == 0) flushUpdate();
}

void EditorView::requestUpdate(std::uint8_t flags) {
  pendingUpdate |= flags;
  if (lockDepth == 0) flushUpdate();
}

void EditorView::flushUpdate() {
  if (pendingUpdate == 0) return;
  View::setCursor(cursorPos.x - scrollPos.x, cursorPos.y - scrollPos.y);
  if (pendingUpdate & RedrawView) {
    drawView();
  } else if (pendingUpdate & RedrawLine) {
    const int row = cursorPos.y - scrollPos.y;
    if (exposed() && row >= 0 && row < size.y)
      drawLines(row, 1, storage_.lineStartOf(storage_.cursorOffset()));
  }
  if (hScrollBar != nullptr)
    hScrollBar->setParams(scrollPos.x, 0, textExtent.x - size.x, size.x / 2, 1);
  if (vScrollBar != nullptr)
    vScrollBar->setParams(scrollPos.y, 0, textExtent.y - size.y, size.y - 1, 1);
  if (indicator != nullptr) indicator->setPosition(cursorPos, modified);
  if (getState(StateActive)) refreshCommands();
  pendingUpdate = 0;
}

void EditorView::setCommandEnabled(std::uint16_t command, bool enable) {
  if (enable && getState(StateActive))
    enableCommand(command);
  else
    disableCommand(command);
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
