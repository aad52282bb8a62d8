// The local date and time of day, as the calendar and the clock show them and as a directory
// listing stamps its entries: read from the system clock, or converted from a time the caller has.
#pragma once

#include <ctime>
#include <optional>

namespace quorlane {

struct LocalDate {
  int year;       // e.g. 2024
  int month;      // 1 to 12
  int day;        // 1 to 31
  int dayOfWeek;  // 0 Sunday to 6 Saturday
};

struct LocalTime {
  int hour;        // 0 to 23
  int minute;      // 0 to 59
  int second;      // 0 to 60 (a leap second shows as 60)
  int hundredths;  // 0 to 99
};

struct LocalDateTime {
  LocalDate date;  // the calendar day
  LocalTime time;  // the time of that day
};

// `seconds` since the epoch plus `hundredths`, in the local time zone; none when the time
// cannot be shown as a local date (a year beyond what the system converts).
std::optional<LocalDateTime> localDateTime(std::time_t seconds, int hundredths = 0);
// The system clock now, in the local time zone.
std::optional<LocalDateTime> currentDateTime();

}  // namespace quorlane
