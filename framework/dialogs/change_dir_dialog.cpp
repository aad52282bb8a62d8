/*
 * Lets the user pick a directory from a tree or type its name, and makes it the process's working
 * directory on OK. The input line and the tree are kept in step by showDirectory, which the
 * constructor, the Chdir command and Revert all go through. Browsing changes nothing outside the
 * dialog; the working directory moves in valid, when CmdOk is checked.
 */
#include "framework/dialogs/change_dir_dialog.h"

#include "framework/controls/button.h"
#include "framework/controls/history_button.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/commands.h"
#include "framework/dialogs/dir_list.h"
#include "framework/dialogs/file_dialog_commands.h"
#include "framework/dialogs/file_input_line.h"
#include "framework/dialogs/message_box.h"
#include "system/cp866.h"
#include "system/path.h"
#include "system/working_directory.h"

namespace quorlane {

ChangeDirDialog::ChangeDirDialog(std::uint8_t historyId)
    : Dialog({0, 0, 48, 18}, "Изменить Директорию"_cp866) {
  options |= OptionCentered;
  dirInput = new FileInputLine({3, 3, 42, 4});
  insert(dirInput);
  insert(new Label({2, 2, 19, 3}, "Directory ~n~ame"_cp866, dirInput));
  insert(new HistoryButton({42, 3, 45, 4}, dirInput, historyId));
  auto* bar = new ScrollBar({32, 6, 33, 16});
  insert(bar);
  dirList = new DirList({3, 6, 32, 16}, bar);
  insert(dirList);
  insert(new Label({2, 5, 19, 6}, "Directory ~t~ree"_cp866, dirList));
  insert(new Button({35, 6, 45, 8}, "O~K~"_cp866, CmdOk, ButtonDefault));
  insert(new Button({35, 9, 45, 11}, "~C~hdir"_cp866, CmdChangeDirButton, ButtonNormal));
  insert(new Button({35, 12, 45, 14}, "~R~evert"_cp866, CmdRevertDir, ButtonNormal));
  // Revert returns to this path. When the expansion fails, the dialog starts at the root instead.
  startDirectory = expandPath("").value_or("/");
  showDirectory(startDirectory);
  if (dirInput != nullptr) dirInput->select();
}

void ChangeDirDialog::showDirectory(std::string_view directory) {
  if (dirInput != nullptr) dirInput->setSystemText(directory);
  if (dirList != nullptr) dirList->newDirectory(directory);
}

void ChangeDirDialog::handleEvent(Event& event) {
  Dialog::handleEvent(event);
  // A list broadcast counts only when its info is this dialog's own tree, so another list's
  // selection is left alone.
  const bool chosen = (event.what == EvCommand && event.message.command == CmdChangeDirButton) ||
                      (event.what == EvBroadcast && event.message.command == CmdListItemSelected &&
                       event.message.info == dirList && dirList != nullptr);
  if (chosen && dirList != nullptr) {
    showDirectory(dirList->focusedPath());
    dirList->select();
    event.clear();
  } else if (event.what == EvCommand && event.message.command == CmdRevertDir) {
    showDirectory(startDirectory);
    event.clear();
  }
}

bool ChangeDirDialog::valid(std::uint16_t command) {
  if (command == CmdValidityCheck && (dirInput == nullptr || dirList == nullptr)) return false;
  if (command != CmdOk || dirInput == nullptr) return Dialog::valid(command);
  // Trailing slashes are dropped, so "/usr/" becomes "/usr", while the size test keeps "/" itself.
  // A failed expansion gives an empty path, which is refused below.
  std::string path = expandPath(dirInput->systemText()).value_or(std::string());
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // This check has a side effect: once it passes, the working directory has already changed. On
  // failure the focus returns to the input line and false refuses the ending.
  if (path.empty() || !changeDirectory(path).ok()) {
    if (owner != nullptr)
      messageBox(*owner, "Неверная директория."_cp866, {}, MessageError | MessageOkButton);
    dirInput->select();
    return false;
  }
  return true;
}

}  // namespace quorlane
