#include "system/working_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "system/long_path.h"

namespace quorlane {
namespace {

// Enters `name` through a descriptor opened for it, which a name too long for one call can have
// too, so that a failure anywhere leaves the working directory where it was: 0, or -1 with errno
// set.
int enter(const std::string& name) {
  const int opened = openAnyLength(name, O_PATH | O_DIRECTORY | O_CLOEXEC);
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
