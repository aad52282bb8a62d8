// What an xterm sends for mouse actions and a paste, once a program has switched on its modes
// (SGR mouse reports with button-event tracking, bracketed paste), for the end-to-end tests to
// type. Keys, in the modes the programs switch on (application cursor keys, Esc before Alt
// keys), are xtermKey's, from the encoder every test shares.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/rect.h"
#include "tests/support/xterm_keys.h"

namespace quorlane::testing {

// SGR mouse reports of the left button at a cell (zero-based): press, move while held, release.
std::string mousePress(Point at);
std::string mouseDrag(Point at);
std::string mouseRelease(Point at);
// An SGR report of one step of the wheel at a cell: up (away from the user) or down.
std::string mouseWheel(Point at, bool down);

// Text pasted with bracketed paste on: the text between the paste's start and end marks, its
// line ends sent as CR as xterm does.
std::string bracketedPaste(std::string_view text);

}  // namespace quorlane::testing
