// The stream's sources: a buffer, and a file read in blocks up to the end it had at the start.
#include "framework/streams/byte_source.h"

#include <algorithm>
#include <cstring>

namespace quorlane {

bool ByteSource::skip(std::uint64_t count) {
  if (count > remaining()) return false;
  char scratch[512];
  while (count > 0) {
    const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof scratch));
    if (!read({scratch, step})) return false;
    count -= step;
  }
  return true;
}

bool MemorySource::read(std::span<char> into) {
  if (into.size() > remaining()) return false;
  std::copy_n(bytes_.data() + position_, into.size(), into.data());
  position_ += into.size();
  return true;
}

FileSource::FileSource(FileHandle& file) : file_(file) {
  const SizeOutcome size = file_.size();
  if (size.ok())
    left_ = static_cast<std::uint64_t>(size.size);
  else
    failed_ = true;
}

bool FileSource::read(std::span<char> into) {
  if (failed_ || into.size() > left_) return false;
  std::size_t done = 0;
  while (done < into.size()) {
    if (blockUsed_ == blockEnd_) {
      // With the block used up, `left_` is what the file holds beyond it: never ask for more.
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, left_));
      if (!file_.read({block_, want}).ok()) {
        // The file shrank or the device failed under the reader: nothing more is trusted.
        failed_ = true;
        return false;
      }
      blockUsed_ = 0;
      blockEnd_ = want;
    }
    const std::size_t step = std::min(blockEnd_ - blockUsed_, into.size() - done);
    std::memcpy(into.data() + done, block_ + blockUsed_, step);
    blockUsed_ += step;
    done += step;
    left_ -= step;
  }
  return true;
}

}  // namespace quorlane
