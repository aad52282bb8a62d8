// What an xterm sends for keys, mouse actions and a paste, once a program has switched on its
// modes (application cursor keys and keypad, SGR mouse reports with button-event tracking,
// bracketed paste and Esc before Alt keys), for the end-to-end tests to type.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/rect.h"

namespace quorlane::testing {

// The bytes of a key given by name: an optional run of "Shift-", "Ctrl-" and "Alt-" followed by
// F1 to F12, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Enter, Esc, Tab,
// Backspace, Space, or one ASCII letter, digit or sign ("Alt-x", "Ctrl-K", "Shift-F6",
// "Alt-F1"). Empty for a name xterm has no bytes for.
std::string xtermKey(std::string_view name);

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
