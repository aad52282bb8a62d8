// The descriptor calls behind FileHandle, each retried on EINTR and checked at once.
#include "system/file_handle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "system/transfer_all.h"

namespace quorlane {
namespace {

FileOutcome failure(int error) {
  return {fileStatusFromErrno(error), error};
}

}  // namespace

FileHandle::~FileHandle() {
  // Whoever needs to know how the close went calls close() first; here it can only be dropped.
  if (isOpen()) (void)close();
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (isOpen()) (void)close();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

IoOutcome FileHandle::read(std::span<char> into) {
  return transferAll(into.size(), [&](std::size_t done) {
    return ::read(descriptor_, into.data() + done, into.size() - done);
  });
}

IoOutcome FileHandle::write(std::string_view bytes) {
  return transferAll(bytes.size(), [&](std::size_t done) {
    return ::write(descriptor_, bytes.data() + done, bytes.size() - done);
  });
}

SizeOutcome FileHandle::size() const {
  struct stat info {};
  if (::fstat(descriptor_, &info) != 0) {
    const int error = errno;
    return {fileStatusFromErrno(error), 0, error};
  }
  return {FileStatus::Ok, static_cast<std::int64_t>(info.st_size), 0};
}

FileOutcome FileHandle::truncate(std::int64_t length) {
  while (::ftruncate(descriptor_, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) return failure(errno);
  }
  return {FileStatus::Ok, 0};
}

FileOutcome FileHandle::sync() {
  while (::fsync(descriptor_) != 0) {
    if (errno != EINTR) return failure(errno);
  }
  return {FileStatus::Ok, 0};
}

FileOutcome FileHandle::close() {
  if (!isOpen()) return {FileStatus::Ok, 0};
  const int descriptor = std::exchange(descriptor_, -1);
  // Linux releases the descriptor even when close reports EINTR, so it is never retried (a
  // retry could close a descriptor opened meanwhile); the interruption is no failure.
  if (::close(descriptor) != 0 && errno != EINTR) return failure(errno);
  return {FileStatus::Ok, 0};
}

}  // namespace quorlane
