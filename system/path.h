// Full-path expansion, the reading of a symbolic link, and the split of a path into its
// directory and name. Paths are byte strings; the case of letters is kept, since these file systems
// tell a.txt from A.TXT, a path is never cut, since a cut path names another file, and ".." is
// taken as the system takes it, since taking it by its text can name another file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorlane {

// The absolute form of `name` taken from the absolute directory `base`, naming the file the
// system opens for it: the directories on the way that exist resolved as the system resolves
// them, through symbolic links, before a ".." climbs out of them (".." at the root stays there);
// past a name that does not exist, "." and ".." resolved by their text; repeated slashes folded;
// the last component kept as typed. A name that ends in "/" names a directory, resolved too,
// and keeps its final slash, so that a pattern can be appended; an empty name gives `base`.
std::string expandPathFrom(std::string_view base, std::string_view name);
// The same from the working directory; none when the working directory cannot be found.
std::optional<std::string> expandPath(std::string_view name);

// What the symbolic link `name`, a path of any length, holds, as written in it; none when `name`
// is no symbolic link or cannot be read.
std::optional<std::string> readSymbolicLink(std::string_view name);

// `name` with "*.*" appended when it ends in "/", so that a directory given where a file is
// expected lists all of its files; any other name as it is.
std::string withAnyFilePattern(std::string_view name);

// A path cut after its last slash.
struct PathParts {
  std::string directory;  // up to and with the last slash; empty when the path has none
  std::string name;       // what follows the last slash; empty for a directory name
};

// Splits `path` after its last slash.
PathParts splitPath(std::string_view path);
// `name` inside `directory`, with one slash between them; an absolute `name` stands alone and
// an empty `directory` adds nothing.
std::string joinPath(std::string_view directory, std::string_view name);

}  // namespace quorlane
