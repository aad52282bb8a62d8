// A copy of a file's bytes kept aside while the file is overwritten in place, so that an
// overwrite which fails part way can be undone. The copy is an unnamed file in the file's own
// directory that shares the file's extents instead of holding the bytes again, so it takes no
// room for them. The save makes one only where the file system puts every overwrite in new room
// (the copy-on-write ones): where overwrites stay in place (xfs), a clone would make the old
// extents shared, so that overwriting them needed room.
#pragma once

#include <cstdint>

#include "system/file_directory.h"
#include "system/file_handle.h"
#include "system/save_calls.h"

namespace quorlane {

class SharedCopy {
 public:
  // What became of an attempt to make the copy.
  enum class Made : std::uint8_t {
    Kept,         // the copy is there, and restore() can put it back
    Unsupported,  // this file, or its file system, cannot share extents: there is no copy
    Failed,       // the file system can, but reported an error (`error` says which)
  };
  struct Outcome {
    Made made;
    int error;  // the error number behind Unsupported or Failed; 0 when kept
  };

  // Makes the copy of `file`, whose descriptor is open for reading, in the file's `directory`.
  Outcome make(const SaveCalls& calls, const FileDirectory& directory, int file);
  bool kept() const { return copy_.isOpen(); }
  // The unnamed file that holds the copy; -1 when there is none.
  int descriptor() const { return copy_.descriptor(); }

  // Puts the copy's bytes back over `file`, which held `length` bytes when the copy was made:
  // the file is cut to that length, made to share the copy's extents again, and flushed. 0, or
  // the error number of the step that failed.
  int restore(const SaveCalls& calls, int file, std::int64_t length) const;

 private:
  FileHandle copy_;  // the unnamed file sharing the extents; empty when there is no copy
};

}  // namespace quorlane
