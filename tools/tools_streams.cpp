// The stored forms of the calendar and the calculator.
#include "tools/tools_streams.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <memory>
#include <string_view>

#include "framework/controls/button.h"
#include "framework/streams/stream_registry.h"
#include "framework/streams/view_record.h"
#include "tools/calculator_dialog.h"
#include "tools/calculator_display.h"
#include "tools/calendar_dates.h"
#include "tools/calendar_view.h"
#include "tools/calendar_window.h"

namespace quorlane {

// Makes the window without inserting a calendar page. The page comes in with the stored views, and
// loadCalendarWindow then points `view` at it.
CalendarWindow::CalendarWindow(const Rect& bounds, StreamShell) : Window(bounds, "", 0) {}

// As with the calendar's shell, no display or buttons are made here, so the ones read from the
// stream don't join a second set.
CalculatorDialog::CalculatorDialog(const Rect& bounds, StreamShell) : Dialog(bounds, "") {}

namespace {

// The first subview of `group` that is a T; null when none is.
template <class T>
T* firstOf(const Group& group) {
  // The cast also accepts types derived from T, and the first match in subview order wins.
  for (View* view : group.subviews())
    if (auto* typed = dynamic_cast<T*>(view)) return typed;
  return nullptr;
}

// A window of type W made as a shell with the stored bounds, its record and views read into it;
// null when the stream is refused or the heap has no room.
template <class W>
std::unique_ptr<W> loadShell(StreamReader& reader) {
  // The record is read ahead of the window because the constructor needs its bounds. The same
  // record then goes on to readWindowContents, so it is taken from the stream only once.
  const ViewRecord record = readViewRecord(reader);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<W> window(new W(record.bounds, StreamShell{}));
  // If the contents are refused part way, the unique_ptr destroys the half-read window on return.
  if (window == nullptr || !readWindowContents(reader, *window, record)) return nullptr;
  return window;
}

// The order and widths here must match the reads in loadCalendarView. monthDays is not written,
// since loading works it out again from the month and year.
void storeCalendarView(StreamWriter& writer, const CalendarView& view) {
  writeViewRecord(writer, view);
  writer.writeU16(view.shownYear);
  writer.writeU16(view.shownMonth);
}

std::unique_ptr<View> loadCalendarView(StreamReader& reader, const Clock& clock) {
  const ViewRecord record = readViewRecord(reader);
  const std::uint16_t year = reader.readU16();
  const std::uint16_t month = reader.readU16();
  // Only the months a calendar pages through can be drawn.
  if (month < 1 || month > 12 || year < kFirstCalendarYear || year > kLastCalendarYear)
    reader.fail(StreamStatus::BadValue);
  // This one test catches both a failed read above and a month or year just refused, before any
  // view is made.
  if (!reader.ok()) return nullptr;
  // Today is the clock's now, not the day the calendar was stored.
  std::unique_ptr<CalendarView> view(new CalendarView(record.bounds, clock));
  if (view == nullptr) return nullptr;
  applyViewRecord(*view, record);
  view->shownYear = year;
  view->shownMonth = month;
  view->monthDays = static_cast<std::uint16_t>(monthLength(month, year));
  return view;
}

std::unique_ptr<View> loadCalendarWindow(StreamReader& reader) {
  std::unique_ptr<CalendarWindow> window = loadShell<CalendarWindow>(reader);
  if (window != nullptr) window->view = firstOf<CalendarView>(*window);
  return window;
}

// Digits with at most one point, or the error word: what the calculator ever shows.
bool isNumberText(std::string_view text) {
  // The error word contains characters the digit test would refuse, so it is matched first.
  // Otherwise "12.5" passes, "1.2.3" fails on its second point, and "-5" fails because the sign is
  // kept apart in signChar.
  if (text == CalculatorDisplay::kErrorText) return true;
  return !text.empty() && std::count(text.begin(), text.end(), '.') <= 1 &&
         std::all_of(text.begin(), text.end(),
                     [](char ch) { return ch == '.' || (ch >= '0' && ch <= '9'); });
}

void storeCalculatorDisplay(StreamWriter& writer, const CalculatorDisplay& display) {
  writeViewRecord(writer, display);
  writer.writeU8(display.entryState);
  // Overlong text marks the stream as failed but does not stop the writing. The copy below is
  // therefore clamped to the room, so it can't run past the array.
  if (display.numberText.size() > CalculatorDisplay::kNumberRoom)
    writer.fail(StreamStatus::BadLength);
  // The whole room is written whatever the text's length, which keeps the field at a fixed size.
  // "12.5" goes out as length 4, its four characters, then eleven zeros.
  std::array<char, CalculatorDisplay::kNumberRoom> room{};
  std::copy_n(display.numberText.begin(),
              std::min(display.numberText.size(), CalculatorDisplay::kNumberRoom), room.begin());
  writer.writeU8(static_cast<std::uint8_t>(display.numberText.size()));
  writer.writeBytes({room.data(), room.size()});
  writer.writeU8(static_cast<std::uint8_t>(display.signChar));
  writer.writeU8(display.pendingOp);
  writer.writeReal48(display.operand);
}

std::unique_ptr<View> loadCalculatorDisplay(StreamReader& reader) {
  const ViewRecord record = readViewRecord(reader);
  const std::uint8_t entryState = reader.readU8();
  const std::uint8_t length = reader.readU8();
  std::array<char, CalculatorDisplay::kNumberRoom> room{};
  reader.readBytes(room);
  const auto signChar = static_cast<char>(reader.readU8());
  const std::uint8_t pendingOp = reader.readU8();
  const double operand = reader.readReal48();
  if (!reader.ok()) return nullptr;
  // This must come before the text is formed: a length byte of 16 would make the string_view reach
  // past the 15 characters read.
  if (length > room.size()) {
    reader.fail(StreamStatus::BadLength);
    return nullptr;
  }
  const std::string_view text(room.data(), length);
  // Every field is checked before a display exists, so a refused record never leaves one partly
  // filled.
  if (entryState > CalcError || !isNumberText(text) || (signChar != ' ' && signChar != '-') ||
      !CalculatorDisplay::isOperatorKey(pendingOp)) {
    reader.fail(StreamStatus::BadValue);
    return nullptr;
  }
  std::unique_ptr<CalculatorDisplay> display(new CalculatorDisplay(record.bounds));
  if (display == nullptr) return nullptr;
  applyViewRecord(*display, record);
  display->entryState = entryState;
  display->numberText.assign(text);
  display->signChar = signChar;
  display->pendingOp = pendingOp;
  display->operand = operand;
  return display;
}

std::unique_ptr<View> loadCalculatorDialog(StreamReader& reader) {
  std::unique_ptr<CalculatorDialog> dialog = loadShell<CalculatorDialog>(reader);
  if (dialog == nullptr) return nullptr;
  dialog->display = firstOf<CalculatorDisplay>(*dialog);
  // The shell made no buttons itself, so the count is taken from the views just read, including
  // types derived from Button.
  dialog->buttonsMade = static_cast<int>(
      std::count_if(dialog->subviews().begin(), dialog->subviews().end(),
                    [](View* view) { return dynamic_cast<Button*>(view) != nullptr; }));
  return dialog;
}

}  // namespace

// The && chain stops at the first type refused, leaving those after it unregistered. The
// calendar's loader is wrapped in a lambda because it needs the clock as well as the reader. Both
// windows store just the common window record, as their own pointers and button count are rebuilt
// on loading.
void registerToolsStreamTypes(const Clock& clock) {
  const bool registered =
      registerStreamType<CalendarView>(
          kStreamCalendarView, storeCalendarView,
          [&clock](StreamReader& reader) { return loadCalendarView(reader, clock); }) &&
      registerStreamType<CalendarWindow>(kStreamCalendarWindow, writeWindowRecord,
                                         loadCalendarWindow) &&
      registerStreamType<CalculatorDisplay>(kStreamCalculatorDisplay, storeCalculatorDisplay,
                                            loadCalculatorDisplay) &&
      registerStreamType<CalculatorDialog>(kStreamCalculatorDialog, writeWindowRecord,
                                           loadCalculatorDialog);
  // The registrations run outside the assert, so they still happen when NDEBUG removes it.
  assert(registered && "an accessory stream type number is taken");
  (void)registered;
}

}  // namespace quorlane
