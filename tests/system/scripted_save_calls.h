// Save calls that answer as a test scripts them, to reach each step's failure on any file
// system: the unnamed file, the clone that keeps the old bytes aside and the one that puts them
// back, the flushes of the file and of its directory, the close. Where a clone is let through, a
// plain copy of the bytes stands in for it on file systems that cannot share extents.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "system/save_calls.h"

namespace quorlane::testing {

// Makes `destination` hold the bytes of `source` from its start, as a clone does, by copying.
inline int copyBytes(int destination, int source) {
  std::string bytes(1 << 16, '\0');
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(source, bytes.data(), bytes.size(), offset);
    if (got < 0) return errno;
    if (got == 0) return 0;
    for (ssize_t put = 0; put < got;) {
      const ssize_t moved = ::pwrite(destination, bytes.data() + put,
                                     static_cast<std::size_t>(got - put), offset + put);
      if (moved < 0) return errno;
      put += moved;
    }
    offset += got;
  }
}

// What the scripted calls answer, and what they were asked; each test sets it anew.
struct SaveScript {
  int unnamedError = 0;                // what making the unnamed file answers; 0 makes it
  int asideError = 0;                  // what the clone that keeps the old bytes aside answers
  int backError = 0;                   // what the clone that puts them back answers
  int fileFlushError = 0;              // what flushing the file answers
  int directoryFlushError = 0;         // what flushing a directory answers
  int closeError = 0;                  // what closing the saved file answers, once it is closed
  int (*clone)(int, int) = copyBytes;  // what a clone let through does
  int clones = 0;                      // the clones asked for so far
  std::vector<struct stat> flushed;    // what was flushed, in order
};

inline SaveScript saveScript;

inline int scriptedOpenUnnamed(const char* directory, int* descriptor) {
  if (saveScript.unnamedError != 0) return saveScript.unnamedError;
  return openUnnamedFile(directory, descriptor);
}

inline int scriptedClone(int destination, int source) {
  const int error = saveScript.clones++ == 0 ? saveScript.asideError : saveScript.backError;
  return error != 0 ? error : saveScript.clone(destination, source);
}

inline int scriptedFlush(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return errno;
  saveScript.flushed.push_back(info);
  const int error =
      S_ISDIR(info.st_mode) ? saveScript.directoryFlushError : saveScript.fileFlushError;
  return error != 0 ? error : flushFile(descriptor);
}

inline int scriptedClose(int descriptor) {
  const int error = closeFile(descriptor);
  return saveScript.closeError != 0 ? saveScript.closeError : error;
}

// Says the room is there without reserving it, as a copy-on-write file system does for bytes
// that an overwrite will need anew.
inline int reservesNothing(int, std::int64_t) {
  return 0;
}

// The scripted calls, from a fresh script with `reserve` as the reservation.
inline SaveCalls scriptedCalls(SpaceReserver reserve = reserveFileSpace) {
  saveScript = SaveScript{};
  SaveCalls calls;
  calls.reserve = reserve;
  calls.openUnnamed = scriptedOpenUnnamed;
  calls.clone = scriptedClone;
  calls.flush = scriptedFlush;
  calls.close = scriptedClose;
  return calls;
}

}  // namespace quorlane::testing
