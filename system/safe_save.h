// Saving a text over its file in place, so that the file keeps its inode, links, owner and
// permissions, without ever leaving it cut short or half new: a text longer than the file-size
// limit is refused at once, the room for the new text is reserved before the first old byte
// changes, the old bytes are kept aside (sharing their extents on a copy-on-write file system,
// in memory elsewhere) until the new ones are all written, the whole new text lies in a copy
// beside the file while the file is overwritten, and the deadly signals wait until the save is
// done.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "system/save_calls.h"

namespace quorlane {

enum class SaveStatus : std::uint8_t {
  Ok,
  CannotOpen,      // the file could not be opened or created for writing
  NotRegular,      // the name is a directory, FIFO, device or socket; nothing was touched
  NoRoom,          // the disk, quota or file-size limit cannot hold the new text; the old bytes
                   // are unchanged
  WriteFailed,     // reserving or writing reported an error; the old bytes are unchanged
  ShortWrite,      // a write stopped before all bytes without an error; the old bytes are back
  TruncateFailed,  // the file could not be cut to the new length; the old bytes are back
  Damaged,         // the overwrite stopped and the old bytes could not be put back: the file
                   // may hold a mix; the old text is in `oldCopy` where one could be made
  FlushFailed,     // the data, or a new file's name, could not be flushed to the device
  CloseFailed,     // closing the file reported an error
};

struct [[nodiscard]] SaveOutcome {
  SaveStatus status;      // Ok when the file holds exactly the parts, flushed
  int error;              // the error number behind a failure; 0 otherwise
  std::string oldCopy{};  // for Damaged: the name of the copy of the old text; empty for none
  bool ok() const { return status == SaveStatus::Ok; }
};

// Writes `parts`, one after the other, over the file `path` (created with 0666 less the umask
// when the name is free, also where a symbolic link to nothing yet leads, and removed again when
// that save fails) and cuts it to their total length, holding SIGHUP, SIGINT, SIGQUIT and SIGTERM
// until it is done and ignoring SIGXFSZ meanwhile.
//
// In order: a text longer than RLIMIT_FSIZE is refused; on a file system that puts overwrites
// in new room the old bytes are cloned into an unnamed file of the file's directory, elsewhere
// (or where no clone can be made) read into memory; the room for a text that grows is reserved
// without lengthening the file (where the file system cannot reserve, the bytes beyond the old
// end are written first, once the copy below is made); the whole new text is written into a
// copy beside the file (FILE.saving), flushed and named, and the directory flushed; the file is
// overwritten from the start (where the old bytes were cloned, made to share the copy's extents
// instead), cut to the new length and flushed; the copy is removed and the directory flushed.
// An overwrite or a cut that fails has the old bytes put back and the file cut to its old
// length; where even that fails, the old text goes into a copy beside the file (FILE.old, or in
// the temporary directory) and the outcome says Damaged. Where the copy of the new text cannot
// be made (a directory the user may not write, no inode or room left for it), the save goes on
// without it. The steps go through `calls`, the system's own unless a test replaces them.
SaveOutcome safeSave(std::string_view path, std::span<const std::string_view> parts,
                     const SaveCalls& calls = {});

}  // namespace quorlane
