// Where the accessories read the date and the time of day: the system clock in the program, a
// clock set by hand in tests, so that a calendar's today and a clock's redraws can be checked.
#pragma once

#include <optional>

#include "system/date_time.h"

namespace quorlane {

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time now; none when the system cannot tell it.
  virtual std::optional<LocalDateTime> now() const = 0;
};

// The system's clock in the local time zone; it lives as long as the program.
const Clock& systemClock();

}  // namespace quorlane
