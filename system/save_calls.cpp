// The system's own calls behind a save, each retried on EINTR and answering its error number.
#include "system/save_calls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "system/file_handle.h"

namespace quorlane {
namespace {

// File-system types that <linux/magic.h> does not name.
constexpr unsigned long kBcachefsMagic = 0xca451a4e;
constexpr unsigned long kZfsMagic = 0x2fc12fc1;

// Repeats `call` while a signal interrupts it: 0, or the error number it ends with.
template <typename Call>
int retried(Call call) {
  while (call() != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

int reserveFileSpace(int descriptor, std::int64_t length) {
  // Not posix_fallocate: where the file system cannot reserve, the C library emulates it by
  // reading and writing a byte of each block, which fails on a file open only for writing and
  // hides the "not supported" that the save answers by writing beyond the old end first.
  return retried(
      [&] { return ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)); });
}

int fileSizeOf(int descriptor, std::int64_t* size) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return errno;
  *size = static_cast<std::int64_t>(info.st_size);
  return 0;
}

int cutFile(int descriptor, std::int64_t length) {
  return retried([&] { return ::ftruncate(descriptor, static_cast<off_t>(length)); });
}

ssize_t writeFileAt(int descriptor, const void* bytes, std::size_t count, off_t offset) {
  return ::pwrite(descriptor, bytes, count, offset);
}

bool overwritesIntoNewRoom(int descriptor) {
  struct statfs info {};
  if (::fstatfs(descriptor, &info) != 0) return false;
  const auto type = static_cast<unsigned long>(info.f_type);
  return type == BTRFS_SUPER_MAGIC || type == kBcachefsMagic || type == kZfsMagic ||
         type == NILFS_SUPER_MAGIC;
}

int openUnnamedFile(int directory, int* descriptor) {
  do {
    *descriptor = ::openat(directory, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  } while (*descriptor < 0 && errno == EINTR);
  return *descriptor < 0 ? errno : 0;
}

int nameUnnamedFile(int descriptor, int directory, const char* name) {
  // The descriptor's entry under /proc names the unnamed file; linking through it needs no
  // privilege, unlike linking the descriptor itself (AT_EMPTY_PATH).
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  return retried(
      [&] { return ::linkat(AT_FDCWD, self.c_str(), directory, name, AT_SYMLINK_FOLLOW); });
}

int setPermissions(int descriptor, mode_t mode) {
  return retried([&] { return ::fchmod(descriptor, mode); });
}

int removeName(int directory, const char* name) {
  return retried([&] { return ::unlinkat(directory, name, 0); });
}

int cloneFile(int destination, int source) {
  return retried([&] { return ::ioctl(destination, FICLONE, source); });
}

int flushFile(int descriptor) {
  return retried([&] { return ::fsync(descriptor); });
}

int cutToLength(const SaveCalls& calls, int descriptor, std::int64_t length) {
  const int error = calls.cut(descriptor, length);
  std::int64_t now = 0;
  if (error != 0 && calls.size(descriptor, &now) == 0 && now == length) return 0;
  return error;
}

int closeFile(int descriptor) {
  return FileHandle(descriptor).close().error;
}

}  // namespace quorlane
