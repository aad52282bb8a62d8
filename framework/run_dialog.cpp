/*
 * Runs a dialog modally on the application's desktop, filling it from an optional record and
 * copying its data back unless it ends with CmdCancel.
 */
#include "framework/run_dialog.h"

#include "framework/application.h"
#include "framework/commands.h"
#include "framework/desktop.h"
#include "framework/dialog.h"

namespace quorlane {

std::uint16_t runDialog(Dialog* dialog, void* record) {
  Application* app = Application::instance();
  if (app == nullptr || app->desktop == nullptr) {
    delete dialog;
    return CmdCancel;
  }
  if (app->validView(dialog) == nullptr) return CmdCancel;
  if (record != nullptr) dialog->setData(record);
  const std::uint16_t result = app->desktop->execView(dialog);
  // This comes before the delete because the data is read from the dialog itself.
  if (result != CmdCancel && record != nullptr) dialog->getData(record);
  delete dialog;
  return result;
}

}  // namespace quorlane
