// An open file descriptor owned by one object: it is closed when the object goes, and an explicit
// close() still reports how the close went. Reads and writes move every byte asked for unless
// the file ends or the system refuses, and say which.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "system/file_status.h"

namespace quorlane {

class FileHandle {
 public:
  FileHandle() = default;
  // Takes ownership of `descriptor` (-1 for none).
  explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool isOpen() const { return descriptor_ >= 0; }
  // The descriptor, still owned by this handle; -1 when none is open.
  int descriptor() const { return descriptor_; }

  // Reads from the current position until `into` is full: Short with the count when the file
  // ends first, an error status with the count read before the error otherwise.
  IoOutcome read(std::span<char> into);
  // Writes all of `bytes` at the current position: an error status with the count written
  // before the error, or Short when the system accepts no more without saying why.
  IoOutcome write(std::string_view bytes);
  // The file's size in bytes.
  SizeOutcome size() const;
  // Cuts or extends the file to `length` bytes; the position does not move.
  FileOutcome truncate(std::int64_t length);
  // Flushes the file's data and metadata to the device.
  FileOutcome sync();
  // Gives up the descriptor without closing it: the caller owns it now; -1 when none is open.
  int release() { return std::exchange(descriptor_, -1); }
  // Closes the descriptor and reports the outcome; the handle is empty afterwards, whatever it
  // was. Closing an empty handle is Ok.
  FileOutcome close();

 private:
  int descriptor_ = -1;  // the owned descriptor, or -1
};

}  // namespace quorlane
