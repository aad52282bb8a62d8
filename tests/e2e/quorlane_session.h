// The editor's built program in a pseudo-terminal, for the end-to-end tests and the fault tests
// built on them: started with arguments, environment, working directory and resource limits;
// driven by keys given by name, typed and pasted text, mouse actions, size changes and signals;
// read back through the emulator's screen and the files of its directory. Every wait has a limit
// and waits on something shown, never on time alone.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/rect.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/screen_reading.h"
#include "tests/e2e/xterm_input.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {

// How long the first screen may take (a sanitizer build starts slowly on a busy machine).
inline constexpr int kStartWaitMs = 8000;

// The menu bar's titles as the top row shows them, left of the clock.
inline constexpr std::string_view kMenuBarText = "  Tuv  File  Edit  Search  Windows";
// The status line's first item, at the start of the bottom row.
inline constexpr std::string_view kStatusLineStart = " AltX Выход";

// A window opened on a file covers the whole desktop: its text starts in this cell, and its
// bottom frame line, one row above the status line, carries the position indicator, this many
// cells from the modified mark's column on.
inline constexpr Point kTextOrigin{1, 2};
inline constexpr int kModifiedMarkColumn = 2;
inline constexpr int kIndicatorWidth = 14;
inline constexpr char32_t kModifiedMark = U'\u263C';

struct QuorlaneOptions {
  std::vector<std::string> arguments;  // the command line after the program's name
  std::string workingDirectory;        // where it starts; empty: a scratch directory of its own
  PtyOptions terminal;                 // size, TERM, further variables, limits; HOME is the
                                       // working directory unless the variables set it
};

class QuorlaneSession {
 public:
  // Starts the program; `started()` tells whether that worked.
  explicit QuorlaneSession(QuorlaneOptions options = {});
  QuorlaneSession(const QuorlaneSession&) = delete;
  QuorlaneSession& operator=(const QuorlaneSession&) = delete;

  bool started() const { return pty_->started(); }
  pid_t pid() const { return pty_->pid(); }
  // Waits for the first full screen: the menu bar on the top row and the status line on the
  // bottom one.
  bool waitReady(int waitMs = kStartWaitMs);

  // The working directory, and its files by name.
  const std::string& directory() const { return directory_; }
  std::string pathOf(std::string_view name) const;
  // A file's whole content; none when it cannot be read.
  std::optional<std::string> readFile(std::string_view name) const;
  // The names in the working directory, sorted.
  std::vector<std::string> fileNames() const;

  // A key by its name (see xtermKey); an unknown name fails the test.
  void press(std::string_view keyName);
  // Text typed on the keyboard (UTF-8), character by character as a terminal sends it.
  void type(std::string_view text);
  // Text pasted into the terminal (bracketed paste).
  void paste(std::string_view text);
  // The left button pressed and released at a cell.
  void click(Point at);
  // The left button pressed at `from`, moved cell by cell down and across to `to`, released
  // there.
  void drag(Point from, Point to);
  void wheel(Point at, bool down);
  void send(std::string_view bytes) { pty_->send(bytes); }
  // Changes the terminal's size; the program gets SIGWINCH.
  void resize(int columns, int rows) { pty_->resize(columns, rows); }
  void signal(int number) { pty_->signal(number); }
  // Closes the terminal: the program's terminal goes away.
  void hangUp() { pty_->hangUp(); }

  VirtualScreen& screen() { return pty_->screen(); }
  PtySession& pty() { return *pty_; }
  // Row y as UTF-8, trailing blanks cut.
  std::string row(int y) { return screen().rowText(y); }
  // Line `line` of the text a window over the whole desktop shows (see kTextOrigin), trailing
  // blanks cut.
  std::string textLine(int line) {
    return textAtUtf8(screen(), kTextOrigin.x, kTextOrigin.y + line, screen().columns() - 2);
  }
  // The position the indicator of such a window shows ("12:5").
  std::string indicatorText();
  // Where the text first shows on the screen; none when it does not.
  std::optional<Point> find(std::string_view text) { return findText(screen(), text); }
  bool shows(std::string_view text) { return find(text).has_value(); }

  // Reads what the program writes until `shown` holds; false when it did not in time.
  bool waitFor(const std::function<bool()>& shown, int waitMs = kDefaultWaitMs);
  // Until the text shows somewhere on the screen, or until it shows nowhere.
  bool waitForText(std::string_view text, int waitMs = kDefaultWaitMs);
  bool waitForNoText(std::string_view text, int waitMs = kDefaultWaitMs);
  // Until the file in the working directory holds exactly `bytes`.
  bool waitForFile(std::string_view name, std::string_view bytes, int waitMs = kDefaultWaitMs);
  // Waits for the program to end and returns its wait status; none if it did not end in time.
  std::optional<int> waitExit(int waitMs = kDefaultWaitMs) { return pty_->waitExit(waitMs); }

  // Whether a window over the whole desktop (see kTextOrigin) shows its text as modified.
  bool showsModifiedMark() {
    return screen().cell(kModifiedMarkColumn, screen().rows() - 2).ch == kModifiedMark;
  }
  // The terminal as the program found it: the main screen, the cursor shown, no mouse reports.
  bool terminalGivenBack() {
    return !screen().alternateScreen() && screen().cursorVisible() &&
           screen().mouseMode() == MouseMode::Off;
  }

 private:
  std::unique_ptr<ScratchDirectory> scratch_;  // the working directory when none was given
  std::string directory_;
  std::unique_ptr<PtySession> pty_;
};

// The built program's path.
std::string quorlaneProgram();

}  // namespace quorlane::testing
