// The accessories' types in object streams, under the numbers the program gives them.
//
//   10020 CalendarView      view record; shownYear, shownMonth (16 bits each)
//   10021 CalendarWindow    the window record
//   10040 CalculatorDisplay view record; entryState (8); numberText (a length byte and 15
//                           characters, zeros after the text); signChar, pendingOp (8 each);
//                           operand (a six-byte real)
//   10041 CalculatorDialog  the dialog's (window) record
//
// A loaded calendar reads today's date afresh from its clock; a loaded window or dialog finds
// its page, display and buttons among the views it read.
#pragma once

#include <cstdint>

#include "tools/clock.h"

namespace quorlane {

inline constexpr std::uint16_t kStreamCalendarView = 10020;
inline constexpr std::uint16_t kStreamCalendarWindow = 10021;
inline constexpr std::uint16_t kStreamCalculatorDisplay = 10040;
inline constexpr std::uint16_t kStreamCalculatorDialog = 10041;

// Registers the accessories' types with the stream registry of the program state in force;
// loaded calendars read today from `clock`, which must outlive that state.
void registerToolsStreamTypes(const Clock& clock);

}  // namespace quorlane
