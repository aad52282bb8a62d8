// The opens share one path: open without blocking, look at what was opened, refuse what is not
// a regular file, then make the descriptor blocking again for the writes.
#include "system/file_service.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>

#include "system/long_path.h"
#include "system/program_state.h"

namespace quorlane {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as every editor creates files

OpenOutcome refused(FileStatus status, int error) {
  return {status, error, FileHandle{}};
}

// The failure the last system call reported through errno.
OpenOutcome refusedByErrno() {
  const int error = errno;
  return refused(fileStatusFromErrno(error), error);
}

// Opens `path`, of any length, with `flags`; O_NONBLOCK keeps a FIFO without a writer or a device
// from holding the program, and is cleared once the file is known to be regular unless
// `keepNonBlocking`.
OpenOutcome openRegular(std::string_view path, int flags, bool keepNonBlocking = false) {
  const std::string name(path);
  if (name.find('\0') != std::string::npos) return refused(FileStatus::InvalidName, EINVAL);
  const int descriptor =
      openAnyLength(name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kNewFileMode);
  if (descriptor < 0) return refusedByErrno();
  FileHandle file(descriptor);

  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return refusedByErrno();
  if (!S_ISREG(info.st_mode)) return refused(FileStatus::NotRegular, 0);

  if (keepNonBlocking) return {FileStatus::Ok, 0, std::move(file)};
  const int status = ::fcntl(descriptor, F_GETFL);
  if (status < 0) return refusedByErrno();
  if (::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0) return refusedByErrno();
  return {FileStatus::Ok, 0, std::move(file)};
}

int accessFlags(FileOpenMode mode) {
  switch (mode) {
    case FileOpenMode::ReadOnly:
      return O_RDONLY;
    case FileOpenMode::WriteOnly:
      return O_WRONLY;
    case FileOpenMode::ReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

}  // namespace

FileOpenMode fileOpenMode() {
  return ProgramState::current().fileOpenMode();
}

void setFileOpenMode(FileOpenMode mode) {
  ProgramState::current().setFileOpenMode(mode);
}

OpenOutcome openFile(std::string_view path) {
  return openRegular(path, accessFlags(fileOpenMode()), true);
}

OpenOutcome createNewFile(std::string_view path) {
  return openRegular(path, O_RDWR | O_CREAT | O_EXCL);
}

OpenOutcome openExistingForWriting(std::string_view path) {
  OpenOutcome opened = openRegular(path, O_RDWR);
  if (opened.status == FileStatus::AccessDenied && opened.error == EACCES)
    opened = openRegular(path, O_WRONLY);
  return opened;
}

}  // namespace quorlane
