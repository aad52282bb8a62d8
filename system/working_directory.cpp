#include "system/working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace quorlane {

FileOutcome changeDirectory(std::string_view path) {
  const std::string name(path);
  if (name.find('\0') != std::string::npos) return {FileStatus::InvalidName, EINVAL};
  if (::chdir(name.c_str()) != 0) {
    const int error = errno;
    return {fileStatusFromErrno(error), error};
  }
  return {FileStatus::Ok, 0};
}

}  // namespace quorlane
