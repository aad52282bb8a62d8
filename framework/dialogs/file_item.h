// One entry of the file dialog's list, and the crossing of file names between the system's
// encoding (UTF-8) and the screen's (CP866). A name that CP866 cannot show is shown with a
// substitute, and the entry keeps the name's real bytes, so choosing it opens that very file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/date_time.h"
#include "system/directory_listing.h"

namespace quorlane {

// What stands for a character that CP866 cannot show. It is a wildcard, so a shown name that
// holds it can never be taken back as the name of another file.
inline constexpr char kNameSubstitute = '?';

// A system name as the screen shows it.
std::string displayFileName(std::string_view systemName);
// A name typed on the screen, for the system.
std::string systemFileName(std::string_view shownName);

struct FileItem {
  std::string name;          // the real bytes of the name
  std::string displayName;   // the name as shown (CP866)
  std::int64_t size = 0;     // bytes
  LocalDateTime modified{};  // last change, local time (all zero when unknown)
  bool isDirectory = false;  // a directory, or a link to one
};

FileItem makeFileItem(const DirectoryEntry& entry);

}  // namespace quorlane
