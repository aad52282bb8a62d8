// The accessories through a stream: the calculator's 25 bytes with its operand as a six-byte
// real, the calendar's two words with today read afresh when it is loaded, their windows drawn
// the same from the loaded copies, and the records they must refuse.
#include "tools/tools_streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/controls/button.h"
#include "framework/streams/framework_stream_types.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/streams/stream_test_support.h"
#include "tests/tools/test_clock.h"
#include "tools/calculator_dialog.h"
#include "tools/calculator_display.h"
#include "tools/calendar_view.h"
#include "tools/calendar_window.h"

namespace quorlane::testing {
namespace {

// The bytes the calculator stores behind its view record.
constexpr std::size_t kCalculatorTailSize = 25;

class ToolsStreamsTest : public FrameworkFixture {
 protected:
  // GoogleTest builds a new fixture, and so a new clock, for each test. The registration is
  // therefore repeated here, so that calendars are loaded with the clock of the running test.
  void SetUp() override {
    registerFrameworkStreamTypes();
    registerToolsStreamTypes(clock);
  }

  // Shows `window` on the desktop and returns the screen it makes.
  ScreenBuffer screenWith(View* window) {
    // The desktop takes the window over, so callers get rid of it through the desktop. The flush
    // has to come first because `shown` holds what the terminal last received. The result is a
    // copy and outlives the window.
    app.desktop->insert(window);
    app.flushScreen();
    return terminal.shown();
  }

