// The entries of one directory as the file dialog lists them: the files that match a wildcard,
// every sub-directory, and ".." below the root, in the order of a DOS file list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/date_time.h"
#include "system/file_status.h"

namespace quorlane {

struct DirectoryEntry {
  std::string name;        // the name's bytes as the system gives them
  std::int64_t size;       // bytes, of the file a symbolic link leads to
  LocalDateTime modified;  // last modification, local time; all zero when it cannot be shown
  bool isDirectory;        // a directory, or a link to one
};

struct [[nodiscard]] DirectoryListing {
  FileStatus status;                    // Ok when the directory was read to its end
  int error;                            // the error number behind a failure; 0 otherwise
  std::vector<DirectoryEntry> entries;  // files by name, then directories by name, ".." last
  bool ok() const { return status == FileStatus::Ok; }
};

// Lists `directory`: the files whose names match `filePattern` (a DOS wildcard) and every
// sub-directory, whatever its name; "." never, ".." unless `directory` is the root. Names are
// ordered with the Latin letters folded to one case, then by their bytes. An entry that vanishes
// while the list is read is left out.
DirectoryListing listDirectory(std::string_view directory, std::string_view filePattern);

}  // namespace quorlane
