// The outcome of one file-system call, as a value the call returns: what happened, told apart
// the way callers must react to it, with the system's error number kept for diagnostics.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlane {

enum class FileStatus : std::uint8_t {
  Ok,
  NotFound,      // the name, or a directory on its way, does not exist
  NotDirectory,  // a directory was wanted and the name is something else
  AccessDenied,  // permissions, or a read-only file system
  Exists,        // creation refused because the name is taken
  NotRegular,    // a directory, FIFO, device or socket where a regular file was wanted
  NoSpace,       // the disk, the quota or the file-size limit is exhausted
  InvalidName,   // a name the system cannot take: a NUL byte inside it, or too long
  Short,         // a read met the end of the file, or a write stopped, before all bytes
  Failed,        // any other error; the error number says which
};

// The status that stands for the error number `error` (0 gives Ok).
FileStatus fileStatusFromErrno(int error);

// The outcome of a call that delivers nothing but success or failure.
struct [[nodiscard]] FileOutcome {
  FileStatus status;  // Ok when the call did its work
  int error;          // the error number behind a failure; 0 otherwise
  bool ok() const { return status == FileStatus::Ok; }
};

// The outcome of a read or a write: how many bytes moved, even when it stopped early.
struct [[nodiscard]] IoOutcome {
  FileStatus status;  // Ok when every byte asked for moved; Short or an error otherwise
  std::size_t count;  // bytes moved before the end or the error
  int error;          // the error number behind a failure; 0 otherwise
  bool ok() const { return status == FileStatus::Ok; }
};

// The outcome of asking for a file's size.
struct [[nodiscard]] SizeOutcome {
  FileStatus status;  // Ok when `size` is valid
  std::int64_t size;  // bytes in the file
  int error;          // the error number behind a failure; 0 otherwise
  bool ok() const { return status == FileStatus::Ok; }
};

}  // namespace quorlane
