/*
 * Cancels every editor question without reading info, which may be null.
 */
#include "editor/editor_dialog_hook.h"

#include "framework/core/commands.h"

namespace quorlane {

std::uint16_t defaultEditorDialog(std::uint16_t, void*) {
  return CmdCancel;
}

}  // namespace quorlane
