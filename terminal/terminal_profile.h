// What the running terminal can do, read once at start from TERM and its terminfo entry, the
// NO_COLOR and COLORTERM conventions, the variables by which terminal emulators say who they are
// (XTERM_VERSION, VTE_VERSION, KONSOLE_VERSION, MLTERM), GNU screen's STY and tmux's TMUX, the
// program's own QUORLANE_COLORS and QUORLANE_MOUSE settings and the locale's character set. The
// screen encoder draws by it, the backend switches the terminal's modes by it, and the palette kind
// tells the framework which of its three palettes fits the display.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/terminal.h"
#include "terminal/terminfo_string.h"

namespace quorlane {

// How the cursor's shape is set: DECSCUSR (xterm family, tmux, VTE), or the Linux console's own
// `CSI ? n c`, which does not know DECSCUSR.
enum class CursorShapeForm : std::uint8_t { Decscusr, LinuxConsole };

// How the 16 PC colours are drawn: as the terminal's own 16 (ANSI) colours, which follow the
// user's theme; as the nearest entries of the 256-colour palette past its first 16; or as the VGA
// values themselves by direct (24-bit) colour. The last two show the look and contrast the PC had.
enum class ColorForm : std::uint8_t { Ansi, Indexed, Direct };

// The sequences beyond plain cell writes and cursor moves that let the screen encoder send less:
// each as the terminfo entry gives it, and missing when the entry lacks it (or has it in a form
// that TerminfoString does not expand), so that the encoder then writes the cells instead.
// Every erase (these and the screen's clear) leaves blanks: in the colours in force, without
// bold, dim, underline or reverse, where the terminal has background colour erase; in the
// default colours where it has not. GNU screen and tmux erase in the background colour alone,
// the foreground left at its default (which shows in the cursor over such a blank): inside them
// background colour erase is not counted on, whatever the entry says.
struct EditingCapabilities {
  TerminfoString insertCharacters;  // ich: n blanks at the cursor, the rest of its row pushed right
  TerminfoString insertCharacter;   // ich1: one such blank
  TerminfoString deleteCharacters;  // dch: n cells at the cursor gone, the rest pulled left
  TerminfoString deleteCharacter;   // dch1: one cell
  TerminfoString insertLines;       // il: n blank rows at the cursor's, the rows below pushed down
  TerminfoString insertLine;        // il1: one row
  TerminfoString deleteLines;       // dl: n rows from the cursor's gone, the rows below pulled up
  TerminfoString deleteLine;        // dl1: one row
  TerminfoString scrollRegion;      // csr: the rows (top, bottom, from 0) that scroll
  TerminfoString scrollForward;     // ind: on the region's bottom row, it scrolls up a row
  TerminfoString scrollReverse;     // ri: on the region's top row, it scrolls down a row
  TerminfoString eraseCharacters;   // ech: n cells from the cursor blanked, the cursor stays
  TerminfoString eraseLine;         // el: the cells from the cursor to its row's end blanked
  bool backgroundErase = false;     // bce: erased cells take the colours in force
};

struct TerminalProfile {
  std::string term = "xterm";    // TERM as found; "xterm" when unset
  bool termKnown = false;        // terminfo has an entry for `term` (else the xterm defaults hold)
  int colors = 8;                // colours the terminal shows; 0 for none
  bool noColor = false;          // NO_COLOR is set and not empty: draw without colours
  bool canAddressCursor = true;  // the cursor can be placed anywhere (TERM=dumb cannot)
  bool brightColors = false;     // 90-97 and 100-107 give the bright colours (16 or more)
  bool lastCellScrolls = false;  // writing the bottom-right cell scrolls (auto margins that
                                 // wrap at once, without the xterm-style deferred wrap)
  CursorShapeForm cursorShapeForm = CursorShapeForm::Decscusr;  // how to set the cursor shape
  ColorForm colorForm = ColorForm::Ansi;  // how the colour palette's PC colours are drawn
  bool insideScreen = false;              // running inside GNU screen (STY set)
  bool reportMouse = true;      // ask for mouse reports: not inside GNU screen, which then holds a
                                // lone Esc back until the next key, unless QUORLANE_MOUSE asks
  bool metaSendsEscape = true;  // Alt comes as an Esc prefix once asked for (CSI ? 1036 h); not
                                // inside GNU screen or tmux, which keep that request from the
                                // terminal
  std::string charset = "UTF-8";  // the locale's character set, as nl_langinfo names it
  EditingCapabilities editing;    // from the terminfo entry; none without one

  // Colour with 8 or more colours, black-and-white when NO_COLOR asks for no colour, and
  // monochrome (bold, underline, reverse) on a terminal without colours.
  PaletteKind paletteKind() const;

  // The profile with the xterm defaults, for a terminal that terminfo does not know.
  static TerminalProfile xtermDefaults();
  // Reads TERM, the environment settings and the locale (setlocale(LC_CTYPE, "") first) and loads
  // the terminfo entry of TERM for the rest of the program (other parts read it through tigetstr).
  // An unset or unknown TERM gives the xterm defaults and leaves no entry loaded. Never exits.
  static TerminalProfile detect();
};

}  // namespace quorlane
