/*
 * Builds the fixed-size calendar window around one page, and fails the validity check if that page
 * is missing.
 */
#include "tools/calendar_window.h"

#include "framework/core/commands.h"
#include "system/cp866.h"
#include "tools/calendar_view.h"

namespace quorlane {

CalendarWindow::CalendarWindow(const Clock& clock) : Window({1, 1, 23, 11}, "Календарик"_cp866, 0) {
  flags &= static_cast<std::uint8_t>(~(WindowGrow | WindowZoom));
  growMode = 0;
  colors = WindowColors::Cyan;
  // The 22 by 10 frame leaves 20 by 8 inside: header, weekday line and six weeks.
  Rect interior = getExtent();
  interior.grow(-1, -1);
  view = new CalendarView(interior, clock);
  insert(view);
}

bool CalendarWindow::valid(std::uint16_t command) {
  if (command == CmdValidityCheck && view == nullptr) return false;
  return Window::valid(command);
}

}  // namespace quorlane
