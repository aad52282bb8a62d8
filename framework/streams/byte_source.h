// Where an object stream's bytes come from: a buffer in memory, or a file read through the file
// services. Each tells how many bytes are left, so that a reader checks a length against what is
// there before it allocates anything for it, and never reads past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "system/file_handle.h"

namespace quorlane {

class ByteSource {
 public:
  ByteSource() = default;
  virtual ~ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // The bytes not read yet.
  virtual std::uint64_t remaining() const = 0;
  // Fills `into` with the next bytes. False, having consumed nothing, when fewer are left; false
  // also when the device fails (then deviceFailed() says so).
  virtual bool read(std::span<char> into) = 0;
  // Passes over the next `count` bytes; false as read.
  bool skip(std::uint64_t count);
  // True once reading the device failed, as opposed to the bytes running out.
  virtual bool deviceFailed() const { return false; }
};

// The bytes of a buffer, which must outlive the source.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const char> bytes) : bytes_(bytes) {}

  std::uint64_t remaining() const override { return bytes_.size() - position_; }
  bool read(std::span<char> into) override;

 private:
  std::span<const char> bytes_;  // the whole buffer
  std::size_t position_ = 0;     // bytes read so far
};

// A file from its current position to the end it had when the source was made, read in blocks.
// The file must stay open while the source reads it.
class FileSource : public ByteSource {
 public:
  explicit FileSource(FileHandle& file);

  std::uint64_t remaining() const override { return left_; }
  bool read(std::span<char> into) override;
  bool deviceFailed() const override { return failed_; }

 private:
  static constexpr std::size_t kBlock = 4096;

  FileHandle& file_;
  char block_[kBlock];         // bytes read from the file and not yet handed out
  std::size_t blockUsed_ = 0;  // of them, those handed out
  std::size_t blockEnd_ = 0;   // of them, those read
  std::uint64_t left_ = 0;     // bytes of the file not yet handed out
  bool failed_ = false;        // the size query or a read failed
};

}  // namespace quorlane
