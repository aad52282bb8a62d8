// Saving a text over its file in place, so that the file keeps its inode, links, owner and
// permissions, without ever leaving it cut short or half new: the room for the new text is
// reserved before the first old byte changes, on a copy-on-write file system the old bytes are
// kept aside until the new ones are all written, and the deadly signals wait until the save is
// done.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "system/save_calls.h"

namespace quorlane {

enum class SaveStatus : std::uint8_t {
  Ok,
  CannotOpen,      // the file could not be opened or created for writing
  NotRegular,      // the name is a directory, FIFO, device or socket; nothing was touched
  NoRoom,          // the disk or quota cannot hold the new text; the old bytes are unchanged
  WriteFailed,     // reserving or writing reported an error (a lack of room found only while
                   // old bytes were being replaced is one too, unless they could be put back)
  ShortWrite,      // a write stopped before all bytes without an error
  TruncateFailed,  // the file could not be cut to the new length
  FlushFailed,     // the data, or a new file's name, could not be flushed to the device
  CloseFailed,     // closing the file reported an error
};

struct [[nodiscard]] SaveOutcome {
  SaveStatus status;  // Ok when the file holds exactly the parts, flushed
  int error;          // the error number behind a failure; 0 otherwise
  bool ok() const { return status == SaveStatus::Ok; }
};

// Writes `parts`, one after the other, over the file `path` (created with 0666 less the umask
// when the name is free, also where a symbolic link to nothing yet leads, and removed again when
// that save fails) and cuts it to their total length, holding SIGHUP, SIGINT, SIGQUIT and SIGTERM
// until it is done and ignoring SIGXFSZ meanwhile, so that a file-size limit fails the write.
// Where the file system cannot reserve room (EOPNOTSUPP, ENOSYS or EINVAL), the bytes beyond the
// old end are written first and the old ones replaced only once those fit. Where it can share
// extents, the old bytes are cloned first into an unnamed file of the same directory, and cloned
// back when the overwrite fails. A new file's directory is flushed with it. The reservation, the
// unnamed file, the clones, the flushes and the close go through `calls`, the system's own
// unless a test replaces them to reach a failure path.
SaveOutcome safeSave(std::string_view path, std::span<const std::string_view> parts,
                     const SaveCalls& calls = {});

}  // namespace quorlane
