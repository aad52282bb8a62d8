// What the save tests share: the save of a list of parts, and the reservers that stand for file
// systems which cannot reserve room, beside the real one.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/safe_save.h"

namespace quorlane::testing {

inline int unsupportedReserver(int, std::int64_t) {
  return EOPNOTSUPP;
}
inline int invalidReserver(int, std::int64_t) {
  return EINVAL;
}

struct ReserverCase {
  const char* label;
  SpaceReserver reserver;
};

inline const ReserverCase kReservers[] = {
    {"fallocate", reserveFileSpace},
    {"no reservation on this file system", unsupportedReserver},
    {"reservation refused as invalid", invalidReserver},
};

// `text` told as its runs of equal bytes ("32760 n, 32760 o"), so that a long text that differs
// from the one expected reads as what went wrong.
inline std::string runsOf(std::string_view text) {
  std::string runs;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = start;
    while (end < text.size() && text[end] == text[start]) ++end;
    if (!runs.empty()) runs += ", ";
    runs += std::to_string(end - start) + " " + text[start];
    start = end;
  }
  return runs;
}

inline SaveOutcome save(const std::string& path, std::vector<std::string_view> parts,
                        SpaceReserver reserver = reserveFileSpace) {
  SaveCalls calls;
  calls.reserve = reserver;
  return safeSave(path, parts, calls);
}
inline SaveOutcome save(const std::string& path, std::vector<std::string_view> parts,
                        const SaveCalls& calls) {
  return safeSave(path, parts, calls);
}

}  // namespace quorlane::testing
