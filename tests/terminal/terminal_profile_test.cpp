#include "terminal/terminal_profile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "editing_profiles.h"
#include "tests/system/scratch_directory.h"

// Last: <term.h> defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace quorlane::testing {
namespace {

// Sets the variables detection reads and puts the old values back afterwards.
class TerminalProfileDetect : public ::testing::Test {
 protected:
  TerminalProfileDetect() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    // Not the terminal the tests happen to run in.
    for (const char* name : kTerminalVariables) set(name, nullptr);
  }
  ~TerminalProfileDetect() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    std::setlocale(LC_CTYPE, "C");
    // The other tests find no entry loaded, as at the program's start.
    if (TERMINAL* entry = cur_term) {
      set_curterm(nullptr);
      del_curterm(entry);
    }
  }
  static void set(const char* name, const char* value) {
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }

  // Compiles the terminfo entry `source` into a directory of the test's own, removed when the
  // test ends, and points TERMINFO at it; false when tic fails.
  bool compileEntry(const std::string& source) {
    entries_.emplace();
    const std::string file = *entries_ / "entry.src";
    writeFile(file, source);
    if (std::system(("tic -x -o " + entries_->path() + " " + file).c_str()) != 0) return false;
    set("TERMINFO", entries_->path().c_str());
    return true;
  }

  static constexpr const char* kTerminalVariables[] = {
      "COLORTERM",       "STY",    "TMUX",           "XTERM_VERSION", "VTE_VERSION",
      "KONSOLE_VERSION", "MLTERM", "QUORLANE_COLORS"};
  static constexpr const char* kNames[] = {
      "TERM",      "NO_COLOR",      "LC_ALL",      "LC_CTYPE",        "LANG",
      "COLORTERM", "STY",           "TERMINFO",    "QUORLANE_COLORS", "QUORLANE_MOUSE",
      "TMUX",      "XTERM_VERSION", "VTE_VERSION", "KONSOLE_VERSION", "MLTERM"};
  std::vector<std::optional<std::string>> saved_;
  std::optional<ScratchDirectory> entries_;  // the entries compileEntry made
};

struct DetectCase {
  const char* term;     // nullptr: unset
  const char* noColor;  // nullptr: unset
  bool termKnown;
  int colors;
  PaletteKind palette;
  bool canAddressCursor;
  bool brightColors;
  bool lastCellScrolls;
  CursorShapeForm cursorShapeForm;
};

TEST_F(TerminalProfileDetect, CapabilitiesComeFromTerminfoAndTheEnvironment) {
  using enum PaletteKind;
  constexpr auto kDecscusr = CursorShapeForm::Decscusr;
  const DetectCase cases[] = {
      {nullptr, nullptr, false, 8, Color, true, false, false, kDecscusr},
      {"", nullptr, false, 8, Color, true, false, false, kDecscusr},
      {"no-such-terminal-here", nullptr, false, 8, Color, true, false, false, kDecscusr},
      {"xterm-256color", nullptr, true, 256, Color, true, true, false, kDecscusr},
      {"xterm-256color", "1", true, 256, BlackWhite, true, true, false, kDecscusr},
      {"xterm-256color", "", true, 256, Color, true, true, false, kDecscusr},
      {"xterm", nullptr, true, 8, Color, true, false, false, kDecscusr},
      {"no-such-terminal-here", "yes", false, 8, BlackWhite, true, false, false, kDecscusr},
      {"vt100", nullptr, true, 0, Monochrome, true, false, false, kDecscusr},
      {"vt100", "1", true, 0, Monochrome, true, false, false, kDecscusr},
      {"xterm-mono", nullptr, true, 0, Monochrome, true, false, false, kDecscusr},
      {"ansi", nullptr, true, 8, Color, true, false, true, kDecscusr},
      {"dumb", nullptr, true, 0, Monochrome, false, false, true, kDecscusr},
      {"linux", nullptr, true, 8, Color, true, false, false, CursorShapeForm::LinuxConsole},
  };
  for (const DetectCase& c : cases) {
    set("TERM", c.term);
    set("NO_COLOR", c.noColor);
    const TerminalProfile profile = TerminalProfile::detect();
    const std::string name =
        std::string(c.term != nullptr ? c.term : "(unset)") + (c.noColor ? " NO_COLOR" : "");
    EXPECT_EQ(profile.termKnown, c.termKnown) << name;
    EXPECT_EQ(profile.colors, c.colors) << name;
    EXPECT_EQ(profile.paletteKind(), c.palette) << name;
    EXPECT_EQ(profile.canAddressCursor, c.canAddressCursor) << name;
    EXPECT_EQ(profile.brightColors, c.brightColors) << name;
    EXPECT_EQ(profile.lastCellScrolls, c.lastCellScrolls) << name;
    EXPECT_EQ(profile.cursorShapeForm, c.cursorShapeForm) << name;
  }
}

