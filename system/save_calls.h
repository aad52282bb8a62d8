// The calls through which a save reaches what file systems do differently: reserving room,
// making an unnamed file, sharing extents between files, flushing, closing. A save makes the
// system's own; tests pass others to reach each failure path on any file system.
#pragma once

#include <cstdint>

namespace quorlane {

// How a save reserves room for `length` bytes from the start of the open file `descriptor`:
// 0, or the error number the fallocate system call reports. Tests pass their own to reach the
// failure paths on any file system.
using SpaceReserver = int (*)(int descriptor, std::int64_t length);

// Reserves with the fallocate system call itself, so that a file system without it answers
// EOPNOTSUPP instead of having the C library emulate it.
int reserveFileSpace(int descriptor, std::int64_t length);

// Opens an unnamed regular file for reading and writing in the directory `directory`, which
// vanishes when closed (O_TMPFILE): 0 with the descriptor in `*descriptor`, or an error number.
int openUnnamedFile(const char* directory, int* descriptor);

// Makes the file `destination` hold all the bytes of the file `source`, which must be open for
// reading, by sharing the extents that hold them (ioctl FICLONE): 0, or an error number;
// EOPNOTSUPP, EXDEV or EINVAL where the files cannot share extents.
int cloneFile(int destination, int source);

// Flushes the open file or directory `descriptor` to the device (fsync): 0, or an error number.
int flushFile(int descriptor);

// Closes `descriptor`, which is gone afterwards whatever the answer: 0, or an error number.
int closeFile(int descriptor);

// The calls one save makes, each the system's own unless a test puts in another.
struct SaveCalls {
  SpaceReserver reserve = reserveFileSpace;                 // reserves room in the file
  int (*openUnnamed)(const char*, int*) = openUnnamedFile;  // makes the unnamed file
  int (*clone)(int destination, int source) = cloneFile;    // shares a file's extents
  int (*flush)(int descriptor) = flushFile;                 // flushes a file or directory
  int (*close)(int descriptor) = closeFile;                 // closes the saved file
};

}  // namespace quorlane
