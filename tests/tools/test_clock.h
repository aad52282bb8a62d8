// A clock for the accessories' tests: it tells whatever date and time the test set, or nothing
// when the test says the system cannot tell.
#pragma once

#include <optional>

#include "tools/clock.h"

namespace quorlane::testing {

class TestClock : public Clock {
 public:
  std::optional<LocalDateTime> now() const override {
    if (!known) return std::nullopt;
    return current;
  }
  void setTime(int hour, int minute, int second) { current.time = {hour, minute, second, 0}; }
  void setDate(int year, int month, int day) { current.date = {year, month, day, 0}; }

  LocalDateTime current{{2024, 6, 15, 6}, {9, 5, 3, 0}};  // what `now` tells
  bool known = true;                                      // false: `now` tells nothing
};

}  // namespace quorlane::testing
