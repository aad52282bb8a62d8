// The accessories of the built program's first menu: calculators and calendars opened with
// Alt-T and the item's letter, worked with keys and with mouse clicks on the calculator's
// buttons and the calendar's paging marks.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

// The calculator opens at this screen cell (its frame's corner); its display row and the
// display's columns; the buttons in rows of four, each caption one cell right of the button's
// corner, five columns and two rows apart.
constexpr Point kCalculator{5, 4};
constexpr int kDisplayRow = kCalculator.y + 2;
constexpr int kDisplayLeft = kCalculator.x + 3;
constexpr int kDisplayWidth = 18;
constexpr std::u32string_view kCaptions = U"C\u2190%\u04517894/56*123-0.=+";

// The calendar window's text starts at this screen cell: the header, the weekday line, and six
// week rows of seven cells three columns wide. The paging marks stand in the header.
constexpr Point kCalendar{2, 3};
constexpr int kUpMarkColumn = kCalendar.x + 15;
constexpr int kDownMarkColumn = kCalendar.x + 18;
// The day numbers in the calendar's text colour, and today's in its own.
constexpr int kCalendarTextAttr = 0x3E;
constexpr int kTodayAttr = 0x21;

constexpr const char32_t* kMonthNames[] = {U"Январь",   U"Февраль", U"Март",   U"Апрель",
                                           U"Май",      U"Июнь",    U"Июль",   U"Август",
                                           U"Сентябрь", U"Октябрь", U"Ноябрь", U"Декабрь"};

// The screen cell of a calculator button's caption; `caption` must be one of kCaptions.
Point buttonCell(char32_t caption) {
  const auto index = static_cast<int>(kCaptions.find(caption));
  return {kCalculator.x + 3 + (index % 4) * 5, kCalculator.y + 4 + (index / 4) * 2};
}

// What the calculator's display shows, without the blanks round it.
std::string display(QuorlaneSession& s) {
  const std::string text = textAtUtf8(s.screen(), kDisplayLeft, kDisplayRow, kDisplayWidth);
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

struct Month {
  int year;
  int month;  // 1 to 12
  int index() const { return year * 12 + month - 1; }
  Month next(int steps) const { return {(index() + steps) / 12, (index() + steps) % 12 + 1}; }
};

// Today as the program reads it: the local date.
std::chrono::year_month_day today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

Month thisMonth() {
  const auto date = today();
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month()))};
}

// The header line of a month: the name in ten columns, the year in four, the two marks, and
// the blank that fills the line.
std::u32string header(Month m) {
  std::u32string name = kMonthNames[m.month - 1];
  name.resize(10, U' ');
  std::u32string year;
  for (const char ch : std::to_string(m.year)) year += static_cast<char32_t>(ch);
  while (year.size() < 4) year.insert(year.begin(), U' ');
  return name + year + U" \u25B2  \u25BC ";
}

// The month the calendar's header shows; none when it shows none.
std::optional<Month> shownMonth(QuorlaneSession& s) {
  const std::u32string line = textAt(s.screen(), kCalendar.x, kCalendar.y, 20);
  for (int month = 1; month <= 12; ++month) {
    const std::u32string name = kMonthNames[month - 1];
    if (line.rfind(name, 0) != 0 || line.find_first_not_of(U' ', name.size()) != 10) continue;
    int year = 0;
    for (int x = 10; x < 14; ++x)
      if (line[x] != U' ') year = year * 10 + static_cast<int>(line[x] - U'0');
    return Month{year, month};
  }
  return std::nullopt;
}

// The calendar shows month m: its header, and its first day under its weekday (counted from
// Sunday, found here by the standard library's calendar).
bool showsMonth(QuorlaneSession& s, Month m) {
  const std::chrono::weekday first{std::chrono::year_month_day{
      std::chrono::year{m.year}, std::chrono::month{static_cast<unsigned>(m.month)},
      std::chrono::day{1}}};
  const int column = kCalendar.x + 3 * static_cast<int>(first.c_encoding());
  return textAt(s.screen(), kCalendar.x, kCalendar.y, 20) == header(m) &&
         textAt(s.screen(), column, kCalendar.y + 2, 2) == U" 1";
}

