// Kept apart from the other sources because <term.h> defines a macro for every capability name.
#include "terminal/terminal_profile.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/glyph_encoder.h"

namespace quorlane {

namespace {

bool hasString(const char* name) {
  const char* value = ::tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// The capability `name` of the loaded entry; missing when the entry lacks it.
TerminfoString stringCapability(const char* name) {
  if (!hasString(name)) return {};
  return TerminfoString::parse(::tigetstr(name));
}

EditingCapabilities readEditing() {
  EditingCapabilities editing;
  editing.insertCharacters = stringCapability("ich");
  editing.insertCharacter = stringCapability("ich1");
  editing.deleteCharacters = stringCapability("dch");
  editing.deleteCharacter = stringCapability("dch1");
  editing.insertLines = stringCapability("il");
  editing.insertLine = stringCapability("il1");
  editing.deleteLines = stringCapability("dl");
  editing.deleteLine = stringCapability("dl1");
  editing.scrollRegion = stringCapability("csr");
  editing.scrollForward = stringCapability("ind");
  editing.scrollReverse = stringCapability("ri");
  editing.eraseCharacters = stringCapability("ech");
  editing.eraseLine = stringCapability("el");
  editing.backgroundErase = ::tigetflag("bce") > 0;
  return editing;
}

// Unloads whatever entry an earlier detection left, so that nothing reads a stale terminal and
// the old entry is freed.
void unloadEntry() {
  if (cur_term != nullptr) ::del_curterm(cur_term);
  ::set_curterm(nullptr);
}

// An environment variable's value; empty when it is unset.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

constexpr std::string_view kAscii = "ANSI_X3.4-1968";

// The character set of the locale the environment names. When that locale is not installed
// here (a name sent over ssh, or macOS's bare "UTF-8"), the set named in the name itself: the
// terminal still shows what the name says.
std::string localeCharset() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = ::nl_langinfo(CODESET);
    return std::string(codeset != nullptr && *codeset != '\0' ? codeset : kAscii);
  }
  std::string_view name = environment("LC_ALL");
  if (name.empty()) name = environment("LC_CTYPE");
  if (name.empty()) name = environment("LANG");
  name = name.substr(0, name.find('@'));  // language@modifier
  if (const std::size_t dot = name.find('.'); dot != std::string_view::npos)
    return std::string(name.substr(dot + 1));  // language_TERRITORY.charset
  return std::string(isUtf8Charset(name) ? name : kAscii);
}

// A setting that turns something on or off; none when it says neither, which leaves the choice to
// the terminal.
std::optional<bool> onOffSetting(std::string_view value) {
  if (value == "on" || value == "1" || value == "yes") return true;
  if (value == "off" || value == "0" || value == "no") return false;
  return std::nullopt;
}

// Terminal emulators that say who they are in the environment of the programs they run, and the
// colours each is known to show: more than their TERM often says (xterm's own TERM=xterm has 8).
struct KnownTerminal {
  const char* variable;  // set by the terminal
  ColorForm form;
};
constexpr KnownTerminal kKnownTerminals[] = {
    {"VTE_VERSION", ColorForm::Direct},      // GNOME Terminal, xfce4-terminal, tilix and the rest
    {"KONSOLE_VERSION", ColorForm::Direct},  // Konsole
    {"XTERM_VERSION", ColorForm::Indexed},   // xterm
    {"MLTERM", ColorForm::Indexed},          // mlterm
};

// The colours the environment says the terminal shows; none when it says nothing. COLORTERM
// asks for direct colour; GNU screen passes on the COLORTERM of the terminal it runs in, but not
// direct colours, so it does not count inside it. The terminals' own variables count outside
// tmux and GNU screen only: those draw by their own TERM, and the variables of the terminal their
// server was started in are left over in their environment.
std::optional<ColorForm> formByEnvironment(const TerminalProfile& profile, bool insideTmux) {
  if (profile.insideScreen) return std::nullopt;
  const std::string_view colorTerm = environment("COLORTERM");
  if (colorTerm == "truecolor" || colorTerm == "24bit") return ColorForm::Direct;
  if (insideTmux) return std::nullopt;
  for (const KnownTerminal& known : kKnownTerminals)
    if (!environment(known.variable).empty()) return known.form;
  return std::nullopt;
}

// QUORLANE_COLORS names the form outright ("ansi" for the user's own theme); else direct colour
// where terminfo says so, what the environment says, the 256-colour palette where terminfo has
// it, and the ANSI colours otherwise.
ColorForm colorFormFor(const TerminalProfile& profile, bool directByTerminfo,
                       std::optional<ColorForm> byEnvironment) {
  const std::string_view setting = environment("QUORLANE_COLORS");
  if (setting == "ansi") return ColorForm::Ansi;
  if (setting == "256") return ColorForm::Indexed;
  if (setting == "direct") return ColorForm::Direct;
  if (directByTerminfo) return ColorForm::Direct;
  if (byEnvironment) return *byEnvironment;
  return profile.colors >= 256 ? ColorForm::Indexed : ColorForm::Ansi;
}

// Loads the terminfo entry of TERM and reads the capabilities from it; true when the entry says
// the terminal takes direct colours. Leaves no entry loaded when TERM is unset or unknown.
bool readEntry(TerminalProfile& profile) {
  unloadEntry();
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return false;
  profile.term = term;
  int status = 0;
  // With a status out-parameter setupterm reports an unknown terminal instead of exiting.
  if (::setupterm(term, STDOUT_FILENO, &status) != OK || status != 1) {
    unloadEntry();
    return false;
  }
  profile.termKnown = true;
  const int colors = ::tigetnum("colors");
  profile.colors = colors > 0 ? colors : 0;
  profile.brightColors = profile.colors >= 16;
  profile.canAddressCursor = profile.term != "dumb" && hasString("cup");
  profile.lastCellScrolls = ::tigetflag("am") > 0 && ::tigetflag("xenl") <= 0;
  profile.editing = readEditing();
  if (profile.term.starts_with("linux")) profile.cursorShapeForm = CursorShapeForm::LinuxConsole;
  // The direct-colour entries (xterm-direct and the like) say so by the count or by a flag.
  return profile.colors >= 1 << 24 || ::tigetflag("RGB") > 0;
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
  profile.noColor = !environment("NO_COLOR").empty();
  profile.insideScreen = !environment("STY").empty();
  const bool insideTmux = !environment("TMUX").empty();
  profile.metaSendsEscape = !profile.insideScreen && !insideTmux;
  profile.reportMouse = onOffSetting(environment("QUORLANE_MOUSE")).value_or(!profile.insideScreen);
  const bool directByTerminfo = readEntry(profile);
  if (profile.insideScreen || insideTmux) profile.editing.backgroundErase = false;
  const std::optional<ColorForm> byEnvironment = formByEnvironment(profile, insideTmux);
  if (byEnvironment) {
    // A terminal known to show 256 colours or more shows the 16 bright ones too.
    profile.colors = std::max(profile.colors, 256);
    profile.brightColors = true;
  }
  profile.colorForm = colorFormFor(profile, directByTerminfo, byEnvironment);
  return profile;
}

}  // namespace quorlane
