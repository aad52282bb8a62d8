// The system's own calls behind a save, each retried on EINTR and answering its error number.
#include "system/save_calls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "system/file_handle.h"
#include "system/long_path.h"

namespace quorlane {

int reserveFileSpace(int descriptor, std::int64_t length) {
  // Not posix_fallocate: where the file system cannot reserve, the C library emulates it by
  // reading and writing a byte of each block, which fails on a file open only for writing and
  // hides the "not supported" that the save answers by writing beyond the old end first.
  while (::fallocate(descriptor, 0, 0, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int openUnnamedFile(const char* directory, int* descriptor) {
  *descriptor = openAnyLength(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  return *descriptor < 0 ? errno : 0;
}

int cloneFile(int destination, int source) {
  while (::ioctl(destination, FICLONE, source) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int flushFile(int descriptor) {
  while (::fsync(descriptor) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int closeFile(int descriptor) {
  return FileHandle(descriptor).close().error;
}

}  // namespace quorlane
