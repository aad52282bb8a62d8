/*
 * Builds a list entry from a directory entry, keeping raw and converted names together.
 */
#include "framework/dialogs/file_item.h"

#include "system/file_name_encoding.h"

namespace quorlane {

FileItem makeFileItem(const DirectoryEntry& entry) {
  return {entry.name, displayFileName(entry.name), entry.size, entry.modified, entry.isDirectory};
}

}  // namespace quorlane
