// Kept apart from the other sources because <term.h> defines a macro for every capability name.
#include "terminal/terminal_profile.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

namespace quorlane {

namespace {

bool hasString(const char* name) {
  const char* value = ::tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// Unloads whatever entry an earlier detection left, so that nothing reads a stale terminal and
// the old entry is freed.
void unloadEntry() {
  if (cur_term != nullptr) ::del_curterm(cur_term);
  ::set_curterm(nullptr);
}

std::string localeCharset() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr && *codeset != '\0' ? codeset : "ANSI_X3.4-1968";
}

}  // namespace

PaletteKind TerminalProfile::paletteKind() const {
  if (colors < 8) return PaletteKind::Monochrome;
  return noColor ? PaletteKind::BlackWhite : PaletteKind::Color;
}

TerminalProfile TerminalProfile::xtermDefaults() {
  return TerminalProfile{};
}

TerminalProfile TerminalProfile::detect() {
  TerminalProfile profile = xtermDefaults();
  profile.charset = localeCharset();
  const char* noColor = std::getenv("NO_COLOR");
  profile.noColor = noColor != nullptr && *noColor != '\0';

  unloadEntry();
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return profile;
  profile.term = term;
  int status = 0;
  // With a status out-parameter setupterm reports an unknown terminal instead of exiting.
  if (::setupterm(term, STDOUT_FILENO, &status) != OK || status != 1) {
    unloadEntry();
    return profile;
  }
  profile.termKnown = true;
  const int colors = ::tigetnum("colors");
  profile.colors = colors > 0 ? colors : 0;
  profile.brightColors = profile.colors >= 16;
  profile.canAddressCursor = profile.term != "dumb" && hasString("cup");
  profile.lastCellScrolls = ::tigetflag("am") > 0 && ::tigetflag("xenl") <= 0;
  if (profile.term.starts_with("linux")) profile.cursorShapeForm = CursorShapeForm::LinuxConsole;
  return profile;
}

}  // namespace quorlane
