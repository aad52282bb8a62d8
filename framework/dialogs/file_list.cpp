/*
 * Fills the list from a directory listing, keeps the viewer's range and focus in step with it, and
 * reports the focused entry to the owner by broadcasts. Each broadcast carries a pointer into
 * `items`, so a receiver may use it only until the next readDirectory call refills the vector.
 */
#include "framework/dialogs/file_list.h"

#include "framework/core/group.h"
#include "framework/dialogs/file_dialog_commands.h"

namespace quorlane {

FileList::FileList(const Rect& bounds, ScrollBar* horizontal)
    : ListViewer(bounds, 2, horizontal, nullptr) {
  searchByTyping = true;
}

bool FileList::readDirectory(std::string_view directory, std::string_view wildcard) {
  const DirectoryListing listing = listDirectory(directory, wildcard);
  items.clear();
  for (const auto& entry : listing.entries) items.push_back(makeFileItem(entry));
  // The old focus may lie past the end of the new list, so it is reset before the new range is
  // set. For an empty list focusedItem then gives null.
  focused = topItem = 0;
  setRange(static_cast<int>(items.size()));
  focusItem(0);
  readError = listing.ok() ? 0 : listing.error;
  return listing.ok();
}

const FileItem* FileList::focusedItem() const {
  return focused >= 0 && focused < static_cast<int>(items.size())
             ? &items[static_cast<std::size_t>(focused)]
             : nullptr;
}

std::string FileList::getText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(items.size()) || maxLen <= 0) return {};
  const FileItem& entry = items[static_cast<std::size_t>(item)];
  std::string text = entry.isDirectory ? entry.displayName + "/" : entry.displayName;
  // The slash is already part of the text here, so it is the first thing cut: "games/" with maxLen
  // 5 becomes "games".
  if (static_cast<int>(text.size()) > maxLen) text.resize(static_cast<std::size_t>(maxLen));
  return text;
}

void FileList::focusItem(int item) {
  ListViewer::focusItem(item);
  message(owner, EvBroadcast, CmdFileFocused, const_cast<FileItem*>(focusedItem()));
}

void FileList::setState(std::uint16_t bits, bool enable) {
  ListViewer::setState(bits, enable);
  if ((bits & StateFocused) && enable)
    message(owner, EvBroadcast, CmdFileFocused, const_cast<FileItem*>(focusedItem()));
}

void FileList::selectItem(int) {
  message(owner, EvBroadcast, CmdFileDoubleClicked, const_cast<FileItem*>(focusedItem()));
}

}  // namespace quorlane
