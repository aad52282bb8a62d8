// The insert, delete, scroll and erase sequences of the terminals the encoder is tested
// for, as their terminfo entries give them (the profile tests check that the entries still say
// so).
#pragma once

#include "terminal/terminal_profile.h"

namespace quorlane::testing {

// tmux and GNU screen: every sequence in its counted form, and the single ones but ich1; the
// rest of a row erased, but not characters, and without background colour erase.
inline EditingCapabilities screenEditing() {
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
  e.eraseLine = TerminfoString::parse("\x1b[K");
  return e;
}

// xterm: the same, with characters erased too and background colour erase.
inline EditingCapabilities xtermEditing() {
  EditingCapabilities e = screenEditing();
  e.eraseCharacters = TerminfoString::parse("\x1b[%p1%dX");
  e.backgroundErase = true;
  return e;
}

// The Linux console: xterm's with ich1.
inline EditingCapabilities linuxEditing() {
  EditingCapabilities e = xtermEditing();
  e.insertCharacter = TerminfoString::parse("\x1b[@");
  return e;
}

// The VT100: a scroll region and the erase of a row's rest, no insert or delete.
inline EditingCapabilities vt100Editing() {
  EditingCapabilities e;
  e.scrollRegion = TerminfoString::parse("\x1b[%i%p1%d;%p2%dr");
  e.scrollForward = TerminfoString::parse("\n");
  e.scrollReverse = TerminfoString::parse("\x1bM$<5>");
  e.eraseLine = TerminfoString::parse("\x1b[K$<3>");
  return e;
}

// The ANSI entry: its terminal wraps at once at the last column; xterm's inserts, deletes, index
// and erases, without a scroll region, the reverse index or background colour erase.
inline EditingCapabilities ansiEditing() {
  EditingCapabilities e = xtermEditing();
  e.scrollRegion = {};
  e.scrollReverse = {};
  e.backgroundErase = false;
  return e;
}

// Erases only, with background colour erase.
inline EditingCapabilities eraseEditing() {
  const EditingCapabilities xterm = xtermEditing();
  EditingCapabilities e;
  e.eraseCharacters = xterm.eraseCharacters;
  e.eraseLine = xterm.eraseLine;
  e.backgroundErase = true;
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
