// Questions about what a name in the file system stands for, asked before a name is listed,
// opened or gone into: is it a directory, is it a regular file. A symbolic link answers for what
// it leads to. Paths are byte strings in the system's encoding.
#pragma once

#include <string_view>

#include "system/file_status.h"

namespace quorlane {

// Ok when `path` names a directory; NotDirectory when it names anything else; otherwise why it
// could not be looked up (NotFound, AccessDenied, InvalidName...).
FileOutcome checkDirectory(std::string_view path);
// Ok when `path` names a regular file; NotRegular for a directory, FIFO, device or socket;
// otherwise why it could not be looked up.
FileOutcome checkRegularFile(std::string_view path);

}  // namespace quorlane
