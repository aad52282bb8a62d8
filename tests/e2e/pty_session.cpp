// Starting, driving and reading a program in a pseudo-terminal.
#include "tests/e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "system/working_directory.h"
#include "tests/system/child_process.h"

namespace quorlane::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Starts a program on the slave side of a pseudo-terminal and plays the terminal on the master
// side. The child prepares its limits, directory, user and environment before exec, while the
// parent makes the master non-blocking. Output is read in readOnce, which records it, feeds the
// emulator and sends the emulator's replies back. The waits keep reading as they loop, since a
// program whose output nobody takes can block before it reaches the awaited state. Their deadlines
// use the steady clock, and the time left is never negative, which poll would take as no limit.
int msLeft(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Ends the child before the program started, saying why on its terminal.
[[noreturn]] void childFails(const char* message) {
  (void)::write(2, message, std::strlen(message));
  ::_exit(127);
}

// Copies of the programs that the user nobody cannot reach where they were built (a tree inside
// root's home directory, which is 0700), made in a directory of the test program's own under the
// temporary directory, once per program, and removed when the test program ends.
class CopiesForNobody {
 public:
  ~CopiesForNobody() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }

  // `program` when nobody can run it, else such a copy of it; empty when there can be none.
  std::string reachable(const std::string& program) {
    if (nobodyCanRun(program)) return program;
    auto known = copies_.find(program);
    if (known == copies_.end()) known = copies_.emplace(program, copyOf(program)).first;
    return known->second;
  }

 private:
  std::string copyOf(const std::string& program) {
    namespace fs = std::filesystem;
    if (directory_.empty()) {
      const char* base = std::getenv("TMPDIR");
      std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                            "/quorlane-programs-XXXXXX";
      if (::mkdtemp(pattern.data()) == nullptr || ::chmod(pattern.c_str(), 0755) != 0) return {};
      directory_ = pattern;
    }
    const std::string copy = directory_ + "/" + fs::path(program).filename().string();
    std::error_code failed;
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing, failed);
    if (failed || ::chmod(copy.c_str(), 0755) != 0 || !nobodyCanRun(copy)) return {};
    return copy;
  }

  std::string directory_;                      // where the copies are; empty until the first
  std::map<std::string, std::string> copies_;  // each program's copy; empty: none could be made
};

// The program that the child runs: for the user nobody, one that user can reach.
std::vector<std::string> programFor(std::vector<std::string> argv, const PtyOptions& options) {
  static CopiesForNobody copies;
  if (options.unprivileged && !argv.empty()) {
    const std::string reachable = copies.reachable(argv[0]);
    if (!reachable.empty()) argv[0] = reachable;
  }
  return argv;
}

[[noreturn]] void execChild(const std::vector<std::string>& argv, const PtyOptions& options) {
  // A crash of the program under test must not leave core files behind.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  for (const ResourceLimit& limit : options.limits) {
    const rlimit value{limit.soft, limit.hard};
    if (::setrlimit(limit.resource, &value) != 0) childFails("setrlimit failed\n");
  }
  if (!options.workingDirectory.empty() && !changeDirectory(options.workingDirectory).ok())
    childFails("chdir failed\n");
  if (options.unprivileged) {
    if (const std::string why = becomeNobody(); !why.empty()) childFails((why + "\n").c_str());
  }
  if (options.ignoreHangUpSignal) ::signal(SIGHUP, SIG_IGN);
  if (options.term.empty()) {
    ::unsetenv("TERM");
  } else {
    ::setenv("TERM", options.term.c_str(), 1);
  }
  // What the harness's own terminal says must not reach the program: each test sets its own.
  for (const char* name :
       {"NO_COLOR", "COLORTERM", "STY", "TMUX", "QUORLANE_COLORS", "QUORLANE_MOUSE",
        "XTERM_VERSION", "VTE_VERSION", "KONSOLE_VERSION", "MLTERM"})
    ::unsetenv(name);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  childFails(options.unprivileged ? "exec failed: the user nobody reaches neither the program nor "
                                    "a copy of it under the temporary directory\n"
                                  : "exec failed\n");
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, PtyOptions options)
    : screen_(options.columns, options.rows, options.alternateScreen) {
  screen_.feed(options.shownBefore);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  const std::vector<std::string> program = programFor(argv, options);
  const pid_t child = ::forkpty(&master_, nullptr, nullptr, &size);
  if (child == 0) execChild(program, options);
  if (child < 0) return;
  child_ = child;
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  if (child_ > 0 && !reaped_) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, &status_, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::send(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      // A write may take only part of the bytes; the loop goes on with the rest.
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      readOnce(10);  // the program is not reading while its own output waits: read that first
    } else if (!(written < 0 && errno == EINTR)) {
      return;
    }
  }
}

