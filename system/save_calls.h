// The calls through which a save reaches what file systems do differently: reserving room,
// telling the file's size and cutting it, writing, making and naming an unnamed file, sharing
// extents between files, flushing, removing a name, closing. A save makes the system's own;
// tests pass others to reach each failure path on any file system, or to widen the gaps
// between the steps.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace quorlane {

// How a save reserves room for `length` bytes from the start of the open file `descriptor`
// without changing its length: 0, or the error number the fallocate system call reports.
using SpaceReserver = int (*)(int descriptor, std::int64_t length);

// Reserves with the fallocate system call itself, keeping the file's length (a file lengthened
// at once would hold the old text and zeros if the program were killed then), and so that a
// file system without it answers EOPNOTSUPP instead of having the C library emulate it.
int reserveFileSpace(int descriptor, std::int64_t length);

// The size of the open file `descriptor` into `*size` (fstat): 0, or an error number.
int fileSizeOf(int descriptor, std::int64_t* size);

// Cuts or extends the open file `descriptor` to `length` bytes (ftruncate): 0, or an error number.
int cutFile(int descriptor, std::int64_t length);

// Writes as pwrite does: the count written, or -1 with errno set.
ssize_t writeFileAt(int descriptor, const void* bytes, std::size_t count, off_t offset);

// Whether the file system holding the open file `descriptor` puts every overwritten block in
// new room (btrfs, bcachefs, ZFS, NILFS), known by its type: there a reservation secures
// nothing for an overwrite, and the old bytes are best kept aside by sharing their extents.
bool overwritesIntoNewRoom(int descriptor);

// Opens an unnamed regular file for reading and writing in the open directory `directory`,
// which vanishes when closed unless it is named (O_TMPFILE): 0 with the descriptor in
// `*descriptor`, or an error number.
int openUnnamedFile(int directory, int* descriptor);

// Gives the unnamed file `descriptor` the name `name` in the open directory `directory`, never
// over a name that is taken (EEXIST): 0, or an error number.
int nameUnnamedFile(int descriptor, int directory, const char* name);

// Gives the open file `descriptor` the permission bits `mode` (fchmod): 0, or an error number.
int setPermissions(int descriptor, mode_t mode);

// Removes the name `name` from the open directory `directory`: 0, or an error number.
int removeName(int directory, const char* name);

// Makes the file `destination` hold all the bytes of the file `source`, which must be open for
// reading, by sharing the extents that hold them (ioctl FICLONE): 0, or an error number;
// EOPNOTSUPP, EXDEV or EINVAL where the files cannot share extents.
int cloneFile(int destination, int source);

// Flushes the open file or directory `descriptor` to the device (fsync): 0, or an error number.
int flushFile(int descriptor);

// Closes `descriptor`, which is gone afterwards whatever the answer: 0, or an error number.
int closeFile(int descriptor);

struct SaveCalls;

// Cuts the open file `descriptor` to `length` through `calls`: 0, also where the file system
// refuses a cut to the length the file already has (vfat through FUSE answers EPERM), or the
// cut's error number.
int cutToLength(const SaveCalls& calls, int descriptor, std::int64_t length);

// The calls one save makes, each the system's own unless a test puts in another.
struct SaveCalls {
  SpaceReserver reserve = reserveFileSpace;                                // reserves room
  int (*size)(int descriptor, std::int64_t* size) = fileSizeOf;            // tells the file's size
  int (*cut)(int descriptor, std::int64_t length) = cutFile;               // sets the file's length
  ssize_t (*writeAt)(int, const void*, std::size_t, off_t) = writeFileAt;  // writes bytes
  bool (*newRoomForOverwrites)(int descriptor) = overwritesIntoNewRoom;    // the file system's way
  int (*openUnnamed)(int directory, int* descriptor) = openUnnamedFile;    // makes an unnamed file
  int (*nameUnnamed)(int descriptor, int directory, const char* name) = nameUnnamedFile;
  int (*permit)(int descriptor, mode_t mode) = setPermissions;  // sets a copy's permissions
  int (*remove)(int directory, const char* name) = removeName;  // takes a copy's name away
  int (*clone)(int destination, int source) = cloneFile;        // shares a file's extents
  int (*flush)(int descriptor) = flushFile;                     // flushes a file or directory
  int (*close)(int descriptor) = closeFile;                     // closes the saved file
};

}  // namespace quorlane
