// One entry of the file dialog's list. It keeps the name's real bytes beside the name as shown,
// so choosing an entry shown with substitutes opens that very file.
#pragma once

#include <cstdint>
#include <string>

#include "system/date_time.h"
#include "system/directory_listing.h"

namespace quorlane {

struct FileItem {
  std::string name;          // the real bytes of the name
  std::string displayName;   // the name as shown (CP866)
  std::int64_t size = 0;     // bytes
  LocalDateTime modified{};  // last change, local time (all zero when unknown)
  bool isDirectory = false;  // a directory, or a link to one
};

FileItem makeFileItem(const DirectoryEntry& entry);

}  // namespace quorlane
