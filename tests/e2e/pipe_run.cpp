// Running a program on pipes, in a session of its own so that it has no terminal at all.
#include "tests/e2e/pipe_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

namespace quorlane::testing {

// Forks a child that leads a new session with three pipes as its standard streams, then collects
// what it writes until both output pipes end or the deadline passes. A child that outlasts the
// deadline is killed. Its wait status is reaped after the collecting, so text and status come back
// together.
PipeRunResult runWithPipes(const std::vector<std::string>& argv, const std::string& term,
                           int waitMs) {
  PipeRunResult result;
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return result;
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // The child must drop its copy of in[1] too: while it held a write end of its own input pipe,
    // reading standard input would never reach the end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    ::setenv("TERM", term.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(in[1]);  // standard input at its end at once
  ::close(out[1]);
  ::close(err[1]);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (::poll(streams, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (streams[i].revents == 0) continue;
      char chunk[1024];
      const ssize_t got = ::read(streams[i].fd, chunk, sizeof chunk);
      if (got > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(got));
      } else {
        // poll skips an entry with a negative descriptor and reports no events for it, so an ended
        // stream is counted down once only.
        streams[i].fd = -1;
        --open;
      }
    }
  }
  result.finished = open == 0;
  if (!result.finished) ::kill(child, SIGKILL);
  ::waitpid(child, &result.status, 0);
  ::close(out[0]);
  ::close(err[0]);
  return result;
}

}  // namespace quorlane::testing
