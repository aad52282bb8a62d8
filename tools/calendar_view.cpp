/*
 * Draws one month as a 20-column page and pages it by keyboard or mouse. The constructor reads the
 * clock once, setting both the month shown and the date to mark, so a page left open past midnight
 * keeps its old mark. Paging changes only the shown year and month; the event handler then calls
 * drawView(), and draw() works out the month's length and first weekday afresh. Code that calls
 * the paging methods directly must redraw too.
 */
#include "tools/calendar_view.h"

#include <algorithm>

#include "framework/core/draw_buffer.h"
#include "framework/core/format_string.h"
#include "terminal/key_codes.h"
#include "tools/calendar_dates.h"

namespace quorlane {

namespace {

// Seven cells of three columns, less the blank after the last: 6 * 3 + 2.
constexpr int kLineWidth = 20;
// The worst case needs six: with 31 days starting on Saturday, day 31 falls in cell 36, and the
// sixth row begins at cell 35.
constexpr int kWeekRows = 6;
constexpr int kCellWidth = 3;
constexpr int kYearColumn = 10;
constexpr std::uint8_t kUpMark = 30;    // ▲
constexpr std::uint8_t kDownMark = 31;  // ▼
// Colours of the window: the text, and today's day.
constexpr std::uint8_t kTextColor = 6;
constexpr std::uint8_t kTodayColor = 7;
// Shown when the system cannot tell the date: the month its clock counts from.
constexpr LocalDate kUnknownDate{1970, 1, 0, 4};

}  // namespace

CalendarView::CalendarView(const Rect& bounds, const Clock& clock) : View(bounds) {
  options |= OptionSelectable;
  eventMask = EvMouseDown | EvKeyDown | EvCommand | EvMouseAuto;
  const std::optional<LocalDateTime> now = clock.now();
  const LocalDate today = now ? now->date : kUnknownDate;
  // Without a date these stay 0, which no shown year or month equals, so no day is marked.
  if (now) {
    todayYear = static_cast<std::uint16_t>(today.year);
    todayMonth = static_cast<std::uint16_t>(today.month);
    todayDay = static_cast<std::uint16_t>(today.day);
  }
  // Only the shown year is clamped: a clock at 10000 opens the page in 9999, with no day marked.
  shownYear =
      static_cast<std::uint16_t>(std::clamp(today.year, kFirstCalendarYear, kLastCalendarYear));
  shownMonth = static_cast<std::uint16_t>(today.month);
  monthDays = static_cast<std::uint16_t>(monthLength(shownMonth, shownYear));
}

void CalendarView::draw() {
  const std::uint8_t text = mapColor(kTextColor);
  const std::uint8_t today = mapColor(kTodayColor);
  monthDays = static_cast<std::uint16_t>(monthLength(shownMonth, shownYear));
  DrawBuffer line(kLineWidth);

  line.moveChar(0, ' ', text, kLineWidth);
  line.moveStr(0, MonthNames[shownMonth - 1u], text);
  line.moveStr(kYearColumn, formatString("%4d", {std::int64_t{shownYear}}), text);
  line.putChar(kUpMarkColumn, kUpMark);
  line.putChar(kDownMarkColumn, kDownMark);
  writeLine(0, 0, kLineWidth, 1, line);

  line.moveChar(0, ' ', text, kLineWidth);
  line.moveStr(0, kWeekdayLine, text);
  writeLine(0, 1, kLineWidth, 1, line);

  // Cell n of the week rows, counted from the top left, holds day n + 1 - first.
  const int first =
      dayOfWeek(1, static_cast<std::int16_t>(shownMonth), static_cast<std::int16_t>(shownYear));
  const bool todaysMonth = shownYear == todayYear && shownMonth == todayMonth;
  for (int week = 0; week < kWeekRows; ++week) {
    line.moveChar(0, ' ', text, kLineWidth);
    for (int weekday = 0; weekday < 7; ++weekday) {
      const int day = week * 7 + weekday + 1 - first;
      // With the 1st on a Wednesday, first is 3: cells 0 to 2 give days -2 to 0 and stay blank,
      // and cell 3 gives day 1.
      if (day < 1 || day > monthDays) continue;
      const bool isToday = todaysMonth && day == todayDay;
      line.moveStr(weekday * kCellWidth, formatString("%2d", {std::int64_t{day}}),
                   isToday ? today : text);
    }
    writeLine(0, 2 + week, kLineWidth, 1, line);
  }
}

void CalendarView::handleEvent(Event& event) {
  View::handleEvent(event);
  // An unselected page ignores keys and clicks alike.
  if (!(state & StateSelected)) return;
  switch (event.what) {
    case EvMouseDown:
    case EvMouseAuto: {
      const Point where = makeLocal(event.mouse.where);
      if (where.y != 0) break;
      if (where.x == kUpMarkColumn) {
        nextMonth();
        drawView();
      } else if (where.x == kDownMarkColumn) {
        prevMonth();
        drawView();
      }
      break;
    }
    case EvKeyDown: {
      const std::uint8_t ch = event.keyDown.charCode();
      if (ch == '+' || event.keyDown.keyCode == kKeyDown)
        nextMonth();
      else if (ch == '-' || event.keyDown.keyCode == kKeyUp)
        prevMonth();
      drawView();
      break;
    }
    default:
      break;
  }
}

// December 2023 becomes January 2024; at the last month neither branch runs, so the page stays
// put.
void CalendarView::nextMonth() {
  if (shownMonth < 12) {
    ++shownMonth;
  } else if (shownYear < kLastCalendarYear) {
    shownMonth = 1;
    ++shownYear;
  }
}

void CalendarView::prevMonth() {
  if (shownMonth > 1) {
    --shownMonth;
  } else if (shownYear > kFirstCalendarYear) {
    shownMonth = 12;
    --shownYear;
  }
}

}  // namespace quorlane
