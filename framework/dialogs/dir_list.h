// The change-directory dialog's tree: "Диск:", then "/" and each directory on the way down to
// the current one, each a step further in, then the current directory's sub-directories. Every
// line keeps the real path it stands for. Typed characters search the directory names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/controls/list_box.h"

namespace quorlane {

// Tree glyphs.
inline constexpr char kTreeLast = '\xC0';    // the last branch
inline constexpr char kTreeMiddle = '\xC3';  // a branch with more below
inline constexpr char kTreeLine = '\xC4';    // the line towards the name
inline constexpr char kTreeFork = '\xC2';    // a directory whose contents follow

class DirList : public ListBox {
 public:
  DirList(const Rect& bounds, ScrollBar* vScrollBar);

  // Shows the tree down to `directory` (absolute) and its sub-directories, the focus on it.
  void newDirectory(std::string_view directory);
  // The path of the focused line ("/" for the drive line).
  std::string focusedPath() const;
  // A line's name, without its indent and branch.
  std::string searchText(int item) const override;

  std::vector<std::string> paths;  // the real path of each line
};

}  // namespace quorlane
