/*
 * Hands the dialog to validView and goes on with what comes back, owning it until return, so
 * getData can still read it after execView has ended.
 */
#include "framework/dialogs/run_dialog.h"

#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog.h"

namespace quorlane {

std::uint16_t runDialog(Group& group, std::unique_ptr<Dialog> dialog, void* record) {
  dialog = group.validView(std::move(dialog));
  if (dialog == nullptr) return CmdCancel;
  if (record != nullptr) dialog->setData(record);
  const std::uint16_t result = group.execView(dialog.get());
  if (result != CmdCancel && record != nullptr) dialog->getData(record);
  return result;
}

}  // namespace quorlane
