// Conversions through localtime_r, which follows TZ and the system's zone files.
#include "system/date_time.h"

#include <cassert>

namespace quorlane {

// The clock reading is split into seconds and hundredths and takes the same conversion as a
// caller's time; a failed system call yields no value.
std::optional<LocalDateTime> localDateTime(std::time_t seconds, int hundredths) {
  assert(hundredths >= 0 && hundredths < 100);
  std::tm broken{};
  if (::localtime_r(&seconds, &broken) == nullptr) return std::nullopt;
  return LocalDateTime{
      {broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday, broken.tm_wday},
      {broken.tm_hour, broken.tm_min, broken.tm_sec, hundredths},
  };
}

std::optional<LocalDateTime> currentDateTime() {
  std::timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return std::nullopt;
  // The division truncates, so 999,999,999 ns gives 99 and never breaks the asserted range.
  return localDateTime(now.tv_sec, static_cast<int>(now.tv_nsec / 10'000'000));
}

}  // namespace quorlane
