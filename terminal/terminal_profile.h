// What the running terminal can do, read once at start from TERM and its terminfo entry, the
// NO_COLOR convention and the locale's character set. The screen encoder draws by it, and the
// palette kind tells the framework which of its three palettes fits the display.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/terminal.h"

namespace quorlane {

// How the cursor's shape is set: DECSCUSR (xterm family, tmux, VTE), or the Linux console's own
// `CSI ? n c`, which does not know DECSCUSR.
enum class CursorShapeForm : std::uint8_t { Decscusr, LinuxConsole };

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
  std::string charset = "UTF-8";  // the locale's character set, as nl_langinfo names it

  // Colour with 8 or more colours, black-and-white when NO_COLOR asks for no colour, and
  // monochrome (bold, underline, reverse) on a terminal without colours.
  PaletteKind paletteKind() const;

  // The profile with the xterm defaults, for a terminal that terminfo does not know.
  static TerminalProfile xtermDefaults();
  // Reads TERM, NO_COLOR and the locale (setlocale(LC_CTYPE, "") first) and loads the terminfo
  // entry of TERM for the rest of the program (other parts read it through tigetstr). An unset or
  // unknown TERM gives the xterm defaults and leaves no entry loaded. Never exits.
  static TerminalProfile detect();
};

}  // namespace quorlane
