// The month calendar's window: movable and closable, neither resizable nor zoomable, in the
// cyan window colours, keeping its place when the desktop changes size, with one calendar page
// filling its interior. It is not modal: several can be open at once.
#pragma once

#include <cstdint>

#include "framework/streams/stream_shell.h"
#include "framework/windows/window.h"
#include "tools/clock.h"

namespace quorlane {

class CalendarView;

class CalendarWindow : public Window {
 public:
  // The calendar at column 1, row 1 of the desktop, on the current month of `clock`.
  explicit CalendarWindow(const Clock& clock = systemClock());
  // A window without its page, for the stream loader to read its views into.
  CalendarWindow(const Rect& bounds, StreamShell);

  // A calendar whose page could not be made (the object heap was full) is not valid.
  bool valid(std::uint16_t command) override;

  CalendarView* view = nullptr;  // the page; null when it was not made
};

}  // namespace quorlane
