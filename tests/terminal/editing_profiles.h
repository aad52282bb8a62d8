// The insert, delete, scroll and save sequences of the terminals the encoder is tested for, as
// their terminfo entries give them (the profile tests check that the entries still say so).
#pragma once

#include "terminal/terminal_profile.h"

// ESC 7 and ESC 8 are written "\0337" and "\0338": a hex escape would take the digit in.

namespace quorlane::testing {

// xterm, tmux and GNU screen: every sequence in its counted form, and the single ones but ich1.
inline EditingCapabilities xtermEditing() {
  EditingCapabilities e;
  e.insertCharacters = TerminfoString::parse("\x1b[%p1%d@");
  e.deleteCharacters = TerminfoString::parse("\x1b[%p1%dP");
  e.deleteCharacter = TerminfoString::parse("\x1b[P");
  e.insertLines = TerminfoString::parse("\x1b[%p1%dL");
  e.insertLine = TerminfoString::parse("\x1b[L");
  e.deleteLines = TerminfoString::parse("\x1b[%p1%dM");
  e.deleteLine = TerminfoString::parse("\x1b[M");
  e.scrollRegion = TerminfoString::parse("\x1b[%i%p1%d;%p2%dr");
  e.scrollForward = TerminfoString::parse("\n");
  e.scrollReverse = TerminfoString::parse("\x1bM");
  e.saveCursor = TerminfoString::parse("\0337");
  e.restoreCursor = TerminfoString::parse("\0338");
  return e;
}

// The Linux console: the same with ich1.
inline EditingCapabilities linuxEditing() {
  EditingCapabilities e = xtermEditing();
  e.insertCharacter = TerminfoString::parse("\x1b[@");
  return e;
}

// The VT100: a scroll region and the cursor's save, no insert or delete.
inline EditingCapabilities vt100Editing() {
  EditingCapabilities e;
  e.scrollRegion = TerminfoString::parse("\x1b[%i%p1%d;%p2%dr");
  e.scrollForward = TerminfoString::parse("\n");
  e.scrollReverse = TerminfoString::parse("\x1bM$<5>");
  e.saveCursor = TerminfoString::parse("\0337");
  e.restoreCursor = TerminfoString::parse("\0338");
  return e;
}

// Only the single forms: each count sent as repeats.
inline EditingCapabilities singleEditing() {
  EditingCapabilities e;
  e.insertCharacter = TerminfoString::parse("\x1b[@");
  e.deleteCharacter = TerminfoString::parse("\x1b[P");
  e.insertLine = TerminfoString::parse("\x1b[L");
  e.deleteLine = TerminfoString::parse("\x1b[M");
  return e;
}

}  // namespace quorlane::testing
