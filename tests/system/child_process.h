// Runs a piece of a test in a child process, for what must not reach the test program itself: a
// signal that may kill it, a lowered limit, another user's identity. The child tells its failures
// as text through a pipe; the parent gets that text, or how the child ended when a signal ended it.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace quorlane::testing {

// Collects the failures of checks made in a child process, where the test's own assertions do
// not reach the test program.
struct ChildChecks {
  std::string failures;  // a description of each check that failed, each ended by "; "
  void expect(bool holds, const std::string& what) {
    if (!holds) failures += what + "; ";
  }
};

// What `body` returned in a child process: empty when all went as expected.
inline std::string inChildProcess(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(channel[0]);
    const std::string failures = body();
    std::size_t sent = 0;
    while (sent < failures.size()) {
      const ssize_t moved = ::write(channel[1], failures.data() + sent, failures.size() - sent);
      if (moved <= 0) break;
      sent += static_cast<std::size_t>(moved);
    }
    // Leaves without the exit handlers, which belong to the test program.
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string failures;
  char buffer[512];
  ssize_t moved = 0;
  while ((moved = ::read(channel[0], buffer, sizeof buffer)) != 0) {
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) break;
    failures.append(buffer, static_cast<std::size_t>(moved));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status))
    failures += std::string("the child was killed by ") + ::strsignal(WTERMSIG(status));
  return failures;
}

// In a child process: takes the identity of the unprivileged `nobody` user. Empty when done, else
// why not.
inline std::string becomeNobody() {
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return "no user nobody";
  if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
      ::setuid(nobody->pw_uid) != 0)
    return std::string("cannot become nobody: ") + std::strerror(errno);
  return {};
}

// Whether the user nobody may run the program at `path`: every directory on the way searchable
// by that user, the file executable, its file system not mounted without execution.
inline bool nobodyCanRun(const std::string& path) {
  return inChildProcess([&] {
           if (std::string why = becomeNobody(); !why.empty()) return why;
           return ::access(path.c_str(), X_OK) == 0 ? std::string()
                                                    : std::string(std::strerror(errno));
         })
      .empty();
}

}  // namespace quorlane::testing
