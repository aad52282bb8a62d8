// What a program must leave on its terminal when it ends or stops, read back from the emulator
// and from the bytes it wrote: the main screen again, the cursor shown, the terminal's own
// colours, no mouse reports, no bracketed paste, auto-wrap on, the user's own metaSendsEscape,
// the keyboard's modes undone (keyboard_modes_given_back.h), and nothing of the program's left on
// the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/pty_session.h"

namespace quorlane::testing {

// xterm's metaSendsEscape as the output `out` leaves it, for a user whose own setting was
// `usersSetting`: CSI ? 1036 h and l set it, s saves it and r restores the saved one.
bool metaSendsEscapeAfter(const std::string& out, bool usersSetting);

// Whether the terminal is as the program found it; the failure lists each thing left wrong.
// `emptied`: nothing but the program's own last words is left on the screen (not while another
// program, a shell, writes there).
::testing::AssertionResult terminalGivenBack(PtySession& pty, bool emptied = true);

}  // namespace quorlane::testing
