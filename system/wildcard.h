// DOS wildcard matching of file names: "*" any run of characters, "?" one character, the Latin
// letters a to z in either case, every other byte exactly. A name without a dot has an empty
// extension: a pattern ending in ".*" also takes it, so "*.*" matches every name, and so does one
// ending in "." ("*." lists the names without an extension).
#pragma once

#include <string_view>

namespace quorlane {

// True when `name` matches `pattern`. Characters are UTF-8 sequences (a malformed byte counts
// as one character), so "?" takes one letter of a Cyrillic name.
bool matchesWildcard(std::string_view pattern, std::string_view name);
// True when `text` holds "?" or "*".
bool hasWildcard(std::string_view text);

}  // namespace quorlane
