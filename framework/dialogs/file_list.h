// The file dialog's list: the files of one directory that match the wildcard, then its
// sub-directories (shown with a slash) and "..", in two columns. The focused entry is announced
// to the dialog (CmdFileFocused), a double-clicked one too (CmdFileDoubleClicked). Typed
// characters search the names, so a stray letter never presses one of the dialog's buttons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/controls/list_viewer.h"
#include "framework/dialogs/file_item.h"

namespace quorlane {

class FileList : public ListViewer {
 public:
  FileList(const Rect& bounds, ScrollBar* hScrollBar);

  // Lists `directory` (absolute, ending in a slash) for `wildcard`; false when the directory
  // could not be read, `readError` telling why (ENOMEM: too many entries for memory).
  bool readDirectory(std::string_view directory, std::string_view wildcard);
  // The focused entry, or none when the list is empty.
  const FileItem* focusedItem() const;

  std::string getText(int item, int maxLen) const override;
  void focusItem(int item) override;
  void selectItem(int item) override;
  // Taking the focus announces the focused entry, so the input line shows it.
  void setState(std::uint16_t bits, bool enable) override;

  std::vector<FileItem> items;  // the entries in list order
  int readError = 0;            // why the last listing failed (an errno value); 0 when it did not
};

}  // namespace quorlane
