// Each stretch ends at a slash and is shorter than PATH_MAX, so it can be opened in one call;
// the directories are opened with O_PATH, which needs no permission to read them, only to pass
// through them, as the system itself asks when it takes the whole name.
#include "system/long_path.h"

#include <cerrno>
#include <climits>

namespace quorlane {

LongPath::LongPath(std::string_view path) {
  std::size_t start = 0;  // where the part not reached yet begins
  while (path.size() - start >= PATH_MAX) {
    // The longest stretch that the system takes, up to and with a slash.
    const std::size_t slash = path.rfind('/', start + PATH_MAX - 2);
    if (slash == std::string_view::npos || slash < start) {
      error_ = ENAMETOOLONG;  // one name on the way is longer than any the system takes
      return;
    }
    const std::string stretch(path.substr(start, slash + 1 - start));
    int opened = -1;
    do {
      opened = ::openat(directory(), stretch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
      error_ = errno;
      return;
    }
    directory_ = FileHandle(opened);
    start = slash + 1;
  }
  rest_ = path.substr(start);
  if (rest_.empty() && directory_.isOpen()) rest_ = ".";
}

int openAnyLength(std::string_view path, int flags, mode_t mode) {
  int opened = -1;
  int error = 0;
  {
    const LongPath reached(path);
    error = reached.error();
    if (error == 0) {
      do {
        opened = ::openat(reached.directory(), reached.rest(), flags, mode);
      } while (opened < 0 && errno == EINTR);
      if (opened < 0) error = errno;
    }
  }
  // Set once the directories on the way are closed again, which cannot then change it.
  if (opened < 0) errno = error;
  return opened;
}

}  // namespace quorlane
