/*
 * Turns an absolute path into the lines of a directory tree and tells which directory the focused
 * line stands for. newDirectory fills the display lines and `paths` side by side, so a line's
 * index in the list is also its index in `paths`, which focusedPath relies on. searchText instead
 * takes the name back out of the display line, by the layout that branch gives it.
 */
#include "framework/dialogs/dir_list.h"

#include "system/cp866.h"
#include "system/directory_listing.h"
#include "system/file_name_encoding.h"
#include "system/path.h"

namespace quorlane {

namespace {

// The components of an absolute path, without empty ones.
std::vector<std::string> components(std::string_view path) {
  // Doubled and trailing slashes add nothing: "/usr//lib/" gives "usr" and "lib".
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Two spaces a level, then three one-byte glyphs; searchText skips exactly these, so both must
// change together. At depth 2 the name starts at offset 7.
std::string branch(int depth, char corner, char tail, std::string_view name) {
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += corner;
  line += kTreeLine;
  line += tail;
  line += name;
  return line;
}

}  // namespace

DirList::DirList(const Rect& bounds, ScrollBar* vertical) : ListBox(bounds, 1, vertical) {
  searchByTyping = true;
}

std::string DirList::searchText(int item) const {
  if (item <= 0 || item >= static_cast<int>(items.size())) return ListBox::searchText(item);
  // A directory's line is its indent, the three glyphs of its branch, then its name.
  const std::string& line = items[static_cast<std::size_t>(item)];
  // The corner glyph ends the indent, so spaces that begin a name are kept.
  const std::size_t indent = line.find_first_not_of(' ');
  if (indent == std::string::npos || indent + 3 > line.size()) return {};
  return line.substr(indent + 3);
}

void DirList::newDirectory(std::string_view directory) {
  std::vector<std::string> lines{std::string("Диск:"_cp866)};
  paths = {"/"};
  const std::vector<std::string> steps = components(directory);
  std::vector<std::string> children;
  std::string current = "/";
  for (const auto& step : steps) current = joinPath(current, step);
  // Read before the lines are built, since having children decides the current directory's own
  // glyph.
  for (const auto& entry : listDirectory(current, "").entries)
    if (entry.isDirectory && entry.name != "..") children.push_back(entry.name);

  // "/" and each step down; the current directory forks only when it has children.
  std::string path = "/";
  const int depth = static_cast<int>(steps.size());
  for (int level = 0; level <= depth; ++level) {
    if (level > 0) path = joinPath(path, steps[static_cast<std::size_t>(level - 1)]);
    const bool fork = level < depth || !children.empty();
    const std::string name =
        level == 0 ? std::string("/") : displayFileName(steps[static_cast<std::size_t>(level - 1)]);
    lines.push_back(branch(level, kTreeLast, fork ? kTreeFork : kTreeLine, name));
    paths.push_back(path);
  }
  // Taken before the children are added: for "/usr/lib" it is 3, after the heading, "/" and "usr".
  const int focusLine = static_cast<int>(lines.size()) - 1;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const bool last = i + 1 == children.size();
    lines.push_back(
        branch(depth + 1, last ? kTreeLast : kTreeMiddle, kTreeLine, displayFileName(children[i])));
    paths.push_back(joinPath(current, children[i]));
  }
  newList(std::move(lines));
  focusItemNum(focusLine);
}

std::string DirList::focusedPath() const {
  // Also covers `paths` still being empty before the first newDirectory.
  return focused >= 0 && focused < static_cast<int>(paths.size())
             ? paths[static_cast<std::size_t>(focused)]
             : "/";
}

}  // namespace quorlane
