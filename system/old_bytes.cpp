/*
 * Keeps a file's former contents in memory from before an overwrite until it may have to be
 * undone; restore() needs an earlier read() that returned true, because it cuts the file to the
 * length of the bytes held, which is zero without one.
 */
#include "system/old_bytes.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "system/parts_writer.h"
#include "system/transfer_all.h"

namespace quorlane {
namespace {

// Far above any text the editor holds, and still a small read.
constexpr std::int64_t kMostKeptBytes = std::int64_t{1} << 20;

}  // namespace

bool OldBytes::read(int descriptor, std::int64_t length) {
  if (length > kMostKeptBytes) return false;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  const IoOutcome got = transferAll(bytes.size(), [&](std::size_t done) {
    return ::pread(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
  });
  // A file that ends before `length` bytes fails here too, and the members stay unchanged.
  if (!got.ok()) return false;
  bytes_ = std::move(bytes);
  kept_ = true;
  return true;
}

int OldBytes::restore(const SaveCalls& calls, int descriptor, std::int64_t changed) const {
  const std::string_view parts[] = {bytes_};
  const auto length = static_cast<std::int64_t>(bytes_.size());
  // With 100 old bytes, `changed` = 300 writes back 100, and `changed` = 40 just the first 40.
  if (const int error =
          errorNumberOf(writeParts(calls, descriptor, parts, 0, std::min(changed, length)));
      error != 0)
    return error;
  if (const int error = cutToLength(calls, descriptor, length); error != 0) return error;
  return calls.flush(descriptor);
}

}  // namespace quorlane
