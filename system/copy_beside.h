// Whole copies of a text beside its file, as FILE.SUFFIX (FILE.SUFFIX.1 and on while that name
// is taken, never over anything): the new text while a save overwrites the file in place, so
// that a kill or a power loss meanwhile leaves it whole somewhere, and the old text when an
// overwrite could not be undone. A copy gets its name only once it is whole and flushed, so a
// name never holds a part of one.
#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>

#include "system/file_directory.h"
#include "system/save_calls.h"

namespace quorlane {

// The suffix of the copy of the new text that a save makes while it overwrites the file.
inline constexpr std::string_view kSavingCopySuffix = "saving";
// The suffix of the copy of the old text kept when a failed overwrite could not be undone.
inline constexpr std::string_view kOldTextCopySuffix = "old";

struct CopyBeside {
  int error = 0;     // why there is no copy; 0 when it was made
  std::string leaf;  // the copy's name in the directory; empty when none was made
  bool made() const { return !leaf.empty(); }
};

// Writes `parts` into a new copy beside the file of `directory`, with the permission bits
// `mode`, flushes it and names it. The copy is made unnamed, or, where the file system cannot
// make unnamed files, under a hidden temporary name that the finished copy is renamed from.
CopyBeside writeCopyBeside(const SaveCalls& calls, const FileDirectory& directory,
                           std::string_view suffix, std::span<const std::string_view> parts,
                           mode_t mode);

// Flushes the unnamed file `unnamed`, whole already, and names it as a copy beside the file.
CopyBeside nameCopyBeside(const SaveCalls& calls, const FileDirectory& directory,
                          std::string_view suffix, int unnamed);

// Takes the copy's name away again: 0, or an error number.
int removeCopyBeside(const SaveCalls& calls, const FileDirectory& directory,
                     const CopyBeside& copy);

// The name of the first copy with `suffix` that lies beside the file `file` as a regular file;
// empty when there is none.
std::string findCopyBeside(const std::string& file, std::string_view suffix);

}  // namespace quorlane
