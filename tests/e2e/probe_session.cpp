// Starting the probe and reading its log.
#include "tests/e2e/probe_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace quorlane::testing {

// Runs the probe in a pseudo-terminal with its event log in a temporary file, so that a test sees
// both the screen and the decoded events. The constructor starts the program and waits for its
// first frame; later calls send bytes through the PtySession and read the whole log file again
// each time. Waiting for log lines goes through PtySession::waitFor, which keeps taking in the
// program's output meanwhile.
std::string ProbeSession::program() {
  return QUORLANE_PROBE;
}

ProbeSession::ProbeSession(PtyOptions options, const std::vector<std::string>& arguments) {
  char path[] = "/tmp/quorlane-probe-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd >= 0) ::close(fd);
  logPath_ = path;
  std::vector<std::string> argv = {program(), "--log", logPath_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  pty_ = std::make_unique<PtySession>(argv, std::move(options));
  // The first frame is complete when its last row, the event row, is there.
  ready_ = pty_->started() && pty_->waitFor([this] {
    return pty_->screen().rowText(0).rfind("probe ", 0) == 0 &&
           pty_->screen().rowText(kEventRow) == "ready";
  });
}

ProbeSession::~ProbeSession() {
  // Ending the session first kills a probe that still runs, so it no longer writes when its log is
  // removed.
  pty_.reset();
  ::unlink(logPath_.c_str());
}

std::vector<std::string> ProbeSession::log() const {
  std::vector<std::string> lines;
  std::ifstream in(logPath_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool ProbeSession::waitForLog(std::size_t count, int waitMs) {
  return pty_->waitFor([&] { return log().size() >= count; }, waitMs);
}

std::vector<std::string> ProbeSession::exchange(std::string_view bytes, std::size_t expected) {
  const std::size_t before = log().size();
  pty_->send(bytes);
  waitForLog(before + expected);
  std::vector<std::string> lines = log();
  // With 3 lines logged before the send and 2 expected, the wait ends at 5 and this leaves the
  // last 2.
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
  return lines;
}

std::string keyLine(unsigned code, unsigned modifiers) {
  char line[32];
  std::snprintf(line, sizeof line, "key %04X mods %02X", code, modifiers);
  return line;
}

}  // namespace quorlane::testing
