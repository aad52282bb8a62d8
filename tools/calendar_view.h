// The month calendar's page: the month's name and year with the two paging marks, the weekday
// line, and six week rows with today's day marked. It pages by keys and by clicks (held, they
// repeat) on the marks, and never uses up an event: keys and clicks go on to the window and the
// application after it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/core/event.h"
#include "framework/core/rect.h"
#include "framework/core/view.h"
#include "system/cp866.h"
#include "tools/clock.h"

namespace quorlane {

// The months' names, January first, padded to 10 characters.
inline constexpr std::array<std::string_view, 12> MonthNames = {
    "Январь    "_cp866, "Февраль   "_cp866, "Март      "_cp866, "Апрель    "_cp866,
    "Май       "_cp866, "Июнь      "_cp866, "Июль      "_cp866, "Август    "_cp866,
    "Сентябрь  "_cp866, "Октябрь   "_cp866, "Ноябрь    "_cp866, "Декабрь   "_cp866,
};
// The weekday names from Sunday, above the week rows' cells.
inline constexpr std::string_view kWeekdayLine = "Вс По Вт Ср Чт Пн Сб"_cp866;

// The years a calendar pages through: those its header shows whole and its weekdays hold for.
inline constexpr int kFirstCalendarYear = 1;
inline constexpr int kLastCalendarYear = 9999;

class CalendarView : public View {
 public:
  static constexpr int kUpMarkColumn = 15;    // on the header line: pages forward
  static constexpr int kDownMarkColumn = 18;  // on the header line: pages back

  // A selectable view showing the current month of `clock`, with today marked.
  CalendarView(const Rect& bounds, const Clock& clock);

  void draw() override;
  // Pages on '+', '-', Down and Up, and on presses and auto-repeats over the marks; the event
  // is left unhandled.
  void handleEvent(Event& event) override;

  // The month after (before) the one shown; the year changes past December (January). Paging
  // stops at December 9999 (January 1).
  void nextMonth();
  void prevMonth();

  std::uint16_t shownYear = 0;   // the year of the month shown
  std::uint16_t shownMonth = 1;  // the month shown, 1 to 12
  std::uint16_t monthDays = 0;   // the days of the month shown, set at each draw
  // Today's date as read when the view was made; all 0 when the clock could not tell it.
  std::uint16_t todayYear = 0;   // its year
  std::uint16_t todayMonth = 0;  // its month, 1 to 12
  std::uint16_t todayDay = 0;    // its day of the month, from 1
};

}  // namespace quorlane
