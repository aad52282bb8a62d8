// The bytes that switch a real terminal into the editor's screen and back: the alternate screen,
// no autowrap, Alt as an Esc prefix, mouse reports with drag motion in SGR form, bracketed paste,
// and the keypad mode that terminfo names; and, in reverse order, everything undone.
#pragma once

#include <string>

namespace quorlane {

struct TtySequences {
  std::string enter;  // sent after the raw modes are set
  std::string leave;  // sent before the normal modes come back
};

// For the terminal whose terminfo entry is current (after setupterm); the xterm forms where the
// entry names nothing.
TtySequences ttySequences();

}  // namespace quorlane
