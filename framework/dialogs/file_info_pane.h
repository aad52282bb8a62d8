// The file dialog's information pane: the directory and wildcard being listed, and below it the
// name, size (or "Directory"), date and time of the focused entry.
#pragma once

#include <string>

#include "framework/core/heap_containers.h"
#include "framework/core/view.h"
#include "framework/dialogs/file_item.h"

namespace quorlane {

// The pane's line for one entry, such as " README     1234      Мар 5, 2024  3:07pm".
std::string fileInfoText(const FileItem& item);

class FileInfoPane : public View {
 public:
  explicit FileInfoPane(const Rect& bounds);

  void draw() override;
  // Follows CmdFileFocused.
  void handleEvent(Event& event) override;
  // 1 the pane.
  Palette getPalette() const override;

  HeapString heading{viewHeap()};  // the directory and wildcard, as shown (CP866)
  FileItem item;         // the focused entry (its names on the C++ heap, as the list's entries are)
  bool hasItem = false;  // an entry is focused
};

}  // namespace quorlane
