/*
 * Provides one shared clock, built on first use, that reads the time afresh each call.
 */
#include "tools/clock.h"

namespace quorlane {

namespace {

class SystemClock final : public Clock {
 public:
  std::optional<LocalDateTime> now() const override { return currentDateTime(); }
};

}  // namespace

const Clock& systemClock() {
  static const SystemClock clock;
  return clock;
}

}  // namespace quorlane