void PtySession::resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
  // No output is read between the two steps, so the repaint for the new size meets an emulator
  // that already has it.
  screen_.resize(columns, rows);
}

void PtySession::signal(int number) {
  ::kill(child_, number);
}

void PtySession::hangUp() {
  ::close(master_);
  // From here on send does nothing, readOnce reports the end of output, and the destructor does
  // not close the descriptor again.
  master_ = -1;
}

bool PtySession::readOnce(int waitMs) {
  if (master_ < 0) return false;
  pollfd ready{master_, POLLIN, 0};
  // Silence is not the end: true means that more may come, not that bytes arrived.
  if (::poll(&ready, 1, waitMs) <= 0) return true;
  char chunk[4096];
  const ssize_t got = ::read(master_, chunk, sizeof chunk);
  if (got > 0) {
    const std::string_view bytes(chunk, static_cast<std::size_t>(got));
    output_.append(bytes);
    screen_.feed(bytes);  // which holds back a character that a read cut in two
    // The program may be waiting for the answer to a query, so replies go out as soon as the bytes
    // that caused them are fed.
    const std::string replies = screen_.takeReplies();
    if (!replies.empty()) send(replies);
    return true;
  }
  // EIO: every descriptor of the program's side is closed.
  return got < 0 && (errno == EAGAIN || errno == EINTR);
}

void PtySession::drain() {
  while (readOnce(0)) {
    // readOnce also returns true when nothing came, so this second poll is what ends the loop on a
    // quiet terminal.
    pollfd ready{master_, POLLIN, 0};
    if (master_ < 0 || ::poll(&ready, 1, 0) <= 0) return;
  }
}

bool PtySession::waitFor(const std::function<bool()>& ready, int waitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
  // Takes in pending output first, so the condition is tested on the current screen even when
  // waitMs is 0.
  drain();
  while (!ready()) {
    const int left = msLeft(end);
    if (left == 0) return false;
    // The short slices matter for conditions that do not depend on output, such as the length of a
    // log file: they are tested again after 20 ms of silence at the latest.
    if (!readOnce(left < 20 ? left : 20)) {
      // Nothing more will come: one last look.
      return ready();
    }
  }
  return true;
}

void PtySession::pump(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (int left = msLeft(end); left > 0; left = msLeft(end)) {
    // At the end of output readOnce returns at once; sleeping through the time left keeps the full
    // duration without spinning.
    if (!readOnce(left)) ::usleep(static_cast<useconds_t>(left) * 1000);
  }
}

std::optional<int> PtySession::waitExit(int waitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
  // Once the program is reaped, a further call skips the loop and returns the stored status, as
  // waitpid can report an exit only once.
  while (!reaped_) {
    drain();
    const pid_t done = ::waitpid(child_, &status_, WNOHANG);
    if (done == child_) {
      reaped_ = true;
      break;
    }
    const int left = msLeft(end);
    if (left == 0) return std::nullopt;
    if (!readOnce(left < 10 ? left : 10)) ::usleep(5000);
  }
  // The program may have written between the last read and its exit, so what is still in the
  // terminal is collected before returning.
  drain();
  return status_;
}

bool PtySession::waitStopped(int waitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    drain();
    int status = 0;
    const pid_t done = ::waitpid(child_, &status, WNOHANG | WUNTRACED);
    if (done == child_) {
      if (WIFSTOPPED(status)) return true;
      // The program ended instead of stopping. waitpid has now used up that report, so it is kept
      // for a later waitExit.
      reaped_ = true;
      status_ = status;
      return false;
    }
    const int left = msLeft(end);
    if (left == 0) return false;
    if (!readOnce(left < 10 ? left : 10)) ::usleep(5000);
  }
}

bool exitedWith(int status, int code) {
  // The exit code has a meaning only after a normal exit, so a program killed by a signal matches
  // no code, not even 0.
  return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

std::string describeStatus(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace quorlane::testing
