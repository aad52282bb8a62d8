#include "system/parts_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "system/transfer_all.h"

namespace quorlane {
namespace {

// Calls `move(bytes, count, at)` for each stretch of the concatenated `parts` that lies from
// `from` up to `to`, with the place `at` where it lies in the file, and stops at the first that
// does not move all its bytes; the outcome counts the bytes moved.
template <typename Move>
IoOutcome eachStretch(std::span<const std::string_view> parts, std::int64_t from, std::int64_t to,
                      Move move) {
  std::int64_t offset = 0;  // where the current part starts in the file
  std::size_t done = 0;
  for (const std::string_view part : parts) {
    const std::int64_t partEnd = offset + static_cast<std::int64_t>(part.size());
    const std::int64_t start = offset > from ? offset : from;
    const std::int64_t end = partEnd < to ? partEnd : to;
    if (start < end) {
      const IoOutcome moved =
          move(part.data() + (start - offset), static_cast<std::size_t>(end - start), start);
      done += moved.count;
      if (!moved.ok()) return {moved.status, done, moved.error};
    }
    offset = partEnd;
  }
  return {FileStatus::Ok, done, 0};
}

}  // namespace

int errorNumberOf(const IoOutcome& outcome) {
  if (outcome.ok()) return 0;
  return outcome.error != 0 ? outcome.error : EIO;
}

std::int64_t totalLength(std::span<const std::string_view> parts) {
  std::int64_t length = 0;
  for (const std::string_view part : parts) length += static_cast<std::int64_t>(part.size());
  return length;
}

IoOutcome writeParts(const SaveCalls& calls, int descriptor,
                     std::span<const std::string_view> parts, std::int64_t from, std::int64_t to) {
  return eachStretch(parts, from, to, [&](const char* bytes, std::size_t count, std::int64_t at) {
    return transferAll(count, [&](std::size_t moved) {
      return calls.writeAt(descriptor, bytes + moved, count - moved,
                           static_cast<off_t>(at + static_cast<std::int64_t>(moved)));
    });
  });
}

int readBackParts(int descriptor, std::span<const std::string_view> parts, std::int64_t from,
                  std::int64_t to) {
  // The pages the write filled would answer the read themselves, whatever the file system
  // kept; once flushed they are clean, and dropping them sends the read to the file system.
  // Through FUSE, pages read before the file grew may even hold zeros where it now has bytes.
  (void)::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
  std::string held;
  const IoOutcome compared =
      eachStretch(parts, from, to, [&](const char* bytes, std::size_t count, std::int64_t at) {
        held.assign(count, '\0');
        const IoOutcome got = transferAll(count, [&](std::size_t moved) {
          return ::pread(descriptor, held.data() + moved, count - moved,
                         static_cast<off_t>(at + static_cast<std::int64_t>(moved)));
        });
        if (got.ok() && std::memcmp(held.data(), bytes, count) != 0)
          return IoOutcome{FileStatus::Failed, 0, EIO};
        return got;
      });
  return errorNumberOf(compared);
}

}  // namespace quorlane
