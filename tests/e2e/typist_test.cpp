// The screen output through real terminal emulators: an editor window that spans the screen is
// typed into, edited, moved through and scrolled, so that its frames go out with inserted and
// deleted characters and lines and scroll regions, and never with the cursor saved; after every
// step the screen that libvterm (for several terminal types and colour forms) and tmux make of the
// bytes must be the frame the program drew, cell by cell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "system/cp866.h"
#include "terminal/attribute_rendition.h"
#include "terminal/glyph_encoder.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/screen_reading.h"
#include "tests/e2e/tmux_session.h"
#include "tests/e2e/typist_dump.h"

namespace quorlane::testing {
namespace {

// A temporary directory with a text of 40 lines of letters that follow no pattern, and the place
// of the dump. The first line has 20 letters, so that the first screen has a long run of blanks,
// which the clear before it leaves in place; the others have 80.
class TypistFiles {
 public:
  TypistFiles() {
    char pattern[] = "/tmp/quorlane-typist-XXXXXX";
    directory_ = ::mkdtemp(pattern) != nullptr ? pattern : "";
    std::ofstream text(file(), std::ios::binary);
    std::uint32_t seed = 4242;
    for (int line = 0; line < 40; ++line) {
      for (int column = 0; column < (line == 0 ? 20 : 80); ++column) {
        seed = seed * 1103515245u + 12345u;
        text.put(static_cast<char>('a' + (seed >> 16) % 26));
      }
      text << "\r\n";
    }
  }
  ~TypistFiles() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  TypistFiles(const TypistFiles&) = delete;
  TypistFiles& operator=(const TypistFiles&) = delete;

  std::string file() const { return directory_ + "/text.txt"; }
  std::string dump() const { return directory_ + "/frame"; }
  std::vector<std::string> command() const {
    return {QUORLANE_TYPIST, "--file", file(), "--dump", dump()};
  }

