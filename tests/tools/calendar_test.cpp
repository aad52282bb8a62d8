// The calendar: the weekday of dates over the years 1 to 9999 against the standard library's
// calendar, leap years, the pages of June and March 2024 with today's mark, paging by keys and
// by clicks and held presses on the marks across years, the window's frame, and that the
// calendar leaves every event to the views after it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"
#include "tests/tools/test_clock.h"
#include "tools/calendar_dates.h"
#include "tools/calendar_view.h"
#include "tools/calendar_window.h"

namespace quorlane::testing {
namespace {

// The weekday by the standard library's civil calendar (0 Sunday).
int civilWeekday(int day, int month, int year) {
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
}

// The days of a month by the standard library's civil calendar.
int civilLength(int month, int year) {
  const std::chrono::year_month_day_last last{
      std::chrono::year{year},
      std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

TEST(CalendarDates, WeekdaysOfKnownDates) {
  struct Case {
    int day, month, year;
    int weekday;
  };
  for (const Case& c :
       {Case{1, 1, 1, 1}, Case{28, 2, 4, 6}, Case{29, 2, 4, 0}, Case{15, 10, 1582, 5},
        Case{4, 7, 1776, 4}, Case{1, 1, 1900, 1}, Case{1, 3, 1900, 4}, Case{1, 1, 2000, 6},
        Case{29, 2, 2000, 2}, Case{1, 3, 2024, 5}, Case{1, 6, 2024, 6}, Case{1, 3, 2100, 1},
        Case{31, 12, 9999, 5}}) {
    EXPECT_EQ(dayOfWeek(static_cast<std::int16_t>(c.day), static_cast<std::int16_t>(c.month),
                        static_cast<std::int16_t>(c.year)),
              c.weekday)
        << c.day << "." << c.month << "." << c.year;
  }
}

TEST(CalendarDates, WeekdaysFromYear1To9999AgreeWithTheCivilCalendar) {
  int mismatches = 0;
  for (int year = 1; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day : {1, 2, 28, monthLength(month, year)}) {
        const int ours = dayOfWeek(static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
                                   static_cast<std::int16_t>(year));
        if (ours != civilWeekday(day, month, year) && ++mismatches <= 5)
          ADD_FAILURE() << day << "." << month << "." << year << " gives " << ours;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(CalendarDates, LeapYearsAndMonthLengths) {
  struct Case {
    int year;
    bool leap;
  };
  for (const Case& c :
       {Case{2000, true}, Case{1900, false}, Case{2100, false}, Case{2024, true}, Case{2023, false},
        Case{1600, true}, Case{4, true}, Case{1, false}, Case{9996, true}, Case{9999, false}}) {
    EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(monthLength(2, c.year), c.leap ? 29 : 28) << c.year;
  }
  for (int year : {2023, 2024})
    for (int month = 1; month <= 12; ++month)
      EXPECT_EQ(monthLength(month, year), civilLength(month, year)) << month << "." << year;
}

// Text, and today's day, in the cyan window's colours.
const ColourKey kColours{{'t', 0x3E}, {'d', 0x21}};
constexpr std::string_view kAllText = "tttttttttttttttttttt";

class CalendarTest : public FrameworkFixture {
 protected:
  CalendarTest() { clock.setDate(2024, 6, 15); }

  CalendarWindow* open() {
    auto* window = static_cast<CalendarWindow*>(
        app.insertWindow(std::unique_ptr<CalendarWindow>(new CalendarWindow(clock))));
    app.flushScreen();
    return window;
  }
  // The page's rows, from its top-left corner (the window stands at screen column 1, row 2).
  ::testing::AssertionResult page(const std::vector<GoldenRow>& rows) const {
    return screenShows(terminal.shown(), 2, 3, rows, kColours);
  }
  // The month and year the header shows.
  std::string header() const { return cp866ToUtf8(text(2, 3, 14)); }
  // Holds the left button down at (x, y) for `ms` milliseconds.
  void hold(int x, int y, std::uint64_t ms) {
    terminal.pushMouse(InputKind::MousePress, x, y, kButtonLeft);
    app.schedule(terminal.nowMs() + ms, TestApplication::mouse(InputKind::MouseRelease, x, y, 0));
    drain();
  }

  static constexpr Point kUpMark{2 + CalendarView::kUpMarkColumn, 3};
  static constexpr Point kDownMark{2 + CalendarView::kDownMarkColumn, 3};

  TestClock clock;
};

TEST_F(CalendarTest, JuneTwoThousandTwentyFourWithTodayMarked) {
  open();
  // June 1st is a Saturday, in the last cell of the first week; the 30 days reach the sixth.
  EXPECT_TRUE(page({
      {"Июнь      2024 ▲  ▼ ", kAllText},
      {"Вс По Вт Ср Чт Пн Сб", kAllText},
      {"                   1", kAllText},
      {" 2  3  4  5  6  7  8", kAllText},
      {" 9 10 11 12 13 14 15", "ttttttttttttttttttdd"},
      {"16 17 18 19 20 21 22", kAllText},
      {"23 24 25 26 27 28 29", kAllText},
      {"30                  ", kAllText},
  }));
}

TEST_F(CalendarTest, MarchTwoThousandTwentyFourStartsUnderTheSixthLabel) {
  clock.setDate(2024, 3, 1);
  open();
  EXPECT_TRUE(page({
      {"Март      2024 ▲  ▼ ", kAllText},
      {"Вс По Вт Ср Чт Пн Сб", kAllText},
      {"                1  2", "tttttttttttttttddttt"},
      {" 3  4  5  6  7  8  9", kAllText},
      {"10 11 12 13 14 15 16", kAllText},
      {"17 18 19 20 21 22 23", kAllText},
      {"24 25 26 27 28 29 30", kAllText},
      {"31                  ", kAllText},
  }));
}

TEST_F(CalendarTest, TheWindowHasACloseIconAndNeitherZoomNorResizeCorner) {
  open();
  const ColourKey frame{{'f', 0x3F}, {'i', 0x3A}, {'t', 0x3E}};
  EXPECT_TRUE(screenShows(terminal.shown(), 1, 2,
                          {{"╔═[■] Календарик ════╗", "fffiffffffffffffffffff"},
                           {"║Июнь      2024 ▲  ▼ ║", "fttttttttttttttttttttf"}},
                          frame));
  EXPECT_TRUE(screenShows(terminal.shown(), 1, 11,
                          {{"╚════════════════════╝", "ffffffffffffffffffffff"}}, frame));
}

TEST_F(CalendarTest, KeysPageAcrossTheYear) {
  clock.setDate(1999, 12, 10);
  open();
  struct Step {
    std::uint16_t key;
    const char* header;
  };
  for (const Step& s :
       {Step{'+', "Январь    2000"}, Step{'-', "Декабрь   1999"}, Step{kKeyDown, "Январь    2000"},
        Step{kKeyUp, "Декабрь   1999"}, Step{0x4E2B, "Январь    2000"},  // the keypad's + and -
        Step{0x4A2D, "Декабрь   1999"}, Step{'x', "Декабрь   1999"}}) {
    key(s.key);
    EXPECT_EQ(header(), s.header) << s.key;
  }
}

TEST_F(CalendarTest, TheUpMarkPagesForwardAndTheUpArrowBack) {
  open();
  click(kUpMark.x, kUpMark.y);
  EXPECT_EQ(header(), "Июль      2024");
  key(kKeyUp);
  key(kKeyUp);
  EXPECT_EQ(header(), "Май       2024");
  click(kDownMark.x, kDownMark.y);
  EXPECT_EQ(header(), "Апрель    2024");
  // Clicks beside the marks, and on the days, do nothing.
  click(kUpMark.x + 1, kUpMark.y);
  click(kUpMark.x, kUpMark.y + 4);
  EXPECT_EQ(header(), "Апрель    2024");
}

TEST_F(CalendarTest, AHeldPressKeepsPagingAcrossYears) {
  clock.setDate(2023, 10, 1);
  open();
  // The press pages once; then the held button repeats after the delay, at the interval.
  constexpr std::uint64_t held = 1000;
  constexpr int pages =
      1 + static_cast<int>((held - kAutoRepeatDelayMs + kAutoRepeatIntervalMs - 1) /
                           kAutoRepeatIntervalMs);
  static_assert(pages == 13);
  hold(kUpMark.x, kUpMark.y, held);
  EXPECT_EQ(header(), "Ноябрь    2024");
  hold(kDownMark.x, kDownMark.y, held);
  EXPECT_EQ(header(), "Октябрь   2023");
}

TEST_F(CalendarTest, TodayIsMarkedOnlyInItsOwnMonthOfItsOwnYear) {
  open();
  // The cells of the page in today's colour.
  const auto marked = [&] {
    int count = 0;
    for (int y = 3; y < 11; ++y)
      for (int x = 2; x < 22; ++x) count += cell(x, y).attr == 0x21 ? 1 : 0;
    return count;
  };
  EXPECT_EQ(marked(), 2);
  key('+');
  EXPECT_EQ(marked(), 0);
  key('-');
  EXPECT_TRUE(screenShows(terminal.shown(), 2, 7,
                          {{" 9 10 11 12 13 14 15", "ttttttttttttttttttdd"}}, kColours));
  for (int i = 0; i < 12; ++i) key('+');
  EXPECT_EQ(header(), "Июнь      2025");
  EXPECT_EQ(marked(), 0);
}

TEST_F(CalendarTest, PagingStopsAtTheFirstAndTheLastYear) {
  clock.setDate(1, 1, 1);
  open();
  EXPECT_EQ(header(), "Январь       1");
  key('-');
  EXPECT_EQ(header(), "Январь       1");
  key('+');
  EXPECT_EQ(header(), "Февраль      1");
  app.desktop->destroy(app.desktop->first());
  clock.setDate(9999, 12, 31);
  open();
  EXPECT_EQ(header(), "Декабрь   9999");
  click(kUpMark.x, kUpMark.y);
  EXPECT_EQ(header(), "Декабрь   9999");
  // December 9999 ends on its Friday, the sixth cell of the fifth week.
  EXPECT_TRUE(screenShows(terminal.shown(), 2, 9,
                          {{"26 27 28 29 30 31   ", "tttttttttttttttddttt"}}, kColours));
}

TEST_F(CalendarTest, WithoutADateItShowsTheClocksFirstMonthUnmarked) {
  clock.known = false;
  CalendarWindow* window = open();
  EXPECT_EQ(header(), "Январь    1970");
  EXPECT_EQ(window->view->todayDay, 0);
}

TEST_F(CalendarTest, EventsAreLeftToTheViewsAfterIt) {
  CalendarWindow* window = open();
  CalendarView* view = window->view;
  Event plus = Event::key('+');
  view->handleEvent(plus);
  EXPECT_EQ(plus.what, EvKeyDown);
  EXPECT_EQ(view->shownMonth, 7);
  Event press;
  press.what = EvMouseDown;
  press.mouse.where = kDownMark;
  press.mouse.buttons = kButtonLeft;
  view->handleEvent(press);
  EXPECT_EQ(press.what, EvMouseDown);
  EXPECT_EQ(view->shownMonth, 6);
}

}  // namespace
}  // namespace quorlane::testing