struct ColorFormCase {
  const char* term;
  const char* colorTerm;  // COLORTERM; nullptr: unset
  const char* sty;        // STY (set inside GNU screen); nullptr: unset
  const char* setting;    // QUORLANE_COLORS; nullptr: unset
  ColorForm form;
};

TEST_F(TerminalProfileDetect, ColourFormComesFromTerminfoColortermAndTheSetting) {
  using enum ColorForm;
  // A direct-colour entry of our own: none is among the entries every machine has.
  ASSERT_TRUE(
      compileEntry("quorlane-direct|direct colour,\n\tuse=xterm-256color, "
                   "colors#0x1000000, RGB,\n"));

  const ColorFormCase cases[] = {
      {"xterm-256color", nullptr, nullptr, nullptr, Indexed},
      {"tmux-256color", nullptr, nullptr, nullptr, Indexed},
      {"screen-256color", nullptr, "4242.pts-0.host", nullptr, Indexed},
      {"xterm", nullptr, nullptr, nullptr, Ansi},
      {"screen", nullptr, "4242.pts-0.host", nullptr, Ansi},
      {"linux", nullptr, nullptr, nullptr, Ansi},
      {"no-such-terminal-here", nullptr, nullptr, nullptr, Ansi},
      {"quorlane-direct", nullptr, nullptr, nullptr, Direct},
      {"xterm-256color", "truecolor", nullptr, nullptr, Direct},
      {"xterm-256color", "24bit", nullptr, nullptr, Direct},
      {"xterm", "truecolor", nullptr, nullptr, Direct},
      {"xterm-256color", "yes", nullptr, nullptr, Indexed},
      // GNU screen passes on the outer terminal's COLORTERM, but not its direct colours.
      {"screen-256color", "truecolor", "4242.pts-0.host", nullptr, Indexed},
      // The user's own theme, asked for.
      {"xterm-256color", nullptr, nullptr, "ansi", Ansi},
      {"xterm-256color", "truecolor", nullptr, "ansi", Ansi},
      {"quorlane-direct", nullptr, nullptr, "ansi", Ansi},
      // A terminal whose entry says less than it can do.
      {"xterm", nullptr, nullptr, "256", Indexed},
      {"xterm", nullptr, nullptr, "direct", Direct},
      {"xterm-256color", nullptr, nullptr, "bogus", Indexed},
  };
  for (const ColorFormCase& c : cases) {
    set("TERM", c.term);
    set("COLORTERM", c.colorTerm);
    set("STY", c.sty);
    set("QUORLANE_COLORS", c.setting);
    EXPECT_EQ(TerminalProfile::detect().colorForm, c.form)
        << c.term << " COLORTERM=" << (c.colorTerm ? c.colorTerm : "(unset)")
        << " STY=" << (c.sty ? c.sty : "(unset)")
        << " QUORLANE_COLORS=" << (c.setting ? c.setting : "(unset)");
  }
}

struct KnownTerminalCase {
  const char* term;
  const char* variable;  // the variable the terminal sets; nullptr: none
  const char* value;
  const char* sty;      // STY; nullptr: unset
  const char* tmux;     // TMUX; nullptr: unset
  const char* setting;  // QUORLANE_COLORS; nullptr: unset
  ColorForm form;
  int colors;
  bool brightColors;
};

