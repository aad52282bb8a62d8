#include "system/date_time.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace quorlane::testing {
namespace {

// Runs the test in a fixed time zone and gives the one it found back afterwards.
class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    if (zone != nullptr) saved_ = zone;
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  static void useZone(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(DateTimeTest, ConvertsToTheLocalCalendarAndClock) {
  const struct {
    const char* zone;
    std::time_t seconds;
    int hundredths;
    LocalDateTime expected;
  } cases[] = {
      {"UTC0", 946684800, 0, {{2000, 1, 1, 6}, {0, 0, 0, 0}}},
      {"UTC0", 1709208000, 99, {{2024, 2, 29, 4}, {12, 0, 0, 99}}},
      {"UTC0", 1735689599, 50, {{2024, 12, 31, 2}, {23, 59, 59, 50}}},
      {"UTC0", 0, 0, {{1970, 1, 1, 4}, {0, 0, 0, 0}}},
      // Three hours east of Greenwich: the same moment is already the next day there.
      {"MSK-3", 946681199, 0, {{2000, 1, 1, 6}, {1, 59, 59, 0}}},
      {"EST5", 946684800, 0, {{1999, 12, 31, 5}, {19, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    useZone(c.zone);
    const auto converted = localDateTime(c.seconds, c.hundredths);
    ASSERT_TRUE(converted.has_value()) << c.seconds;
    const LocalDate& date = converted->date;
    const LocalTime& time = converted->time;
    EXPECT_EQ(date.year, c.expected.date.year) << c.zone << " " << c.seconds;
    EXPECT_EQ(date.month, c.expected.date.month) << c.zone << " " << c.seconds;
    EXPECT_EQ(date.day, c.expected.date.day) << c.zone << " " << c.seconds;
    EXPECT_EQ(date.dayOfWeek, c.expected.date.dayOfWeek) << c.zone << " " << c.seconds;
    EXPECT_EQ(time.hour, c.expected.time.hour) << c.zone << " " << c.seconds;
    EXPECT_EQ(time.minute, c.expected.time.minute) << c.zone << " " << c.seconds;
    EXPECT_EQ(time.second, c.expected.time.second) << c.zone << " " << c.seconds;
    EXPECT_EQ(time.hundredths, c.expected.time.hundredths) << c.zone << " " << c.seconds;
  }
}

TEST_F(DateTimeTest, MomentBeyondTheCalendarIsNone) {
  useZone("UTC0");
  EXPECT_FALSE(localDateTime(std::numeric_limits<std::time_t>::max()).has_value());
}

TEST_F(DateTimeTest, CurrentTimeIsTheSystemClockInTheLocalZone) {
  useZone("MSK-3");
  // std::time reads a coarse clock that may lag the precise one by a tick across a second's
  // turn, so the readings around the call come from the same clock the call uses.
  const auto realSeconds = [] {
    timespec moment{};
    ::clock_gettime(CLOCK_REALTIME, &moment);
    return moment.tv_sec;
  };
  const std::time_t before = realSeconds();
  const auto now = currentDateTime();
  const std::time_t after = realSeconds();
  ASSERT_TRUE(now.has_value());
  EXPECT_GE(now->time.hundredths, 0);
  EXPECT_LE(now->time.hundredths, 99);
  // The clock may tick between the readings; the result is one of the two moments.
  const auto matches = [&](std::time_t moment) {
    const LocalDateTime expected = *localDateTime(moment);
    return now->date.year == expected.date.year && now->date.month == expected.date.month &&
           now->date.day == expected.date.day && now->date.dayOfWeek == expected.date.dayOfWeek &&
           now->time.hour == expected.time.hour && now->time.minute == expected.time.minute &&
           now->time.second == expected.time.second;
  };
  EXPECT_TRUE(matches(before) || matches(after));
}

}  // namespace
}  // namespace quorlane::testing
