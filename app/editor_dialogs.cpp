#include "app/editor_dialogs.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/search_dialogs.h"
#include "editor/editor_dialog_hook.h"
#include "framework/core/commands.h"
#include "framework/core/format_string.h"
#include "framework/core/heap_containers.h"
#include "framework/core/rect.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/run_dialog.h"
#include "system/cp866.h"
#include "system/file_name_encoding.h"
#include "system/path.h"

namespace quorlane {

namespace {

constexpr std::uint16_t kErrorBox = MessageError | MessageOkButton;  // 0x0401
constexpr std::uint16_t kQuestionBox =
    MessageInformation | MessageYesButton | MessageNoButton | MessageCancelButton;  // 0x0B02
constexpr std::uint16_t kNoticeBox = MessageInformation | MessageOkButton;
constexpr std::uint8_t kSaveAsHistory = 101;

// The editor's file name (its info for the file kinds) as the screen shows it.
std::string shownName(void* info) {
  if (info == nullptr) return {};
  return displayFileName(*static_cast<const HeapString*>(info));
}

// A box for `format` with `args`: the standard one where the text fits it, else one as wide and
// as tall as the text needs, up to the size of `desktop`, so that no name of a file is cut.
std::uint16_t boxFittingText(Group& desktop, std::string_view format,
                             std::initializer_list<FormatArg> args, std::uint16_t options) {
  // The text's room in a box: 3 columns and 2 rows of frame and margin before it, 2 columns and 3
  // rows (the buttons) after it; one row more than the length asks for covers the breaks at
  // spaces.
  const auto length = static_cast<int>(formatString(format, args).size());
  const int standardRoom = (kMessageBoxSize.x - 5) * (kMessageBoxSize.y - 5);
  if (length + kMessageBoxSize.x <= standardRoom) return messageBox(desktop, format, args, options);
  const int width = std::max(kMessageBoxSize.x, std::min<int>(desktop.size.x - 2, 78));
  const int rows = length / (width - 5) + 2;
  const int height = std::max(kMessageBoxSize.y, std::min<int>(desktop.size.y, rows + 5));
  Rect bounds{{0, 0}, {width, height}};
  bounds.move((desktop.size.x - width) / 2, (desktop.size.y - height) / 2);
  return messageBoxRect(desktop, bounds, format, args, options);
}

// What happened to a file and where a copy of its text lies, for the two kinds whose info is a
// FileCopyNote.
std::uint16_t tellCopy(Group& desktop, std::uint16_t kind, void* info) {
  if (info == nullptr) return CmdCancel;
  const auto& note = *static_cast<const FileCopyNote*>(info);
  const std::string file = displayFileName(note.file);
  // A copy beside the file goes by its own name, so that the box has room for both.
  const PathParts fileParts = splitPath(note.file);
  const PathParts copyParts = splitPath(note.copy);
  const std::string copy =
      displayFileName(copyParts.directory == fileParts.directory ? copyParts.name : note.copy);
  if (kind == DlgInterruptedSave)
    return boxFittingText(desktop, "Сохpанение %s было пpеpвано. Hовый текст целиком в %s."_cp866,
                          {file, copy}, kNoticeBox);
  if (note.copy.empty())
    return boxFittingText(desktop, "Файл %s мог быть испоpчен. Пpежний текст потеpян."_cp866,
                          {file}, kErrorBox);
  return boxFittingText(desktop, "Файл %s мог быть испоpчен. Пpежний текст в %s."_cp866,
                        {file, copy}, kErrorBox);
}

// The save-as dialog on the editor's file name, which it edits in place when a name is taken.
std::uint16_t runSaveAs(Group& desktop, void* info) {
  auto* fileName = static_cast<HeapString*>(info);
  std::string name = fileName != nullptr ? std::string(*fileName) : std::string();
  const std::uint16_t answer =
      runDialog(desktop,
                std::make_unique<FileDialog>("*.*", "Сохpанить под именем"_cp866, "~N~ame"_cp866,
                                             FileDialogOk, kSaveAsHistory),
                &name);
  // The dialog works on the local copy, so cancelling leaves the editor's own name as it was.
  if (answer != CmdCancel && fileName != nullptr) fileName->assign(name);
  return answer;
}

std::uint16_t askReplace(Group& desktop, void* info) {
  // The position arrives packed in 32 bits, of which only the row matters here; without info it
  // counts as 0.
  const std::uint32_t packed = info != nullptr ? *static_cast<const std::uint32_t*>(info) : 0;
  const Rect bounds = replaceQuestionBounds(desktop.size, desktop.origin.y, packedRow(packed));
  return messageBoxRect(desktop, bounds, "Бyдем заменять?"_cp866, {}, kQuestionBox);
}

// A dialog made by `create`, run on `record`.
std::uint16_t runSearchDialog(Group& desktop, Dialog* (*create)(), void* record) {
  // The unique_ptr takes over the raw pointer from create, and runDialog receives that ownership.
  return runDialog(desktop, std::unique_ptr<Dialog>(create()), record);
}

}  // namespace

// The box is laid out in desktop rows while cursorRow is a screen row, so desktopTop is added
// before the two are compared.
Rect replaceQuestionBounds(Point desktopSize, int desktopTop, int cursorRow) {
  constexpr Point kSize{40, 7};
  Rect bounds{0, 1, kSize.x, 1 + kSize.y};
  bounds.move((desktopSize.x - kSize.x) / 2, 0);
  // The screen row below the box's last row, and one more.
  const int limit = desktopTop + bounds.b.y + 1;
  // On an 80 by 23 desktop starting at screen row 1, the box first spans desktop rows 1 to 7 and
  // limit is 1 + 8 + 1 = 10. A cursor on row 11 leaves it there; on row 10 it moves down by 23 - 8
  // - 2 = 13, to rows 14 to 20, with two rows free beneath.
  if (cursorRow <= limit) bounds.move(0, desktopSize.y - (kSize.y + 1) - 2);
  return bounds;
}

std::uint16_t showEditorDialog(std::uint16_t kind, void* info) {
  Group* place = ProgramState::current().part<DialogPlace>().desktop;
  if (place == nullptr) return CmdCancel;
  Group& desktop = *place;
  switch (kind) {
    case DlgOutOfMemory:
      return messageBox(desktop, "Hе хватает памяти для выполнения опеpации"_cp866, {}, kErrorBox);
    case DlgReadError:
      return messageBox(desktop, "Ошибка чтения %s."_cp866, {shownName(info)}, kErrorBox);
    case DlgWriteError:
      return messageBox(desktop, "Ошибка записи %s."_cp866, {shownName(info)}, kErrorBox);
    case DlgCreateError:
      return messageBox(desktop, "Ошибка создания %s."_cp866, {shownName(info)}, kErrorBox);
    case DlgAskSaveModified:
      return messageBox(desktop, "%s файл был изменен. Сохpанить?"_cp866, {shownName(info)},
                        kQuestionBox);
    case DlgAskSaveNew:
      return messageBox(desktop, "Хотите сохpанить ?"_cp866, {}, kQuestionBox);
    case DlgSaveAs:
      return runSaveAs(desktop, info);
    case DlgFind:
      return runSearchDialog(desktop, createFindDialog, info);
    case DlgNotFound:
      return messageBox(desktop, "Hет такой стpоки."_cp866, {}, kErrorBox);
    case DlgReplace:
      return runSearchDialog(desktop, createReplaceDialog, info);
    case DlgConfirmReplace:
      return askReplace(desktop, info);
    case DlgInterruptedSave:
    case DlgSaveDamaged:
      return tellCopy(desktop, kind, info);
    default:
      // The editor asks nothing else; an unknown question is answered as if cancelled.
      return CmdCancel;
  }
}

}  // namespace quorlane
