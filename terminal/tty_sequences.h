// The bytes that switch a real terminal into the editor's screen and back: the alternate screen,
// no autowrap, Alt as an Esc prefix (the user's own setting of it saved first), mouse reports
// with drag motion in SGR form where the profile asks for them, bracketed paste, and the keypad
// mode that terminfo names; and, in reverse order, everything undone, the Alt setting restored as
// it was and the screen cleared before the alternate screen is left (a terminal without one, such
// as GNU screen by default, would keep the last frame under the shell's prompt).
#pragma once

#include <string>

#include "terminal/terminal_profile.h"

namespace quorlane {

struct TtySequences {
  std::string enter;  // sent after the raw modes are set
  std::string leave;  // sent before the normal modes come back
};

// For the terminal whose terminfo entry is current (after setupterm) and its profile; the xterm
// forms where the entry names nothing.
TtySequences ttySequences(const TerminalProfile& profile);

}  // namespace quorlane
