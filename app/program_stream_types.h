// Every type of the program that object streams can hold, registered at start: the program
// itself opens no stream, but what it shows can be stored and loaded again by the framework.
#pragma once

#include "tools/clock.h"

namespace quorlane {

// Registers, with the stream registry of the program state in force, the framework's types,
// the calendar's and the calculator's (loaded calendars read today from `clock`, which must
// outlive that state), and the editor's.
void registerProgramStreamTypes(const Clock& clock);

}  // namespace quorlane
