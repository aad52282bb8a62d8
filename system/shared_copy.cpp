// Making and restoring the copy, each step's error told apart into "cannot share here", which
// leaves the save to its other way, and a real failure.
#include "system/shared_copy.h"

#include <cerrno>
#include <utility>

namespace quorlane {
namespace {

// The answers of a file system, or a kernel, that cannot make an unnamed file or share
// extents, or not for this file (another file system, a file that is not copied on write), and
// of a process that has no descriptor left for the copy: the save then goes without one.
bool isUnsupported(int error) {
  switch (error) {
    case EOPNOTSUPP:
    case ENOTTY:
    case ENOSYS:
    case EXDEV:
    case EINVAL:
    case EISDIR:  // kernels before unnamed files take the flag for a request to open the directory
    case EACCES:  // the directory cannot be written, though the file can
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBADF:
    case EMFILE:
    case ENFILE:
      return true;
    default:
      return false;
  }
}

SharedCopy::Outcome sorted(int error) {
  return {isUnsupported(error) ? SharedCopy::Made::Unsupported : SharedCopy::Made::Failed, error};
}

}  // namespace

SharedCopy::Outcome SharedCopy::make(const SaveCalls& calls, const FileDirectory& directory,
                                     int file) {
  int descriptor = -1;
  if (const int error = calls.openUnnamed(directory.descriptor(), &descriptor); error != 0)
    return sorted(error);
  FileHandle copy(descriptor);
  if (const int error = calls.clone(copy.descriptor(), file); error != 0) return sorted(error);
  copy_ = std::move(copy);
  return {Made::Kept, 0};
}

int SharedCopy::restore(const SaveCalls& calls, int file, std::int64_t length) const {
  // Cut first: sharing the copy's last, partial block is refused anywhere but at the end of
  // the file, and the failed overwrite may have left the file longer.
  if (const int error = cutToLength(calls, file, length); error != 0) return error;
  if (const int error = calls.clone(file, copy_.descriptor()); error != 0) return error;
  return calls.flush(file);
}

}  // namespace quorlane