// Terminals that say who they are in the environment show more colours than their TERM often
// says; inside tmux and GNU screen their TERM holds, and QUORLANE_COLORS still decides.
TEST_F(TerminalProfileDetect, ColoursTheTerminalIsKnownToShow) {
  using enum ColorForm;
  constexpr const char* kSty = "4242.pts-0.host";
  constexpr const char* kTmux = "/tmp/tmux-0/default,4242,0";
  const KnownTerminalCase cases[] = {
      {"xterm", nullptr, nullptr, nullptr, nullptr, nullptr, Ansi, 8, false},
      {"xterm", "XTERM_VERSION", "XTerm(379)", nullptr, nullptr, nullptr, Indexed, 256, true},
      {"xterm-256color", "XTERM_VERSION", "XTerm(379)", nullptr, nullptr, nullptr, Indexed, 256,
       true},
      {"xterm-256color", "VTE_VERSION", "7006", nullptr, nullptr, nullptr, Direct, 256, true},
      {"xterm", "KONSOLE_VERSION", "221203", nullptr, nullptr, nullptr, Direct, 256, true},
      {"xterm", "MLTERM", "3.9.3", nullptr, nullptr, nullptr, Indexed, 256, true},
      {"xterm", "COLORTERM", "truecolor", nullptr, nullptr, nullptr, Direct, 256, true},
      {"no-such-terminal-here", "XTERM_VERSION", "XTerm(379)", nullptr, nullptr, nullptr, Indexed,
       256, true},
      {"vt100", "XTERM_VERSION", "XTerm(379)", nullptr, nullptr, nullptr, Indexed, 256, true},
      {"xterm", "XTERM_VERSION", "", nullptr, nullptr, nullptr, Ansi, 8, false},
      // The outer terminal's variables, left over inside tmux and GNU screen.
      {"screen", "XTERM_VERSION", "XTerm(379)", kSty, nullptr, nullptr, Ansi, 8, false},
      {"screen", "VTE_VERSION", "7006", nullptr, kTmux, nullptr, Ansi, 8, false},
      {"tmux-256color", "XTERM_VERSION", "XTerm(379)", nullptr, kTmux, nullptr, Indexed, 256, true},
      // The setting still names the form; the user's own theme has the 16 colours then.
      {"xterm", "XTERM_VERSION", "XTerm(379)", nullptr, nullptr, "ansi", Ansi, 256, true},
      {"xterm", "MLTERM", "3.9.3", nullptr, nullptr, "direct", Direct, 256, true},
  };
  for (const KnownTerminalCase& c : cases) {
    set("TERM", c.term);
    for (const char* name : kTerminalVariables) set(name, nullptr);
    if (c.variable != nullptr) set(c.variable, c.value);
    set("STY", c.sty);
    set("TMUX", c.tmux);
    set("QUORLANE_COLORS", c.setting);
    const TerminalProfile profile = TerminalProfile::detect();
    const std::string name = std::string(c.term) + " " + (c.variable ? c.variable : "-") + "=" +
                             (c.value ? c.value : "") + " STY=" + (c.sty ? c.sty : "-") +
                             " TMUX=" + (c.tmux ? c.tmux : "-") +
                             " QUORLANE_COLORS=" + (c.setting ? c.setting : "-");
    EXPECT_EQ(profile.colorForm, c.form) << name;
    EXPECT_EQ(profile.colors, c.colors) << name;
    EXPECT_EQ(profile.brightColors, c.brightColors) << name;
    EXPECT_EQ(profile.paletteKind(), PaletteKind::Color) << name;
  }
}

struct ScreenCase {
  const char* sty;    // STY; nullptr: unset
  const char* mouse;  // QUORLANE_MOUSE; nullptr: unset
  bool insideScreen;
  bool reportMouse;
  bool metaSendsEscape;
};

// Inside GNU screen the mouse stays off unless asked for, and Alt may come as an 8-bit character.
TEST_F(TerminalProfileDetect, GnuScreenLeavesTheMouseOffUnlessAsked) {
  const ScreenCase cases[] = {
      {nullptr, nullptr, false, true, true},
      {"", nullptr, false, true, true},
      {"4242.pts-0.host", nullptr, true, false, false},
      {"4242.pts-0.host", "on", true, true, false},
      {"4242.pts-0.host", "1", true, true, false},
      {"4242.pts-0.host", "yes", true, true, false},
      {"4242.pts-0.host", "bogus", true, false, false},
      {nullptr, "off", false, false, true},
      {nullptr, "0", false, false, true},
      {nullptr, "no", false, false, true},
      {nullptr, "bogus", false, true, true},
  };
  for (const ScreenCase& c : cases) {
    set("TERM", "screen");
    set("STY", c.sty);
    set("QUORLANE_MOUSE", c.mouse);
    const TerminalProfile profile = TerminalProfile::detect();
    const std::string name = std::string("STY=") + (c.sty ? c.sty : "(unset)") +
                             " QUORLANE_MOUSE=" + (c.mouse ? c.mouse : "(unset)");
    EXPECT_EQ(profile.insideScreen, c.insideScreen) << name;
    EXPECT_EQ(profile.reportMouse, c.reportMouse) << name;
    EXPECT_EQ(profile.metaSendsEscape, c.metaSendsEscape) << name;
  }
}

// tmux, like GNU screen, keeps the request for Esc before Alt keys from the terminal it runs in:
// Alt may come from there as an 8-bit character.
TEST_F(TerminalProfileDetect, InsideTmuxAltMayComeAsAnEightBitCharacter) {
  const struct {
    const char* tmux;
    bool metaSendsEscape;
  } cases[] = {
      {nullptr, true},
      {"", true},
      {"/tmp/tmux-0/default,4242,0", false},
  };
  for (const auto& c : cases) {
    set("TERM", "tmux-256color");
    set("TMUX", c.tmux);
    EXPECT_EQ(TerminalProfile::detect().metaSendsEscape, c.metaSendsEscape)
        << "TMUX=" << (c.tmux ? c.tmux : "(unset)");
  }
}

