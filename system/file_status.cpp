// How error numbers map onto the statuses callers tell apart.
#include "system/file_status.h"

#include <cerrno>

namespace quorlane {

FileStatus fileStatusFromErrno(int error) {
  switch (error) {
    case 0:
      return FileStatus::Ok;
    case ENOENT:
      return FileStatus::NotFound;
    case ENOTDIR:
      return FileStatus::NotDirectory;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return FileStatus::AccessDenied;
    case EEXIST:
      return FileStatus::Exists;
    // What opening a directory for writing, a FIFO without a reader, a socket or a device
    // without a driver answers: each is a name that is not a regular file.
    case EISDIR:
    case ENXIO:
    case ENODEV:
      return FileStatus::NotRegular;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileStatus::NoSpace;
    case ENAMETOOLONG:
      return FileStatus::InvalidName;
    default:
      return FileStatus::Failed;
  }
}

}  // namespace quorlane
