// The old bytes of a file, read into memory before it is overwritten where no copy of them can
// be kept by sharing extents, so that an overwrite which stops part way can be undone by writing
// them back. A text file the editor saves over is small (it held at most 65520 bytes when it was
// read), so they are kept only up to a bound.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/save_calls.h"

namespace quorlane {

class OldBytes {
 public:
  // Reads the `length` bytes of the file `descriptor` from its start; whether they are kept
  // (nothing needs reading for an empty file).
  bool read(int descriptor, std::int64_t length);
  bool kept() const { return kept_; }
  std::string_view bytes() const { return bytes_; }

  // Writes back those of the first `changed` bytes of the file `descriptor` that it had, cuts it
  // to their length and flushes it: 0, or the error number of the step that failed.
  int restore(const SaveCalls& calls, int descriptor, std::int64_t changed) const;

 private:
  bool kept_ = false;
  std::string bytes_;
};

}  // namespace quorlane
