// The loop behind every whole read and write: a call that moves part of the bytes is repeated for
// the rest, EINTR is retried, and a call that moves nothing ends it as a short transfer.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

#include "system/file_status.h"

namespace quorlane {

// Moves `total` bytes by calling `step(done)`, which moves some of the bytes from `done` on and
// answers as read(2) and write(2) do; the outcome counts the bytes moved.
template <typename Step>
IoOutcome transferAll(std::size_t total, Step step) {
  std::size_t done = 0;
  while (done < total) {
    const ssize_t moved = step(done);
    if (moved < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      return {fileStatusFromErrno(error), done, error};
    }
    if (moved == 0) return {FileStatus::Short, done, 0};
    done += static_cast<std::size_t>(moved);
  }
  return {FileStatus::Ok, done, 0};
}

}  // namespace quorlane
