// Save calls that answer as a test scripts them, to reach each step's failure on any file
// system: the unnamed file, the clone that keeps the old bytes aside, the one that gives the file
// the copy's extents and the one that puts the old bytes back, the writes and the size told, the
// flushes of the file and of its directory, the close; and the file system's way with overwrites.
// Where a clone is let through, a plain copy of the bytes stands in for it on file systems that
// cannot share extents.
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
  int unnamedError = 0;  // what making the unnamed file answers; 0 makes it
  int asideError = 0;    // what the clone that keeps the old bytes aside answers
  int backError = 0;     // what the clone that puts them back answers
  // What the clone that gives the file the extents of the copy of the new text answers: refused
  // unless a test lets it through, so that the overwrite is written byte by byte.
  int intoError = EOPNOTSUPP;
  int fileFlushError = 0;              // what flushing the file answers
  int directoryFlushError = 0;         // what flushing a directory answers
  int closeError = 0;                  // what closing the saved file answers, once it is closed
  int (*clone)(int, int) = copyBytes;  // what a clone let through does
  bool newRoomForOverwrites = true;    // whether the file system is taken for a copy-on-write one
  // Where writes into the file `stoppedFile` (any file for 0) stop: a write that would end past
  // this offset writes up to it, and the next fails with `writeError`; -1 for no stop.
  std::int64_t writeStop = -1;
  ino_t stoppedFile = 0;
  int writeError = ENOSPC;
  // What every later write into the stopped file answers once one has stopped, as on a full
  // copy-on-write file system, where even writing the old bytes back needs new room; 0 for none.
  int laterWriteError = 0;
  // Whether a write past the stop says it wrote every byte while it keeps only those before the
  // stop, as vfat through FUSE does on a full disk.
  bool dropsPastStop = false;
  bool hasStopped = false;  // whether a write into the stopped file has stopped
  // Whether the size told stays the one first told, as through FUSE when a call underneath has
  // lengthened the file.
  bool staleSize = false;
  int clones = 0;                    // the clones aside and back asked for so far
  int openedUnnamed = 0;             // the unnamed files made so far
  std::vector<struct stat> flushed;  // what was flushed, in order
  std::int64_t toldSize = -1;        // the size first told, for `staleSize`
};

inline SaveScript saveScript;

inline int scriptedOpenUnnamed(int directory, int* descriptor) {
  if (saveScript.unnamedError != 0) return saveScript.unnamedError;
  const int error = openUnnamedFile(directory, descriptor);
  if (error == 0) ++saveScript.openedUnnamed;
  return error;
}

inline bool scriptedNewRoom(int) {
  return saveScript.newRoomForOverwrites;
}

inline ssize_t scriptedWriteAt(int descriptor, const void* bytes, std::size_t count, off_t offset) {
  const std::int64_t stop = saveScript.writeStop;
  struct stat info {};
  const bool stopped = saveScript.stoppedFile == 0 ||
                       (::fstat(descriptor, &info) == 0 && info.st_ino == saveScript.stoppedFile);
  if (stopped && saveScript.hasStopped && saveScript.laterWriteError != 0) {
    errno = saveScript.laterWriteError;
    return -1;
  }
  if (stopped && stop >= 0 && offset + static_cast<std::int64_t>(count) > stop) {
    if (saveScript.dropsPastStop) {
      if (offset < stop)
        (void)writeFileAt(descriptor, bytes, static_cast<std::size_t>(stop - offset), offset);
      return static_cast<ssize_t>(count);
    }
    if (offset >= stop) {
      saveScript.hasStopped = true;
      errno = saveScript.writeError;
      return -1;
    }
    count = static_cast<std::size_t>(stop - offset);
  }
  return writeFileAt(descriptor, bytes, count, offset);
}

inline int scriptedSize(int descriptor, std::int64_t* size) {
  if (saveScript.staleSize && saveScript.toldSize >= 0) {
    *size = saveScript.toldSize;
    return 0;
  }
  const int error = fileSizeOf(descriptor, size);
  if (error == 0 && saveScript.toldSize < 0) saveScript.toldSize = *size;
  return error;
}

// Tells the clones apart by their files: the one aside goes into the unnamed file, the one back
// comes from it, the one into the file comes from the named copy of the new text.
inline int scriptedClone(int destination, int source) {
  struct stat into {};
  struct stat from {};
  if (::fstat(destination, &into) != 0 || ::fstat(source, &from) != 0) return errno;
  int error = saveScript.intoError;
  if (into.st_nlink == 0 || from.st_nlink == 0) {
    error = into.st_nlink == 0 ? saveScript.asideError : saveScript.backError;
    ++saveScript.clones;
  }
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

// Answers as a file system that cannot reserve room does.
inline int reservesNotAtAll(int, std::int64_t) {
  return EOPNOTSUPP;
}

// The scripted calls, from a fresh script with `reserve` as the reservation.
inline SaveCalls scriptedCalls(SpaceReserver reserve = reserveFileSpace) {
  saveScript = SaveScript{};
  SaveCalls calls;
  calls.reserve = reserve;
  calls.size = scriptedSize;
  calls.writeAt = scriptedWriteAt;
  calls.newRoomForOverwrites = scriptedNewRoom;
  calls.openUnnamed = scriptedOpenUnnamed;
  calls.clone = scriptedClone;
  calls.flush = scriptedFlush;
  calls.close = scriptedClose;
  return calls;
}

}  // namespace quorlane::testing