// Every editing sequence expanded with sample parameters, one line each, for comparing.
std::string expanded(const EditingCapabilities& e) {
  std::string out;
  for (const TerminfoString* capability :
       {&e.insertCharacters, &e.insertCharacter, &e.deleteCharacters, &e.deleteCharacter,
        &e.insertLines, &e.insertLine, &e.deleteLines, &e.deleteLine, &e.scrollRegion,
        &e.scrollForward, &e.scrollReverse, &e.eraseCharacters, &e.eraseLine}) {
    capability->append(out, 3, 7);
    out += '|';
  }
  return out + (e.backgroundErase ? "bce" : "no bce");
}

TEST_F(TerminalProfileDetect, EditingSequencesComeFromTheEntry) {
  // An entry of our own: an insert in a form that is not expanded.
  ASSERT_TRUE(
      compileEntry("quorlane-sum|insert by a sum,\n\tich=\\E[%p1%{0}%+%d@, "
                   "use=xterm-256color,\n"));
  EditingCapabilities sum = xtermEditing();
  sum.insertCharacters = TerminfoString{};

  const struct {
    const char* term;
    EditingCapabilities editing;
  } cases[] = {
      {"xterm-256color", xtermEditing()},
      {"xterm", xtermEditing()},
      {"tmux-256color", screenEditing()},
      {"screen", screenEditing()},
      {"screen-256color", screenEditing()},
      {"linux", linuxEditing()},
      {"vt100", vt100Editing()},
      {"ansi", ansiEditing()},
      {"no-such-terminal-here", EditingCapabilities{}},
      {"quorlane-sum", sum},
  };
  for (const auto& c : cases) {
    set("TERM", c.term);
    EXPECT_EQ(expanded(TerminalProfile::detect().editing), expanded(c.editing)) << c.term;
  }
}

// GNU screen and tmux erase in the background colour alone: inside them an entry's background
// colour erase is not counted on (the erases themselves still are).
TEST_F(TerminalProfileDetect, BackgroundEraseIsNotCountedOnInsideScreenOrTmux) {
  const struct {
    const char* term;
    const char* sty;
    const char* tmux;
    bool backgroundErase;
  } cases[] = {
      {"xterm-256color", nullptr, nullptr, true},
      {"xterm-256color", "4242.pts-0.host", nullptr, false},
      {"xterm-256color", nullptr, "/tmp/tmux-0/default,4242,0", false},
      {"screen-256color-bce", nullptr, nullptr, true},
      {"screen-256color-bce", "4242.pts-0.host", nullptr, false},
      {"linux", "", "", true},
  };
  for (const auto& c : cases) {
    set("TERM", c.term);
    set("STY", c.sty);
    set("TMUX", c.tmux);
    const TerminalProfile profile = TerminalProfile::detect();
    const std::string name = std::string(c.term) + " STY=" + (c.sty ? c.sty : "(unset)") +
                             " TMUX=" + (c.tmux ? c.tmux : "(unset)");
    EXPECT_EQ(profile.editing.backgroundErase, c.backgroundErase) << name;
    EXPECT_TRUE(profile.editing.eraseLine.present()) << name;
  }
}

TEST_F(TerminalProfileDetect, KnownEntryStaysLoadedForTheOtherParts) {
  set("TERM", "xterm-256color");
  TerminalProfile::detect();
  EXPECT_EQ(::tigetnum("colors"), 256);
  set("TERM", "no-such-terminal-here");
  TerminalProfile::detect();
  EXPECT_EQ(cur_term, nullptr);
}

// The locales "xx_YY..." are installed nowhere: their names alone say the character set.
TEST_F(TerminalProfileDetect, CharsetComesFromTheLocaleOrElseItsName) {
  struct Case {
    const char* all;    // LC_ALL; nullptr: unset
    const char* ctype;  // LC_CTYPE
    const char* lang;   // LANG
    const char* charset;
  };
  const Case cases[] = {
      {"C.UTF-8", nullptr, nullptr, "UTF-8"},
      {"C", nullptr, nullptr, "ANSI_X3.4-1968"},
      {"C", "C.UTF-8", "C.UTF-8", "ANSI_X3.4-1968"},
      {"xx_YY.UTF-8", nullptr, nullptr, "UTF-8"},
      {"xx_YY.KOI8-R@cyrillic", nullptr, nullptr, "KOI8-R"},
      {nullptr, "UTF-8", nullptr, "UTF-8"},  // what macOS sends over ssh
      {nullptr, nullptr, "xx_YY.utf8", "utf8"},
      {"", "xx_YY.CP866", "C", "CP866"},
      {nullptr, "xx_YY", nullptr, "ANSI_X3.4-1968"},
  };
  for (const Case& c : cases) {
    set("LC_ALL", c.all);
    set("LC_CTYPE", c.ctype);
    set("LANG", c.lang);
    EXPECT_EQ(TerminalProfile::detect().charset, c.charset)
        << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace quorlane::testing
