// Driving tmux through its command line.
#include "tests/e2e/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "tests/e2e/pipe_run.h"
#include "tests/e2e/pty_session.h"

namespace quorlane::testing {

namespace {

// Drives one tmux server per session object. The constructor, sendKeys, capture and the destructor
// all go through tmux(), which runs a tmux client against socket_ and waits for it. The process id
// and this counter make up the socket's name, so sessions within a process and in concurrent
// processes get different servers.
std::atomic<int> sessionsMade{0};

// A word quoted for the shell that tmux runs the command with.
std::string quoted(const std::string& word) {
  std::string out = "'";
  for (const char c : word) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& command, int columns, int rows)
    : socket_("/tmp/quorlane-e2e-" + std::to_string(::getpid()) + "-" +
              std::to_string(sessionsMade++) + ".tmux") {
  std::string line;
  for (const std::string& word : command) line += (line.empty() ? "" : " ") + quoted(word);
  // The ";" words chain three tmux commands in one client call; default-terminal has to be set
  // before new-session creates the window that takes it.
  started_ = tmux({"-f", "/dev/null", "start-server", ";", "set-option", "-g", "default-terminal",
                   "tmux-256color", ";", "new-session", "-d", "-x", std::to_string(columns), "-y",
                   std::to_string(rows), "-e", "LC_ALL=C.UTF-8", line});
}

TmuxSession::~TmuxSession() {
  if (started_) tmux({"kill-server"});
  ::unlink(socket_.c_str());
}

bool TmuxSession::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  return tmux(arguments);
}

std::string TmuxSession::capture() {
  std::string out;
  tmux({"capture-pane", "-p"}, &out);
  return out;
}

bool TmuxSession::tmux(std::vector<std::string> arguments, std::string* out) {
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
  const PipeRunResult run = runWithPipes(arguments, "xterm-256color", kDefaultWaitMs);
  if (out != nullptr) *out = run.out;
  // WEXITSTATUS means something only after a normal exit, so a timeout or a signal counts as
  // failure first.
  return run.finished && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

}  // namespace quorlane::testing
