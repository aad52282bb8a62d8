// A path of any length in the form the "*at" system calls take: the system refuses a name of
// PATH_MAX bytes or more in one call (ENAMETOOLONG), while a directory may lie deeper than that,
// so a long path is reached one stretch at a time. The directories on its way are opened, each
// by a name shorter than the limit and relative to the one before, and the rest is named from
// the last of them. A shorter path is taken as it is, from the working directory.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "system/file_handle.h"

namespace quorlane {

class LongPath {
 public:
  // Reaches the directory that holds the rest of `path`; error() tells whether that worked.
  explicit LongPath(std::string_view path);

  // The directory the rest is named from: AT_FDCWD for a short path, else the last directory
  // opened on the way.
  int directory() const { return directory_.isOpen() ? directory_.descriptor() : AT_FDCWD; }
  // The rest of the path, relative to directory() (the whole path when it is short); "." when
  // the path ends at that directory.
  const char* rest() const { return rest_.c_str(); }
  // 0, or the error number of the directory on the way that could not be opened.
  int error() const { return error_; }

 private:
  FileHandle directory_;  // the directory reached, for a long path; empty otherwise
  std::string rest_;      // what is left of the path from there
  int error_ = 0;
};

// Opens `path`, of any length, with the open flags `flags` (and `mode` for a file it creates),
// again whenever a signal interrupts the call: the descriptor, or -1 with errno set, to the error
// of a directory on the way when one could not be reached.
int openAnyLength(std::string_view path, int flags, mode_t mode = 0);

}  // namespace quorlane
