/*
 * Both checks share one lookup, which returns early with an error number when the name cannot be
 * looked up; only a type actually found reaches the caller's predicate.
 */
#include "system/path_check.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "system/long_path.h"

namespace quorlane {
namespace {

// Looks `path` up, following links, and answers Ok when its type passes `wanted`, else `other`.
template <typename Wanted>
FileOutcome checkType(std::string_view path, Wanted wanted, FileStatus other) {
  const std::string name(path);
  // The system reads a name only up to its first NUL, so "dir\0x" could be answered for "dir",
  // another file.
  if (name.find('\0') != std::string::npos) return {FileStatus::InvalidName, EINVAL};
  struct stat info {};
  const LongPath reached(name);
  if (reached.error() != 0) return {fileStatusFromErrno(reached.error()), reached.error()};
  if (::fstatat(reached.directory(), reached.rest(), &info, 0) != 0) {
    const int error = errno;
    return {fileStatusFromErrno(error), error};
  }
  // The lookup succeeded, so a wrong type carries error 0: a FIFO given to checkRegularFile yields
  // NotRegular with 0.
  if (!wanted(info.st_mode)) return {other, 0};
  return {FileStatus::Ok, 0};
}

}  // namespace

FileOutcome checkDirectory(std::string_view path) {
  return checkType(
      path, [](mode_t mode) { return S_ISDIR(mode); }, FileStatus::NotDirectory);
}

FileOutcome checkRegularFile(std::string_view path) {
  return checkType(
      path, [](mode_t mode) { return S_ISREG(mode); }, FileStatus::NotRegular);
}

}  // namespace quorlane