// The cells of the week rows drawn in today's colour, as "row:column" of each.
std::vector<Point> todayMarks(QuorlaneSession& s) {
  std::vector<Point> marks;
  for (int y = kCalendar.y + 2; y < kCalendar.y + 8; ++y)
    for (int x = kCalendar.x; x < kCalendar.x + 20; ++x)
      if (pcAttribute(s.screen().cell(x, y)) == kTodayAttr) marks.push_back({x, y});
  return marks;
}

class QuorlaneAccessoriesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.waitReady()) << dump(s.screen()); }

  // Chooses an item of the first menu by its letter and waits for its window's title.
  void open(const char* letter, const char* title) {
    s.press("Alt-t");
    ASSERT_TRUE(s.waitForText("Calculator")) << dump(s.screen());
    s.type(letter);
    ASSERT_TRUE(s.waitFor([&] { return s.shows(title) && !s.shows("Calculator"); }))
        << dump(s.screen());
  }

  void openCalculator() { open("c", " Калькулятор "); }
  void openCalendar() { open("l", " Календарик "); }

  // Presses the buttons of the captions one after the other with the mouse.
  void clickButtons(std::u32string_view captions) {
    for (const char32_t caption : captions) s.click(buttonCell(caption));
  }

  bool waitForDisplay(const std::string& shown) {
    return s.waitFor([&] { return display(s) == shown; });
  }

  QuorlaneSession s;
};

TEST_F(QuorlaneAccessoriesTest, TheCalculatorWorksByKeys) {
  openCalculator();
  EXPECT_TRUE(waitForDisplay("0")) << dump(s.screen());
  struct Step {
    const char* keys;   // typed, or a key name when it starts with '@'
    const char* shown;  // the display afterwards
  };
  // Enter is =, Esc deletes; neither closes the calculator.
  for (const Step& step :
       {Step{"12+30=", "42"}, Step{"/0=", "Error"}, Step{"5+", "Error"}, Step{"c", "0"},
        Step{"2/3", "3"}, Step{"@Enter", "0.6666666667"}, Step{"ё", "-0.6666666667"},
        Step{"75", "75"}, Step{"@Esc", "7"}, Step{"@Backspace", "0"}}) {
    if (step.keys[0] == '@') {
      s.press(step.keys + 1);
    } else {
      s.type(step.keys);
    }
    EXPECT_TRUE(waitForDisplay(step.shown)) << step.keys << dump(s.screen());
  }
  EXPECT_TRUE(s.shows(" Калькулятор "));
  s.press("Alt-F4");
  EXPECT_TRUE(s.waitForNoText(" Калькулятор ")) << dump(s.screen());
}

TEST_F(QuorlaneAccessoriesTest, TheCalculatorWorksByClicksOnItsButtons) {
  openCalculator();
  clickButtons(U"7*6=");
  EXPECT_TRUE(waitForDisplay("42")) << dump(s.screen());
  clickButtons(U"\u0451");
  EXPECT_TRUE(waitForDisplay("-42")) << dump(s.screen());
  clickButtons(U"+50%");
  EXPECT_TRUE(waitForDisplay("-63")) << dump(s.screen());
  clickButtons(U"\u2190");
  EXPECT_TRUE(waitForDisplay("0")) << dump(s.screen());
  clickButtons(U"9.5C");
  EXPECT_TRUE(waitForDisplay("0")) << dump(s.screen());
}

TEST_F(QuorlaneAccessoriesTest, AClickOnAnInactiveCalculatorPressesTheButtonAtOnce) {
  openCalculator();
  openCalendar();
  // The calendar is in front; the calculator's lower rows show below it.
  s.click(buttonCell(U'1'));
  EXPECT_TRUE(s.waitFor([&] {
    return display(s) == "1" && s.shows("\u2554\u2550[\u25A0] Калькулятор ");
  })) << dump(s.screen());
  // The keyboard goes to the display, not to a button.
  s.type("+2=");
  EXPECT_TRUE(waitForDisplay("3")) << dump(s.screen());
}

