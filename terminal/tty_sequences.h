// The bytes that switch a real terminal into the editor's screen and back: the alternate screen,
// no autowrap, Alt as an Esc prefix (the user's own setting of it saved first), keys reported by
// code where the terminal can (xterm's modifyOtherKeys at level 1, which tmux takes as the
// request for its extended keys, and the keyboard protocol of kitty and others, asked about first),
// mouse reports with drag motion in SGR form where the profile asks for them, bracketed paste, and
// the keypad mode that terminfo names; and, in reverse order, everything undone, the Alt setting
// restored as it was and the screen cleared before the alternate screen is left (a terminal without
// one, such as GNU screen by default, would keep the last frame under the shell's prompt).
#pragma once

#include <string>
#include <string_view>

#include "terminal/terminal_profile.h"

namespace quorlane {

struct TtySequences {
  std::string enter;  // sent after the raw modes are set
  std::string leave;  // sent before the normal modes come back
};

// The keyboard protocol's request for its keys (flags 1, the keys that would be ambiguous as
// escape codes, and 4, with the key of the base layout), pushed on the terminal's stack of the
// alternate screen, so that popping it on the way out gives back what the shell had.
inline constexpr std::string_view kKeyboardProtocolOn = "\x1b[>5u";

// Whether the terminal is asked to report keys by code (see above): not inside GNU screen, which
// keeps both requests from the terminal, nor on the Linux console, which has neither (an old one
// prints the request's parameters).
bool asksForKeysByCode(const TerminalProfile& profile);

// For the terminal whose terminfo entry is current (after setupterm) and its profile; the xterm
// forms where the entry names nothing. Until `keyboardProtocol` says that the terminal answered
// the protocol's query, taking the terminal asks it (`CSI ? u`); after, taking it turns the
// protocol on and giving it back turns it off.
TtySequences ttySequences(const TerminalProfile& profile, bool keyboardProtocol = false);

}  // namespace quorlane
