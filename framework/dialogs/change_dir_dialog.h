// The change-directory dialog: the directory name with its history, the directory tree, and
// the OK, Chdir and Revert buttons. Chdir (or a double click in the tree) shows the focused
// directory; Revert goes back to the one the dialog started in; OK makes the named directory the
// process's working directory, refusing one that does not exist.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/heap_containers.h"
#include "framework/dialogs/dialog.h"

namespace quorlane {

class DirList;
class FileInputLine;

class ChangeDirDialog : public Dialog {
 public:
  explicit ChangeDirDialog(std::uint8_t historyId);

  // Shows `directory` (absolute) in the input line and the tree.
  void showDirectory(std::string_view directory);

  void handleEvent(Event& event) override;
  // CmdOk passes only when the working directory could be changed. A dialog that did not get
  // its input line and tree fails the validity check.
  bool valid(std::uint16_t command) override;

  FileInputLine* dirInput = nullptr;      // the directory name
  DirList* dirList = nullptr;             // the tree
  HeapString startDirectory{viewHeap()};  // the working directory when the dialog was built
};

}  // namespace quorlane
