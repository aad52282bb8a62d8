// The program registers every type of its own at start, under its numbers, beside the
// framework's; what it shows can then be stored and loaded again, a calendar reading today from
// the program's clock.
#include <gtest/gtest.h>

#include <typeindex>

#include "app/app_commands.h"
#include "editor/editor_view.h"
#include "editor/editor_window.h"
#include "editor/embedded_editor.h"
#include "editor/file_editor_view.h"
#include "editor/position_indicator.h"
#include "framework/dialogs/dialog.h"
#include "framework/streams/framework_stream_types.h"
#include "framework/streams/stream_registry.h"
#include "framework/windows/desktop.h"
#include "framework/windows/window.h"
#include "tests/framework/streams/stream_test_support.h"
#include "tests/scenario/scenario_harness.h"
#include "tools/calculator_dialog.h"
#include "tools/calculator_display.h"
#include "tools/calendar_view.h"
#include "tools/calendar_window.h"

namespace quorlane::testing {
namespace {

TEST(ProgramStreamTypes, EveryTypeOfTheProgramIsRegisteredUnderItsNumber) {
  // The registry below is not reached through this object; it is built first because starting the
  // program is what fills in the numbers.
  Scenario scenario;
  const struct {
    std::uint16_t number;
    // A type_index can be copied and compared with ==, which the type_info that typeid yields
    // cannot offer a table, as it is not copyable.
    std::type_index type;
  } cases[] = {
      {70, typeid(EditorView)},          {71, typeid(EmbeddedEditor)},
      {72, typeid(FileEditorView)},      {73, typeid(PositionIndicator)},
      {74, typeid(EditorWindow)},        {10020, typeid(CalendarView)},
      {10021, typeid(CalendarWindow)},   {10040, typeid(CalculatorDisplay)},
      {10041, typeid(CalculatorDialog)}, {kStreamWindow, typeid(Window)},
      {kStreamDialog, typeid(Dialog)},   {kStreamDesktop, typeid(Desktop)},
  };
  for (const auto& c : cases) {
    const StreamRegistry::Entry* entry = streamRegistry().byNumber(c.number);
    // A number without an entry ends the test here, since the next line dereferences the entry; a
    // wrong type only fails its own row and the loop goes on.
    ASSERT_NE(entry, nullptr) << c.number;
    EXPECT_EQ(entry->type, c.type) << c.number;
  }
}

TEST(ProgramStreamTypes, ACalendarOfTheProgramLoadsWithTheProgramsToday) {
  Scenario scenario;
  // Set before the command, so the calendar opens on June 2024.
  scenario.clock.setDate(2024, 6, 15);
  scenario.app.putEvent(Event::command(CmdCalendar));
  scenario.settle();
  // The cast gives null if the desktop's first view is of another type.
  auto* calendar = dynamic_cast<CalendarWindow*>(scenario.app.desktop->first());
  ASSERT_NE(calendar, nullptr);
  const std::string bytes = stored(calendar);
  // Moving the clock between storing and loading tells the two sources apart: year 2030 can come
  // only from the clock, while month 6 must come from the stored bytes, as the clock now says 2.
  scenario.clock.setDate(2030, 2, 3);
  std::unique_ptr<CalendarWindow> loaded = loadedAs<CalendarWindow>(bytes);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->view, nullptr);
  EXPECT_EQ(loaded->view->todayYear, 2030);
  EXPECT_EQ(loaded->view->shownMonth, 6);
}

}  // namespace
}  // namespace quorlane::testing
