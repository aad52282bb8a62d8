// The file a save writes into: the existing file of the name, or a new one made for the save.
// A name that is a symbolic link to nothing yet gets its file where the chain of links ends, and
// the save knows that it made that file, so that a failed save can take it away again.
#pragma once

#include <string>
#include <string_view>

#include "system/file_service.h"

namespace quorlane {

struct SaveTarget {
  OpenOutcome opened;  // the open file, or why there is none
  bool created;        // whether the save made the file, which a failed save then removes
  std::string name;    // the file's own name: `path`, or where its links end for a new file
};

// Opens the file `path` names for a save: an existing regular file for writing (and reading
// where permitted), without cutting it; a new file, created exclusively, where there is none,
// also behind a symbolic link that leads to nothing yet.
SaveTarget openSaveTarget(std::string_view path);

}  // namespace quorlane
