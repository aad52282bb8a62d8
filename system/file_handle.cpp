// The descriptor calls behind FileHandle, each retried on EINTR and checked at once.
#include "system/file_handle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = ::read(descriptor_, into.data() + done, into.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      return {fileStatusFromErrno(error), done, error};
    }
    if (got == 0) return {FileStatus::Short, done, 0};
    done += static_cast<std::size_t>(got);
  }
  return {FileStatus::Ok, done, 0};
}

IoOutcome FileHandle::write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      return {fileStatusFromErrno(error), done, error};
    }
    if (put == 0) return {FileStatus::Short, done, 0};
    done += static_cast<std::size_t>(put);
  }
  return {FileStatus::Ok, done, 0};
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
