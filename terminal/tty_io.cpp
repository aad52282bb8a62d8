// Async-signal-safe writes and mode changes on a terminal descriptor.
#include "terminal/tty_io.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace quorlane {

// On false, part of the data may already have been written. A length of 0 succeeds without
// touching the descriptor.
bool writeAll(int fd, const char* data, std::size_t length, int waitMs) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written > 0) {
      data += written;
      length -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd room{fd, POLLOUT, 0};
      int ready = 0;
      do {
        // The full wait starts anew after a signal and for each full buffer, so waitMs does not
        // bound the whole call.
        ready = ::poll(&room, 1, waitMs);
      } while (ready < 0 && errno == EINTR);
      if (ready <= 0 || (room.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
      continue;
    }
    // A write that returns 0 also ends here, instead of looping without progress.
    return false;
  }
  return true;
}

bool setTerminalModes(int fd, const termios& modes) {
  int result = 0;
  do {
    result = ::tcsetattr(fd, TCSANOW, &modes);
  } while (result < 0 && errno == EINTR);
  return result == 0;
}

bool getTerminalModes(int fd, termios& modes) {
  int result = 0;
  do {
    result = ::tcgetattr(fd, &modes);
  } while (result < 0 && errno == EINTR);
  return result == 0;
}

bool readWindowSize(int fd, int& columns, int& rows) {
  winsize size{};
  int result = 0;
  do {
    result = ::ioctl(fd, TIOCGWINSZ, &size);
  } while (result < 0 && errno == EINTR);
  // One zero dimension is enough to refuse; columns and rows then keep the caller's values.
  if (result != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

termios rawModesFrom(const termios& normal) {
  termios raw = normal;
  ::cfmakeraw(&raw);
  // Block until one byte arrives, with no timer. Set explicitly because the copied normal modes
  // may hold other values.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace quorlane