 private:
  std::string directory_;
};

// A step of the script: the keys as xterm and as tmux send them, and where the cursor is after
// them, as the indicator shows it.
struct Step {
  const char* what;
  std::string xterm;
  std::vector<std::string> tmux;
  const char* position;
};

std::vector<Step> script() {
  const auto times = [](int count, const std::string& bytes) {
    std::string out;
    for (int i = 0; i < count; ++i) out += bytes;
    return out;
  };
  const auto names = [](int count, const std::string& name) {
    return std::vector<std::string>(static_cast<std::size_t>(count), name);
  };
  std::vector<std::string> right = names(40, "Right");
  std::vector<std::string> down = names(11, "Down");
  down.insert(down.end(), right.begin(), right.end());
  return {
      {"to the middle of a line", times(11, "\x1b[B") + times(40, "\x1b[C"), down, " 12:41 "},
      {"a character typed", "x", {"x"}, " 12:42 "},
      {"two more", "yz", {"y", "z"}, " 12:44 "},
      {"backspace", "\x7f", {"BSpace"}, " 12:43 "},
      {"delete", "\x1b[3~", {"DC"}, " 12:43 "},
      {"one right", "\x1b[C", {"Right"}, " 12:44 "},
      {"down to the last row", times(11, "\x1b[B"), names(11, "Down"), " 23:44 "},
      {"down, scrolling a line", "\x1b[B", {"Down"}, " 24:44 "},
      {"down, scrolling three", times(3, "\x1b[B"), names(3, "Down"), " 27:44 "},
      {"a line broken", "\r", {"Enter"}, " 28:1 "},
      {"and joined again", "\x7f", {"BSpace"}, " 27:44 "},
      {"up to the top row", times(22, "\x1b[A"), names(22, "Up"), " 5:44 "},
      {"up, scrolling a line", "\x1b[A", {"Up"}, " 4:44 "},
      {"up, scrolling two", times(2, "\x1b[A"), names(2, "Up"), " 2:44 "},
      {"to the line's end, scrolling sideways", "\x1b[F", {"End"}, " 2:81 "},
      {"back to its start", "\x1b[H", {"Home"}, " 2:1 "},
      {"a page down", "\x1b[6~", {"NPage"}, " 24:1 "},
  };
}

// What the indicator shows on the frame's last row.
std::string bottomRow(const TypistFrame& frame) {
  std::string row;
  for (int x = 0; x < frame.width; ++x)
    row.push_back(static_cast<char>(frame.at(x, frame.height - 1).ch));
  return row;
}

// The PC colour an emulator colour stands for, or -1: one of the sixteen by its ANSI number, an
// entry of the 256-colour palette the encoder draws a PC colour with, or a PC colour's VGA value.
// (The entries are worked out once: the comparisons run on every chunk of output.)
int pcColorOf(const ScreenColor& color) {
  static const std::array<int, 256> kOfEntry = [] {
    std::array<int, 256> table;
    table.fill(-1);
    for (int pc = 0; pc < 16; ++pc) {
      table[static_cast<std::size_t>(ansiColor(pc))] = pc;
      table[static_cast<std::size_t>(nearestPaletteEntry(pc))] = pc;
    }
    return table;
  }();
  if (color.isDefault) return -1;
  if (color.index >= 0) return kOfEntry[static_cast<std::size_t>(color.index & 0xFF)];
  const std::uint32_t rgb = static_cast<std::uint32_t>(color.red) << 16 |
                            static_cast<std::uint32_t>(color.green) << 8 | color.blue;
  for (int pc = 0; pc < 16; ++pc)
    if (vgaColor(pc) == rgb) return pc;
  return -1;
}

// How the emulator is to show an attribute: with the sixteen colours as they are, or with eight
// (a bright foreground in bold, the background's bright bit dropped).
enum class Colors { Sixteen, Eight };

::testing::AssertionResult showsFrame(const VirtualScreen& screen, const TypistFrame& frame,
                                      Colors colors) {
  if (screen.columns() != frame.width || screen.rows() != frame.height)
    return ::testing::AssertionFailure() << "the sizes differ";
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const Cell wanted = frame.at(x, y);
      const ScreenCell shown = screen.cell(x, y);
      bool same = shown.ch == kCp866Glyphs[wanted.ch];
      if (colors == Colors::Sixteen) {
        same = same && !shown.reverse && pcColorOf(shown.fg) == (wanted.attr & 15) &&
               pcColorOf(shown.bg) == wanted.attr >> 4;
      } else {
        same = same && shown.fg.index == ansiColor(wanted.attr & 7) &&
               shown.bg.index == ansiColor(wanted.attr >> 4 & 7) &&
               shown.bold == ((wanted.attr & 8) != 0);
      }
      if (!same)
        return ::testing::AssertionFailure()
               << "cell " << x << "," << y << " differs: attribute " << int{wanted.attr}
               << " shown with colours " << shown.fg.index << " on " << shown.bg.index
               << (shown.bold ? ", bold" : "") << (shown.reverse ? ", reversed" : "") << "\n"
               << dump(screen);
    }
  if (screen.cursorVisible() != frame.cursor.visible)
    return ::testing::AssertionFailure() << "the cursor's visibility differs";
  if (frame.cursor.visible &&
      (screen.cursorX() != frame.cursor.x || screen.cursorY() != frame.cursor.y))
    return ::testing::AssertionFailure()
           << "the cursor is at " << screen.cursorX() << "," << screen.cursorY() << ", not "
           << frame.cursor.x << "," << frame.cursor.y;
  return ::testing::AssertionSuccess();
}

// Waits for the frame the program drew last to be the one of the step that leaves the cursor at
// `position`, and for the emulator to show it.
::testing::AssertionResult showsFrameAfter(PtySession& pty, const TypistFiles& files,
                                           const char* position, Colors colors) {
  std::optional<TypistFrame> frame;
  const bool arrived = pty.waitFor([&] {
    frame = readTypistDump(files.dump());
    return frame && bottomRow(*frame).find(position) != std::string::npos &&
           showsFrame(pty.screen(), *frame, colors);
  });
  if (arrived) return ::testing::AssertionSuccess();
  if (!frame) return ::testing::AssertionFailure() << "no frame drawn";
  return ::testing::AssertionFailure() << "indicator: " << bottomRow(*frame) << "\n"
                                       << showsFrame(pty.screen(), *frame, colors).message();
}

// The first frame, then the script's keys sent as xterm sends them, each step's frame shown.
::testing::AssertionResult showsEveryStep(PtySession& pty, const TypistFiles& files,
                                          Colors colors) {
  if (::testing::AssertionResult first = showsFrameAfter(pty, files, " 1:1 ", colors); !first)
    return first;
  for (const Step& step : script()) {
    pty.send(step.xterm);
    ::testing::AssertionResult shown = showsFrameAfter(pty, files, step.position, colors);
    if (!shown) return shown << "\nafter " << step.what;
  }
  return ::testing::AssertionSuccess();
}

struct EmulatorCase {
  const char* name;
  const char* term;
  const char* colors;  // QUORLANE_COLORS; nullptr: unset
  Colors shown;
  bool erases;  // the entry has background colour erase and the erase of characters
};

void PrintTo(const EmulatorCase& c, std::ostream* out) {
  *out << c.name;
}

class TypistOnEmulator : public ::testing::TestWithParam<EmulatorCase> {};

TEST_P(TypistOnEmulator, EveryFrameComesOutAsDrawn) {
  const EmulatorCase& param = GetParam();
  const TypistFiles files;
  PtyOptions options;
  options.term = param.term;
  if (param.colors != nullptr) options.environment.emplace_back("QUORLANE_COLORS", param.colors);
  PtySession pty(files.command(), options);
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(showsEveryStep(pty, files, param.shown));
  // The frames went out by the terminal's own sequences, and never by its one saved cursor, which
  // holds the shell's cursor while the alternate screen is shown.
  for (const char* sequence : {"\x1b[@", "\x1b[P", "\x1b[L", "\x1b[M"})
    EXPECT_NE(pty.output().find(sequence), std::string::npos) << ::testing::PrintToString(sequence);
  for (const char* sequence : {"\0337", "\0338"})
    EXPECT_EQ(pty.output().find(sequence), std::string::npos) << ::testing::PrintToString(sequence);
  // The blanks a broken line leaves went out erased, where an erase makes them.
  EXPECT_EQ(std::regex_search(pty.output(), std::regex("\x1b\\[[0-9]+X")), param.erases);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TypistOnEmulator,
    ::testing::Values(
        EmulatorCase{"XtermAnsi", "xterm-256color", "ansi", Colors::Sixteen, true},
        EmulatorCase{"XtermPalette", "xterm-256color", nullptr, Colors::Sixteen, true},
        EmulatorCase{"XtermDirect", "xterm-256color", "direct", Colors::Sixteen, true},
        EmulatorCase{"LinuxConsole", "linux", nullptr, Colors::Eight, true},
        EmulatorCase{"GnuScreen", "screen", nullptr, Colors::Eight, false}),
    [](const ::testing::TestParamInfo<EmulatorCase>& c) { return c.param.name; });

// Inside GNU screen, which carries out the sequences itself and draws the result on the terminal
// it runs in (an xterm-256color, so the program inside gets the palette's colours): as it comes,
// without background colour erase, and set to erase in the background colour with the entry that
// says so, where the program still does not count on an erase to leave a blank in its colours
// (GNU screen drops the foreground).
struct GnuScreenCase {
  const char* name;
  const char* settings;  // the lines of the screenrc after the first two
};

void PrintTo(const GnuScreenCase& c, std::ostream* out) {
  *out << c.name;
}

class TypistInGnuScreen : public ::testing::TestWithParam<GnuScreenCase> {};

TEST_P(TypistInGnuScreen, EveryFrameComesOutAsDrawn) {
  const TypistFiles files;
  const std::string screenrc = files.file() + ".screenrc";
  // Without autodetach the session ends with its terminal; else each run would leave a
  // detached screen behind, the typist still in it.
  std::ofstream(screenrc) << "startup_message off\nautodetach off\n" << GetParam().settings;
  std::vector<std::string> command = {"/usr/bin/screen", "-c", screenrc, "-e", "^]]"};
  if (::access(command[0].c_str(), X_OK) != 0) GTEST_SKIP() << "GNU screen is not there";
  for (const std::string& word : files.command()) command.push_back(word);
  PtySession pty(command);
  ASSERT_TRUE(pty.started());
  ASSERT_TRUE(showsEveryStep(pty, files, Colors::Sixteen));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TypistInGnuScreen,
    ::testing::Values(GnuScreenCase{"AsItComes", ""},
                      GnuScreenCase{"BackgroundErase", "defbce on\nterm screen-256color-bce\n"}),
    [](const ::testing::TestParamInfo<GnuScreenCase>& c) { return c.param.name; });

// The frame's rows as tmux shows them: the glyphs in UTF-8, trailing blanks cut.
std::string frameText(const TypistFrame& frame) {
  const GlyphEncoder glyphs("UTF-8");
  std::string text;
  for (int y = 0; y < frame.height; ++y) {
    std::string row;
    std::size_t kept = 0;
    for (int x = 0; x < frame.width; ++x) {
      row += glyphs.glyph(frame.at(x, y).ch);
      if (frame.at(x, y).ch != ' ') kept = row.size();
    }
    row.resize(kept);
    text += row + "\n";
  }
  return text;
}

TEST(TypistInTmux, EveryFrameComesOutAsDrawn) {
  const TypistFiles files;
  TmuxSession tmux(files.command(), 80, 25);
  if (!tmux.started()) GTEST_SKIP() << "tmux is not there";
  const auto shownAfter = [&](const char* position) {
    std::string shown;
    std::optional<TypistFrame> frame;
    for (int tries = 0; tries < 60; ++tries) {
      frame = readTypistDump(files.dump());
      shown = tmux.capture();
      if (frame && bottomRow(*frame).find(position) != std::string::npos &&
          shown == frameText(*frame))
        return ::testing::AssertionSuccess();
      ::usleep(50 * 1000);
    }
    return ::testing::AssertionFailure() << "tmux shows\n"
                                         << shown << "the frame is\n"
                                         << (frame ? frameText(*frame) : "none");
  };
  ASSERT_TRUE(shownAfter(" 1:1 "));
  for (const Step& step : script()) {
    ASSERT_TRUE(tmux.sendKeys(step.tmux)) << step.what;
    ASSERT_TRUE(shownAfter(step.position)) << step.what;
  }
}

}  // namespace
}  // namespace quorlane::testing
