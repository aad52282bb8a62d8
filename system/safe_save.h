// Saving a text over its file in place, so that the file keeps its inode, links, owner and
// permissions, without ever leaving it cut short by a full disk: the room for the new text is
// reserved before the first old byte changes, and the deadly signals wait until the save is done.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quorlane {

enum class SaveStatus : std::uint8_t {
  Ok,
  CannotOpen,      // the file could not be opened or created for writing
  NotRegular,      // the name is a directory, FIFO, device or socket; nothing was touched
  NoRoom,          // the disk or quota cannot hold the new text; the old bytes are unchanged
  WriteFailed,     // reserving or writing reported an error (a lack of room found only while
                   // old bytes were being replaced is one too)
  ShortWrite,      // a write stopped before all bytes without an error
  TruncateFailed,  // the file could not be cut to the new length
  FlushFailed,     // the data could not be flushed to the device
  CloseFailed,     // closing the file reported an error
};

struct [[nodiscard]] SaveOutcome {
  SaveStatus status;  // Ok when the file holds exactly the parts, flushed
  int error;          // the error number behind a failure; 0 otherwise
  bool ok() const { return status == SaveStatus::Ok; }
};

// How a save reserves room for `length` bytes from the start of the open file `descriptor`:
// 0, or an error number, as posix_fallocate answers. Tests pass their own to reach the failure
// paths on any file system.
using SpaceReserver = int (*)(int descriptor, std::int64_t length);

// Reserves with posix_fallocate.
int reserveFileSpace(int descriptor, std::int64_t length);

// Writes `parts`, one after the other, over the file `path` (created with 0666 less the umask
// when the name is free, and removed again when that save fails) and cuts it to their total
// length, holding SIGHUP, SIGINT, SIGQUIT and SIGTERM until it is done. Where the file system
// cannot reserve room (EOPNOTSUPP or EINVAL), the bytes beyond the old end are written first and
// the old ones replaced only once those fit.
SaveOutcome safeSave(std::string_view path, std::span<const std::string_view> parts,
                     SpaceReserver reserve = reserveFileSpace);

}  // namespace quorlane
