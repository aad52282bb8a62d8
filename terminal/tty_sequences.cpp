// Built from terminfo where the entry has the capability. Kept in a file of its own because
// <term.h> defines a macro for every capability name.
#include "terminal/tty_sequences.h"

#include <curses.h>
#include <term.h>

namespace quorlane {

namespace {

// The capability's string; when the entry lacks it, `missing`; with no entry loaded (TERM unset or
// unknown), `xterm`, the form of the terminal family that stands in then.
std::string capability(const char* name, const char* missing, const char* xterm) {
  if (cur_term == nullptr) return xterm;
  const char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return missing;
  return value;
}

}  // namespace

bool asksForKeysByCode(const TerminalProfile& profile) {
  return !profile.insideScreen && !profile.term.starts_with("linux");
}

TtySequences ttySequences(const TerminalProfile& profile, bool keyboardProtocol) {
  TtySequences sequences;
  // The alternate screen first, so that nothing of the editor's is left on the user's screen;
  // the cursor is hidden until the first frame places it. The metaSendsEscape setting is saved
  // (CSI ? 1036 s) before it is set and restored (CSI ? 1036 r) on the way out, so that the user
  // keeps the one they had.
  sequences.enter = "\x1b[?1049h";
  sequences.enter += capability("smkx", "", "\x1b[?1h\x1b=");
  sequences.enter += "\x1b[?7l\x1b[?1036s\x1b[?1036h";
  const bool keysByCode = asksForKeysByCode(profile);
  if (keysByCode) {
    // Level 1: level 2 would also report the keys that have a control code, and xterm (379) then
    // sends nothing at all for Alt with a Cyrillic letter.
    sequences.enter += "\x1b[>4;1m";
    sequences.enter += keyboardProtocol ? kKeyboardProtocolOn : "\x1b[?u";
  }
  if (profile.reportMouse) sequences.enter += "\x1b[?1002h\x1b[?1006h";
  sequences.enter += "\x1b[?2004h\x1b[?25l";

  sequences.leave = "\x1b[?2004l";
  if (profile.reportMouse) sequences.leave += "\x1b[?1006l\x1b[?1002l";
  // The protocol's pop while the alternate screen, whose stack it was pushed on, is still shown;
  // modifyOtherKeys back to the terminal's own setting.
  if (keysByCode && keyboardProtocol) sequences.leave += "\x1b[<u";
  if (keysByCode) sequences.leave += "\x1b[>4m";
  sequences.leave += "\x1b[?1036r\x1b[?7h";
  sequences.leave += capability("rmkx", "", "\x1b[?1l\x1b>");
  // Plain colours, the terminal's own cursor shape, and a visible cursor; then an empty screen
  // with the cursor at its top, in case the terminal has no alternate screen to leave.
  sequences.leave += "\x1b[0m";
  sequences.leave += capability("Se", "", "\x1b[2 q");
  sequences.leave += capability("cnorm", "\x1b[?25h", "\x1b[?12l\x1b[?25h");
  // Leaving the alternate screen brings back the cursor saved on entering it, where the shell
  // had it, with the colours and the visibility it had then (the screen encoder never saves the
  // cursor, which would take that one slot on most terminals).
  sequences.leave += "\x1b[H\x1b[2J\x1b[?1049l";
  return sequences;
}

}  // namespace quorlane
