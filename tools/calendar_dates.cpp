#include "tools/calendar_dates.h"

namespace quorlane {

std::int16_t dayOfWeek(std::int16_t day, std::int16_t month, std::int16_t year) {
  // Zeller's congruence, with January and February counted as months 11 and 12 of the year
  // before, so that the leap day ends the counted year. Divisions truncate towards zero.
  if (month < 3) {
    month = static_cast<std::int16_t>(month + 10);
    year = static_cast<std::int16_t>(year - 1);
  } else {
    month = static_cast<std::int16_t>(month - 2);
  }
  const int century = year / 100;
  const int inCentury = year % 100;
  int weekday =
      ((26 * month - 2) / 10 + day + inCentury + inCentury / 4 + century / 4 - 2 * century) % 7;
  if (weekday < 0) weekday += 7;
  return static_cast<std::int16_t>(weekday);
}

bool isLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int monthLength(int month, int year) {
  const int days = DaysInMonth[static_cast<std::size_t>(month - 1)];
  return month == 2 && isLeapYear(year) ? days + 1 : days;
}

}  // namespace quorlane
