#include "app/editor_dialogs.h"

#include <string>

#include "app/search_dialogs.h"
#include "editor/editor_dialog_hook.h"
#include "framework/core/commands.h"
#include "framework/core/heap_containers.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/file_item.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/run_dialog.h"
#include "framework/shell/application.h"
#include "framework/shell/desktop.h"
#include "system/cp866.h"

namespace quorlane {

namespace {

constexpr std::uint16_t kErrorBox = MessageError | MessageOkButton;  // 0x0401
constexpr std::uint16_t kQuestionBox =
    MessageInformation | MessageYesButton | MessageNoButton | MessageCancelButton;  // 0x0B02
constexpr std::uint8_t kSaveAsHistory = 101;

// The editor's file name (its info for the file kinds) as the screen shows it.
std::string shownName(void* info) {
  if (info == nullptr) return {};
  return displayFileName(*static_cast<const HeapString*>(info));
}

// The save-as dialog on the editor's file name, which it edits in place when a name is taken.
std::uint16_t runSaveAs(void* info) {
  auto* fileName = static_cast<HeapString*>(info);
  std::string name = fileName != nullptr ? std::string(*fileName) : std::string();
  const std::uint16_t answer =
      runDialog(new FileDialog("*.*", "Сохpанить под именем"_cp866, "~N~ame"_cp866, FileDialogOk,
                               kSaveAsHistory),
                &name);
  if (answer != CmdCancel && fileName != nullptr) fileName->assign(name);
  return answer;
}

std::uint16_t askReplace(void* info) {
  const std::uint32_t packed = info != nullptr ? *static_cast<const std::uint32_t*>(info) : 0;
  Application* app = Application::instance();
  if (app == nullptr || app->desktop == nullptr) return CmdCancel;
  const Desktop& desktop = *app->desktop;
  // The row is the high 16 bits, signed.
  const int row = static_cast<std::int16_t>(packed >> 16);
  const Rect bounds = replaceQuestionBounds(desktop.size, desktop.origin.y, row);
  return messageBoxRect(bounds, "Бyдем заменять?"_cp866, {}, kQuestionBox);
}

}  // namespace

Rect replaceQuestionBounds(Point desktopSize, int desktopTop, int cursorRow) {
  constexpr Point kSize{40, 7};
  Rect bounds{0, 1, kSize.x, 1 + kSize.y};
  bounds.move((desktopSize.x - kSize.x) / 2, 0);
  // The screen row below the box's last row, and one more.
  const int limit = desktopTop + bounds.b.y + 1;
  if (cursorRow <= limit) bounds.move(0, desktopSize.y - (kSize.y + 1) - 2);
  return bounds;
}

std::uint16_t showEditorDialog(std::uint16_t kind, void* info) {
  switch (kind) {
    case DlgOutOfMemory:
      return messageBox("Hе хватает памяти для выполнения опеpации"_cp866, {}, kErrorBox);
    case DlgReadError:
      return messageBox("Ошибка чтения %s."_cp866, {shownName(info)}, kErrorBox);
    case DlgWriteError:
      return messageBox("Ошибка записи %s."_cp866, {shownName(info)}, kErrorBox);
    case DlgCreateError:
      return messageBox("Ошибка создания %s."_cp866, {shownName(info)}, kErrorBox);
    case DlgAskSaveModified:
      return messageBox("%s файл был изменен. Сохpанить?"_cp866, {shownName(info)}, kQuestionBox);
    case DlgAskSaveNew:
      return messageBox("Хотите сохpанить ?"_cp866, {}, kQuestionBox);
    case DlgSaveAs:
      return runSaveAs(info);
    case DlgFind:
      return runDialog(createFindDialog(), info);
    case DlgNotFound:
      return messageBox("Hет такой стpоки."_cp866, {}, kErrorBox);
    case DlgReplace:
      return runDialog(createReplaceDialog(), info);
    case DlgConfirmReplace:
      return askReplace(info);
    default:
      // The editor asks nothing else; an unknown question is answered as if cancelled.
      return CmdCancel;
  }
}

}  // namespace quorlane
