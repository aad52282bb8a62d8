// The process's working directory, against which every relative name is taken.
#pragma once

#include <string_view>

#include "system/file_status.h"

namespace quorlane {

// Makes `path` the working directory. NotFound for a missing name (an empty one included),
// NotDirectory for a name that is not a directory, AccessDenied without search permission,
// InvalidName for a NUL byte inside it; the working directory then stays as it was.
FileOutcome changeDirectory(std::string_view path);

}  // namespace quorlane
