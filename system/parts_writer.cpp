#include "system/parts_writer.h"

#include "system/transfer_all.h"

namespace quorlane {

std::int64_t totalLength(std::span<const std::string_view> parts) {
  std::int64_t length = 0;
  for (const std::string_view part : parts) length += static_cast<std::int64_t>(part.size());
  return length;
}

IoOutcome writeParts(const SaveCalls& calls, int descriptor,
                     std::span<const std::string_view> parts, std::int64_t from, std::int64_t to) {
  std::int64_t offset = 0;  // where the current part starts in the file
  std::size_t done = 0;
  for (const std::string_view part : parts) {
    const std::int64_t partEnd = offset + static_cast<std::int64_t>(part.size());
    const std::int64_t start = offset > from ? offset : from;
    const std::int64_t end = partEnd < to ? partEnd : to;
    if (start < end) {
      const char* bytes = part.data() + (start - offset);
      const auto count = static_cast<std::size_t>(end - start);
      const IoOutcome written = transferAll(count, [&](std::size_t moved) {
        return calls.writeAt(descriptor, bytes + moved, count - moved,
                             static_cast<off_t>(start + static_cast<std::int64_t>(moved)));
      });
      done += written.count;
      if (!written.ok()) return {written.status, done, written.error};
    }
    offset = partEnd;
  }
  return {FileStatus::Ok, done, 0};
}

}  // namespace quorlane