  TestClock clock;
};

// A display that took the keys of `keys`.
std::unique_ptr<CalculatorDisplay> displayAfter(std::string_view keys) {
  // One row of 18 cells, at the place the display has inside the dialog.
  std::unique_ptr<CalculatorDisplay> display(new CalculatorDisplay(Rect(3, 2, 21, 3)));
  // The cast keeps a character code above 127 from turning negative where char is signed.
  for (char key : keys) display->calcKey(static_cast<std::uint8_t>(key));
  return display;
}

TEST_F(ToolsStreamsTest, TheCalculatorStoresItsTwentyFiveBytes) {
  // 10 * then 12.5 and the sign key: a product waits for its second operand, -12.5.
  std::unique_ptr<CalculatorDisplay> display = displayAfter("10*12.5_");
  ASSERT_EQ(display->numberText, "12.5");
  const std::string bytes = stored(display.get());
  EXPECT_EQ(bytes.substr(0, 2), le16(kStreamCalculatorDisplay));
  ASSERT_EQ(bytes.size(), kTypeNumberSize + kViewRecordSize + kCalculatorTailSize);
  // In order: the entry state, the text's length, 15 places for the text padded with zeros, the
  // sign, the waiting operation and the operand, so 1 + 1 + 15 + 1 + 1 + 6 = 25. The operand 10 is
  // 1.25 * 2^3: its exponent byte is 3 + 129 = 0x84, and the fraction 0.25 sets the 0x20 bit of
  // the last byte, whose top bit is the number's sign.
  EXPECT_EQ(
      bytes.substr(kTypeNumberSize + kViewRecordSize),
      byteString({CalcEntering, 4,   '1',  '2',  '.',  '5',  0,    0,   0, 0, 0, 0, 0, 0, 0, 0, 0,
                  '-',          '*', 0x84, 0x00, 0x00, 0x00, 0x00, 0x20}));

  std::unique_ptr<CalculatorDisplay> loaded = loadedAs<CalculatorDisplay>(bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->entryState, CalcEntering);
  EXPECT_EQ(loaded->numberText, "12.5");
  EXPECT_EQ(loaded->signChar, '-');
  EXPECT_EQ(loaded->pendingOp, '*');
  EXPECT_EQ(loaded->operand, 10.0);
  // It goes on where the original stood.
  loaded->calcKey('=');
  // 10 * -12.5 is -125; the minus sign is held in `signChar`, never in the text.
  EXPECT_EQ(loaded->numberText, "125");
  EXPECT_EQ(loaded->signChar, '-');
}

TEST_F(ToolsStreamsTest, AnOperandKeepsTheSixByteRealsPrecision) {
  std::unique_ptr<CalculatorDisplay> display = displayAfter("1/3+");
  ASSERT_EQ(display->numberText, "0.3333333333");
  std::unique_ptr<CalculatorDisplay> loaded = loadedAs<CalculatorDisplay>(stored(display.get()));
  ASSERT_NE(loaded, nullptr);
  // The six-byte real has 40 significant bits against the double's 53. Near 1/3 its steps are
  // 2^-41, about 4.5e-13, so the loaded operand differs but stays within 1e-12. That is too little
  // to change the ten decimals shown after adding 1.
  EXPECT_NE(loaded->operand, display->operand) << "a six-byte real is shorter than a double";
  EXPECT_NEAR(loaded->operand, display->operand, 1e-12);
  for (CalculatorDisplay* d : {display.get(), loaded.get()})
    for (char key : std::string_view("1=")) d->calcKey(static_cast<std::uint8_t>(key));
  EXPECT_EQ(loaded->numberText, display->numberText);
}

TEST_F(ToolsStreamsTest, ACalculatorRecordNoCalculatorHoldsIsRefused) {
  const std::string bytes = stored(displayAfter("42").get());
  const std::size_t tail = kTypeNumberSize + kViewRecordSize;
  // Overwrites bytes in place, counting from the start of the calculator's own 25, so the record
  // keeps its size. Offset 0 is the entry state, 1 the text's length, 2 the text, 17 the sign and
  // 18 the operation.
  const auto with = [&](std::size_t offset, std::string replacement) {
    std::string changed = bytes;
    changed.replace(tail + offset, replacement.size(), replacement);
    return changed;
  };
  const struct {
    const char* name;
    std::string bytes;
    StreamStatus status;
  } cases[] = {
      {"an entry state beyond the error state", with(0, byteString({3})), StreamStatus::BadValue},
      {"a text longer than its 15 places", with(1, byteString({16})), StreamStatus::BadLength},
      {"an empty text", with(1, byteString({0})), StreamStatus::BadValue},
      {"a letter in the number", with(2, "4x"), StreamStatus::BadValue},
      {"two points", with(1, byteString({3, '.', '.', '1'})), StreamStatus::BadValue},
      {"a sign that is none", with(17, "+"), StreamStatus::BadValue},
      {"an operation that is none", with(18, "x"), StreamStatus::BadValue},
  };
  for (const auto& c : cases) EXPECT_TRUE(refusedWith(c.bytes, c.status)) << c.name;
  // Only the length and the text change; the entry state is still that of a typed 42.
  EXPECT_NE(loadedAs<CalculatorDisplay>(with(1, byteString({5, 'E', 'r', 'r', 'o', 'r'}))), nullptr)
      << "the error text is the calculator's own";
}

TEST_F(ToolsStreamsTest, TheCalendarStoresTheMonthItShowsAndReadsTodayAfresh) {
  clock.setDate(2024, 6, 15);
  std::unique_ptr<CalendarView> view(new CalendarView(Rect(1, 1, 21, 9), clock));
  view->prevMonth();
  view->prevMonth();
  ASSERT_EQ(view->shownMonth, 4);
  const std::string bytes = stored(view.get());
  EXPECT_EQ(bytes.substr(0, 2), le16(kStreamCalendarView));
  // The comparison runs to the end of the record, so it also shows that today's date is not
  // stored.
  EXPECT_EQ(bytes.substr(kTypeNumberSize + kViewRecordSize), le16(2024) + le16(4));

  // The date moves between storing and loading, so the 2025 values below can only come from the
  // clock. `monthDays` is not in the record either: the 30 follows from April.
  clock.setDate(2025, 1, 2);
  std::unique_ptr<CalendarView> loaded = loadedAs<CalendarView>(bytes);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->shownYear, 2024);
  EXPECT_EQ(loaded->shownMonth, 4);
  EXPECT_EQ(loaded->monthDays, 30);
  EXPECT_EQ((std::vector<int>{loaded->todayYear, loaded->todayMonth, loaded->todayDay}),
            (std::vector<int>{2025, 1, 2}));
}

TEST_F(ToolsStreamsTest, ACalendarMonthNoCalendarShowsIsRefused) {
  std::unique_ptr<CalendarView> view(new CalendarView(Rect(1, 1, 21, 9), clock));
  const std::string bytes = stored(view.get());
  const std::string record = bytes.substr(0, kTypeNumberSize + kViewRecordSize);
  // The accepted range is years 1 to 9999 and months 1 to 12, tried at both ends and just outside.
  // 65535 has the bits of -1 in a signed 16-bit word.
  const struct {
    int year, month;
    StreamStatus status;
  } cases[] = {
      {2024, 0, StreamStatus::BadValue},   {2024, 13, StreamStatus::BadValue},
      {0, 5, StreamStatus::BadValue},      {10000, 5, StreamStatus::BadValue},
      {65535, 12, StreamStatus::BadValue}, {1, 1, StreamStatus::Ok},
      {9999, 12, StreamStatus::Ok},
  };
  for (const auto& c : cases) {
    const std::string changed = record + le16(c.year) + le16(c.month);
    if (c.status == StreamStatus::Ok) {
      EXPECT_NE(loadedAs<CalendarView>(changed), nullptr) << c.year << "-" << c.month;
    } else {
      EXPECT_TRUE(refusedWith(changed, c.status)) << c.year << "-" << c.month;
    }
  }
}

TEST_F(ToolsStreamsTest, ALoadedCalendarWindowDrawsTheSameScreen) {
  clock.setDate(2024, 6, 15);
  auto* original = new CalendarWindow(clock);
  // Paging to July makes the stored month differ from the clock's June, so a copy that merely
  // opened on today's month would draw another screen.
  original->view->nextMonth();
  const ScreenBuffer before = screenWith(original);
  const std::string bytes = stored(original);
  app.desktop->destroy(original);

  std::unique_ptr<CalendarWindow> loaded = loadedAs<CalendarWindow>(bytes);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->view, nullptr);
  EXPECT_EQ(loaded->view->owner, loaded.get());
  EXPECT_TRUE(loaded->valid(CmdValidityCheck));
  // `release` hands the window to the desktop, which must be its only owner from here on.
  EXPECT_TRUE(sameScreen(before, screenWith(loaded.release())));
}

