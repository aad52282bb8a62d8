#include "system/working_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "system/long_path.h"

namespace quorlane {
namespace {

// Enters `name`: 0, or -1 with errno set. A name too long for one call is opened from the last
// directory on its way and entered through its descriptor, so that a failure anywhere leaves
// the working directory where it was.
int enter(const std::string& name) {
  const LongPath reached(name);
  if (reached.error() != 0) {
    errno = reached.error();
    return -1;
  }
  if (reached.directory() == AT_FDCWD) return ::chdir(reached.rest());
  int opened = -1;
  do {
    opened = ::openat(reached.directory(), reached.rest(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) return -1;
  const FileHandle directory(opened);
  return ::fchdir(directory.descriptor());
}

}  // namespace

FileOutcome changeDirectory(std::string_view path) {
  const std::string name(path);
  if (name.find('\0') != std::string::npos) return {FileStatus::InvalidName, EINVAL};
  if (enter(name) != 0) {
    const int error = errno;
    return {fileStatusFromErrno(error), error};
  }
  return {FileStatus::Ok, 0};
}

}  // namespace quorlane
