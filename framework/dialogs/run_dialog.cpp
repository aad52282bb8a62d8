#include "framework/dialogs/run_dialog.h"

#include "framework/core/commands.h"
#include "framework/dialogs/dialog.h"
#include "framework/shell/application.h"
#include "framework/shell/desktop.h"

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
  if (result != CmdCancel && record != nullptr) dialog->getData(record);
  delete dialog;
  return result;
}

}  // namespace quorlane