TEST_F(QuorlaneAccessoriesTest, TheCalendarPagesByKeysAndMarksToday) {
  openCalendar();
  const Month now = thisMonth();
  ASSERT_TRUE(s.waitFor([&] { return showsMonth(s, now); })) << dump(s.screen());
  // Today's number alone is in today's colour, the other days in the text colour.
  const unsigned day = static_cast<unsigned>(today().day());
  const std::vector<Point> marks = todayMarks(s);
  ASSERT_EQ(marks.size(), 2u) << dump(s.screen());
  const std::u32string number{day < 10 ? U' ' : static_cast<char32_t>(U'0' + day / 10),
                              static_cast<char32_t>(U'0' + day % 10)};
  EXPECT_EQ(textAt(s.screen(), marks[0].x, marks[0].y, 2), number);
  EXPECT_EQ(pcAttribute(s.screen().cell(kCalendar.x, kCalendar.y)), kCalendarTextAttr);

  struct Step {
    const char* key;
    int months;  // from this month
  };
  // + and Down page forward, - and Up back.
  for (const Step& step : {Step{"+", 1}, Step{"Down", 2}, Step{"-", 1}, Step{"Up", 0},
                           Step{"Up", -1}, Step{"-", -2}}) {
    s.press(step.key);
    EXPECT_TRUE(s.waitFor([&] { return showsMonth(s, now.next(step.months)); }))
        << step.key << dump(s.screen());
    EXPECT_EQ(todayMarks(s).empty(), step.months != 0) << step.key << dump(s.screen());
  }
}

TEST_F(QuorlaneAccessoriesTest, TheCalendarPagesByClicksOnItsMarks) {
  openCalendar();
  const Month now = thisMonth();
  ASSERT_TRUE(s.waitFor([&] { return showsMonth(s, now); })) << dump(s.screen());
  // The up mark pages forward, the down mark back.
  s.click({kUpMarkColumn, kCalendar.y});
  EXPECT_TRUE(s.waitFor([&] { return showsMonth(s, now.next(1)); })) << dump(s.screen());
  s.click({kDownMarkColumn, kCalendar.y});
  s.click({kDownMarkColumn, kCalendar.y});
  EXPECT_TRUE(s.waitFor([&] { return showsMonth(s, now.next(-1)); })) << dump(s.screen());
  // Held down, the up mark keeps paging, across the year's end too: by the framework's own
  // repeats, which come at their pace however loaded the machine is.
  s.send(mousePress({kUpMarkColumn, kCalendar.y}));
  EXPECT_TRUE(s.waitFor(
      [&] {
        const std::optional<Month> shown = shownMonth(s);
        return shown.has_value() && shown->index() >= now.index() + 13;
      },
      6000))
      << dump(s.screen());
  s.send(mouseRelease({kUpMarkColumn, kCalendar.y}));
  // Released, it stops. The quick help, which leaves the header in sight, shows once the
  // release has been taken; the month shown then stays, and one more click pages one on.
  s.press("F1");
  ASSERT_TRUE(s.waitForText(" Быстpая помощь: ")) << dump(s.screen());
  const std::optional<Month> held = shownMonth(s);
  ASSERT_TRUE(held.has_value()) << dump(s.screen());
  s.press("Esc");
  ASSERT_TRUE(s.waitForNoText(" Быстpая помощь: ")) << dump(s.screen());
  EXPECT_TRUE(showsMonth(s, *held)) << dump(s.screen());
  s.click({kUpMarkColumn, kCalendar.y});
  EXPECT_TRUE(s.waitFor([&] { return showsMonth(s, held->next(1)); })) << dump(s.screen());
}

}  // namespace
}  // namespace quorlane::testing
