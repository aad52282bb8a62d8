// Making a new, empty file for a name the way programs that write through symbolic links do: at
// the name itself when it is free, or, when the name is a symbolic link that leads to nothing
// yet, where its chain of links ends, so that the link then names the file. Nothing that exists
// is ever replaced.
#pragma once

#include <string>
#include <string_view>

#include "system/file_service.h"

namespace quorlane {

struct NewFile {
  OpenOutcome opened;  // the new file, open for reading and writing, or why there is none
  std::string name;    // where it was made: the name, or where its links end
};

// Creates the file `path` stands for exclusively (mode 0666 less the umask). Exists when the
// name, or the end of its links, is taken; a name on the way that does not exist answers as
// createNewFile does; more links than the system follows answer ELOOP.
NewFile createNewFileBehindLinks(std::string_view path);

}  // namespace quorlane
