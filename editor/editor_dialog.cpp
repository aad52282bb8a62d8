/*
 * Keeps the editor's dialog hook callable from the start by cancelling every request.
 */
#include "editor/editor_dialog.h"

#include "framework/commands.h"

namespace quorlane {

std::uint16_t defaultEditorDialog(std::uint16_t, void*) {
  return CmdCancel;
}

EditorDialogFunction EditorDialogHook = defaultEditorDialog;

}  // namespace quorlane
