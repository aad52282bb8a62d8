#include "terminal/terminal_profile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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
  }
  ~TerminalProfileDetect() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    std::setlocale(LC_CTYPE, "C");
  }
  static void set(const char* name, const char* value) {
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }

  static constexpr const char* kNames[] = {"TERM", "NO_COLOR", "LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> saved_;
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

TEST_F(TerminalProfileDetect, KnownEntryStaysLoadedForTheOtherParts) {
  set("TERM", "xterm-256color");
  TerminalProfile::detect();
  EXPECT_EQ(::tigetnum("colors"), 256);
  set("TERM", "no-such-terminal-here");
  TerminalProfile::detect();
  EXPECT_EQ(cur_term, nullptr);
}

TEST_F(TerminalProfileDetect, CharsetComesFromTheLocale) {
  set("LC_CTYPE", nullptr);
  set("LANG", nullptr);
  set("LC_ALL", "C.UTF-8");
  EXPECT_EQ(TerminalProfile::detect().charset, "UTF-8");
  set("LC_ALL", "C");
  EXPECT_EQ(TerminalProfile::detect().charset, "ANSI_X3.4-1968");
}

}  // namespace
}  // namespace quorlane::testing
