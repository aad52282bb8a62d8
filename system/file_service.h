// Opening and creating files as the program's file operations need them: an existing file in the
// program-wide file-open mode, a new file that never replaces an old one, and an existing file
// opened for writing in place. Only regular files are ever opened; anything else is refused without
// blocking. Paths are byte strings in the system's encoding.
#pragma once

#include <cstdint>
#include <string_view>

#include "system/file_handle.h"
#include "system/file_open_mode.h"
#include "system/file_status.h"

namespace quorlane {

// The file-open mode of the program state in force; ReadWrite until it is set.
FileOpenMode fileOpenMode();
// Sets the file-open mode of the program state in force, for every later openFile.
void setFileOpenMode(FileOpenMode mode);

// The outcome of an open or a create, with the open file on success.
struct [[nodiscard]] OpenOutcome {
  FileStatus status;  // Ok when `file` is open
  int error;          // the error number behind a failure; 0 otherwise
  FileHandle file;    // the open regular file; empty on failure
  bool ok() const { return status == FileStatus::Ok; }
};

// Opens an existing regular file in the file-open mode. NotRegular for a directory, FIFO,
// device or socket, answered at once. The file stays non-blocking, which changes nothing for a
// file on a disk but makes one that the system makes up as it is read, and that would wait for
// more (/proc/kmsg), answer EAGAIN instead of holding the program.
OpenOutcome openFile(std::string_view path);
// Creates a new, empty file for reading and writing (mode 0666 less the umask). Exists when the
// name is taken, whatever it names: creation never replaces anything.
OpenOutcome createNewFile(std::string_view path);
// Opens an existing regular file for writing without cutting it, and for reading too where its
// permissions allow, so that its bytes can be kept aside; never creates one. NotFound when the
// name, or the file a symbolic link names, does not exist; NotRegular for a directory, FIFO,
// device or socket, answered at once.
OpenOutcome openExistingForWriting(std::string_view path);

}  // namespace quorlane