TEST_F(ToolsStreamsTest, ALoadedCalculatorDrawsTheSameScreenAndTakesKeys) {
  auto* original = new CalculatorDialog();
  // Leaves a product waiting with 6 as its second operand, so the loaded copy needs both the
  // operand and the text to reach 42.
  for (char key : std::string_view("7*6"))
    original->display->calcKey(static_cast<std::uint8_t>(key));
  const ScreenBuffer before = screenWith(original);
  const std::string bytes = stored(original);
  app.desktop->destroy(original);

  std::unique_ptr<CalculatorDialog> loaded = loadedAs<CalculatorDialog>(bytes);
  ASSERT_NE(loaded, nullptr);
  CalculatorDialog* dialog = loaded.release();
  EXPECT_TRUE(sameScreen(before, screenWith(dialog)));
  ASSERT_NE(dialog->display, nullptr);
  EXPECT_EQ(dialog->buttonsMade, CalculatorDialog::kButtonCount);
  EXPECT_TRUE(dialog->valid(CmdValidityCheck));
  // The display must be the current view again, or the key typed next would not reach it.
  EXPECT_EQ(dialog->current, dialog->display);
  key('=');
  EXPECT_EQ(dialog->display->numberText, "42");
  const Point at = dialog->display->makeGlobal({0, 0});
  // The number is right-aligned in 18 cells with the last one blank, so 42 stands in cells 15 and
  // 16, and reading from 14 takes in a blank on either side.
  EXPECT_EQ(text(at.x + 14, at.y, 4), " 42 ");
}

TEST_F(ToolsStreamsTest, ACalculatorCutShortAnywhereIsRefused) {
  // This dialog is never inserted in the desktop, so the pointer here keeps it and frees it.
  std::unique_ptr<CalculatorDialog> dialog(new CalculatorDialog());
  EXPECT_TRUE(everyPrefixRefused(stored(dialog.get())));
}

}  // namespace
}  // namespace quorlane::testing
