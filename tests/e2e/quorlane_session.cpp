// Starting the editor's program in a pseudo-terminal and driving it as a user at a terminal.
#include "tests/e2e/quorlane_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "system/cp866.h"

namespace quorlane::testing {

namespace {

PtyOptions terminalFor(const QuorlaneOptions& options, const std::string& directory) {
  PtyOptions terminal = options.terminal;
  terminal.workingDirectory = directory;
  // A rescue copy that finds no room beside its file goes to HOME: never the user's own.
  terminal.environment.insert(terminal.environment.begin(), {"HOME", directory});
  return terminal;
}

// The program's own path goes first as argv[0], so options.arguments holds only what a user would
// type after it, in the same order.
std::vector<std::string> commandLine(const QuorlaneOptions& options) {
  std::vector<std::string> argv{quorlaneProgram()};
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  return argv;
}

}  // namespace

std::string quorlaneProgram() {
  return QUORLANE_PROGRAM;
}

// A scratch directory is made only when the options name no working directory; otherwise scratch_
// stays null and the caller's directory is used.
QuorlaneSession::QuorlaneSession(QuorlaneOptions options) {
  if (options.workingDirectory.empty()) {
    scratch_ = std::make_unique<ScratchDirectory>();
    directory_ = scratch_->path();
  } else {
    directory_ = options.workingDirectory;
  }
  // Needs directory_ settled first: options.workingDirectory may be empty, so the resolved
  // directory is passed on beside the options.
  pty_ = std::make_unique<PtySession>(commandLine(options), terminalFor(options, directory_));
}

// A program that did not start fails at once instead of using up waitMs. Ready means that the top
// row begins with the menu bar and the last row with the status line, both at column 0.
bool QuorlaneSession::waitReady(int waitMs) {
  return started() && waitFor(
                          [this] {
                            const int last = screen().rows() - 1;
                            return row(0).rfind(kMenuBarText, 0) == 0 &&
                                   row(last).rfind(kStatusLineStart, 0) == 0;
                          },
                          waitMs);
}

// Always joins below the session's directory, so even a name that starts with a slash is looked up
// there.
std::string QuorlaneSession::pathOf(std::string_view name) const {
  return directory_ + "/" + std::string(name);
}

// A file that cannot be opened gives nullopt, an empty one an empty string, so callers can tell
// the two apart.
std::optional<std::string> QuorlaneSession::readFile(std::string_view name) const {
  std::ifstream in(pathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> QuorlaneSession::fileNames() const {
  return namesIn(directory_);
}

// An unknown key name fails the test and sends nothing.
void QuorlaneSession::press(std::string_view keyName) {
  const std::string bytes = xtermKey(keyName);
  if (bytes.empty()) {
    ADD_FAILURE() << "no key is named " << keyName;
    return;
  }
  send(bytes);
}

void QuorlaneSession::type(std::string_view text) {
  // One write a character: a terminal sends each key as it is struck.
  while (!text.empty()) {
    const std::optional<Utf8Char> ch = decodeUtf8(text);
    const std::size_t length = ch ? ch->length : 1;  // a malformed byte goes alone
    send(text.substr(0, length));
    text.remove_prefix(length);
  }
}

void QuorlaneSession::paste(std::string_view text) {
  send(bracketedPaste(text));
}

void QuorlaneSession::click(Point at) {
  send(mousePress(at) + mouseRelease(at));
}

// Moves one cell per report, first down or up to the target row, then along it: from (2,1) to
// (4,3) the drags are (2,2), (2,3), (3,3), (4,3). With equal points only press and release are
// sent.
void QuorlaneSession::drag(Point from, Point to) {
  std::string reports = mousePress(from);
  Point at = from;
  while (at.x != to.x || at.y != to.y) {
    if (at.y != to.y) {
      at.y += at.y < to.y ? 1 : -1;
    } else {
      at.x += at.x < to.x ? 1 : -1;
    }
    reports += mouseDrag(at);
  }
  send(reports + mouseRelease(to));
}

void QuorlaneSession::wheel(Point at, bool down) {
  send(mouseWheel(at, down));
}

std::string QuorlaneSession::indicatorText() {
  // The position stands between spaces amid the frame's line.
  const std::u32string cells =
      textAt(screen(), kModifiedMarkColumn + 1, screen().rows() - 2, kIndicatorWidth - 1);
  const std::size_t start = cells.find(U' ');
  // Without a first space, npos is carried into end, so the one check below covers both missing
  // spaces. In "═ 12:5 ═" the spaces are at 1 and 6, which gives "12:5".
  const std::size_t end = start == std::u32string::npos ? start : cells.find(U' ', start + 1);
  if (end == std::u32string::npos) return "";
  std::string text;
  for (std::size_t i = start + 1; i < end; ++i) text += static_cast<char>(cells[i]);
  return text;
}

bool QuorlaneSession::waitFor(const std::function<bool()>& shown, int waitMs) {
  return pty_->waitFor(shown, waitMs);
}

bool QuorlaneSession::waitForText(std::string_view text, int waitMs) {
  return waitFor([&] { return shows(text); }, waitMs);
}

bool QuorlaneSession::waitForNoText(std::string_view text, int waitMs) {
  return waitFor([&] { return !shows(text); }, waitMs);
}

// Compares the whole content, so a half-written file keeps the wait going, and a missing file does
// not match even when bytes is empty.
bool QuorlaneSession::waitForFile(std::string_view name, std::string_view bytes, int waitMs) {
  return waitFor([&] { return readFile(name) == bytes; }, waitMs);
}

}  // namespace quorlane::testing
