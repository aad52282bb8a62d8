// Gregorian calendar arithmetic for the month calendar: the weekday of a date, leap years and
// the length of a month, exact for the years 1 to 9999.
#pragma once

#include <array>
#include <cstdint>

namespace quorlane {

// The days of each month, January first, in a year that is not a leap year.
inline constexpr std::array<std::uint8_t, 12> DaysInMonth = {31, 28, 31, 30, 31, 30,
                                                             31, 31, 30, 31, 30, 31};

// The weekday of a date, 0 for Sunday to 6 for Saturday (month 1 to 12, year 1 to 9999).
std::int16_t dayOfWeek(std::int16_t day, std::int16_t month, std::int16_t year);
// True for a leap year: divisible by 4, and not by 100 unless by 400.
bool isLeapYear(int year);
// The days of `month` (1 to 12) in `year`.
int monthLength(int month, int year);

}  // namespace quorlane
