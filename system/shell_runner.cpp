// Programs are started with posix_spawn and waited for in the foreground, as the C library's
// system() does it, without its shell: while the child runs, the keyboard's interrupt and quit
// signals are the child's alone, and the child starts with every signal at its default and
// none blocked, whatever this program had set for itself.
#include "system/shell_runner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace quorlane {
namespace {

// Ignores SIGINT and SIGQUIT while it lives and restores what was set before.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    (void)::sigaction(SIGINT, &ignore, &interrupt_);
    (void)::sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~KeyboardSignalsIgnored() {
    (void)::sigaction(SIGINT, &interrupt_, nullptr);
    (void)::sigaction(SIGQUIT, &quit_, nullptr);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  struct sigaction interrupt_ {};  // SIGINT's disposition before
  struct sigaction quit_ {};       // SIGQUIT's disposition before
};

// Spawn attributes giving the child every signal at its default, none blocked.
class CleanSignals {
 public:
  CleanSignals() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t all;
    ::sigfillset(&all);
    ::sigdelset(&all, SIGKILL);
    ::sigdelset(&all, SIGSTOP);
    sigset_t none;
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes_, &all);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~CleanSignals() { ::posix_spawnattr_destroy(&attributes_); }
  CleanSignals(const CleanSignals&) = delete;
  CleanSignals& operator=(const CleanSignals&) = delete;

  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};  // the attributes handed to posix_spawnp
};

RunOutcome waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {RunStatus::CannotStart, errno};
  }
  if (WIFSIGNALED(status)) return {RunStatus::Signalled, WTERMSIG(status)};
  return {RunStatus::Exited, WEXITSTATUS(status)};
}

}  // namespace

std::string shellPath() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? std::string(shell) : std::string("/bin/sh");
}

RunOutcome runShell() {
  const std::string shell = shellPath();
  return runProgram(std::span<const std::string>(&shell, 1));
}

RunOutcome runProgram(std::span<const std::string> arguments) {
  if (arguments.empty()) return {RunStatus::CannotStart, EINVAL};
  std::vector<char*> vector;
  vector.reserve(arguments.size() + 1);
  // posix_spawnp takes the vector as char* const[], and never writes through it.
  for (const std::string& argument : arguments)
    vector.push_back(const_cast<char*>(argument.c_str()));
  vector.push_back(nullptr);

  const KeyboardSignalsIgnored ignored;
  const CleanSignals attributes;
  pid_t child = 0;
  if (const int error =
          ::posix_spawnp(&child, vector.front(), nullptr, attributes.get(), vector.data(), environ);
      error != 0)
    return {RunStatus::CannotStart, error};
  return waitFor(child);
}

}  // namespace quorlane
