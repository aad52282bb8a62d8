// The real backend on a pseudo-terminal whose size goes wild: none at all, ten thousand square,
// the largest a terminal can say. A child process takes the pty as its controlling terminal,
// opens the backend on it, and checks its screen and the resize events after each change.
#include "terminal/tty_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorlane::testing {
namespace {

struct SizeStep {
  unsigned short columns, rows;  // what the terminal says
  int width, height;             // the screen after it
  bool resized;                  // a Resize event of that size came
};

// Exit codes of the child: 0 all went as the steps say, 9 the screen at the start was wrong,
// 10 + i step i went wrong, 99 no backend.
int runSteps(unsigned short columns, unsigned short rows, int width, int height,
             const std::vector<SizeStep>& steps) {
  const winsize start{rows, columns, 0, 0};
  ::ioctl(0, TIOCSWINSZ, &start);
  TtyTerminalOpening opening = TtyTerminal::open();
  if (!opening.terminal) return 99;
  Terminal& terminal = *opening.terminal;
  if (terminal.screen().width() != width || terminal.screen().height() != height) return 9;
  terminal.flush();  // a whole frame of the largest screen goes out, and nothing breaks
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const SizeStep& step = steps[i];
    const winsize size{step.rows, step.columns, 0, 0};
    ::ioctl(0, TIOCSWINSZ, &size);
    ::raise(SIGWINCH);
    std::optional<InputEvent> resize;
    while (const std::optional<InputEvent> event = terminal.nextEvent(100))
      if (event->kind == InputKind::Resize) resize = event;
    const bool sizeRight =
        terminal.screen().width() == step.width && terminal.screen().height() == step.height;
    const bool eventRight =
        step.resized ? resize && resize->width == step.width && resize->height == step.height
                     : !resize;
    if (!sizeRight || !eventRight) return 10 + static_cast<int>(i);
    terminal.flush();
  }
  return 0;
}

// Runs `body` in a child whose controlling terminal is a fresh pty, reading what it writes so
// that it never blocks (into `output` when given); the child's exit code, or 128 + its signal.
int runOnPty(const std::function<int()>& body, std::string* output = nullptr) {
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::_exit(body());
  }
  ::close(slave);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) ::kill(child, SIGKILL);  // it hangs
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 50) > 0) {
      char chunk[65536];
      const ssize_t got = ::read(master, chunk, sizeof chunk);
      if (got > 0) {
        if (output != nullptr) output->append(chunk, static_cast<std::size_t>(got));
        continue;
      }
    }
    if (::waitpid(child, &status, WNOHANG) == child) break;
  }
  ::close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(TtyTerminalSize, WildSizesGiveAScreenItCanHold) {
  const int W = kMaxScreenWidth, H = kMaxScreenHeight;
  struct Row {
    const char* what;
    unsigned short columns, rows;
    int width, height;
    std::vector<SizeStep> steps;
  };
  const std::vector<Row> rows = {
      {"from 80x24: to none, to ten thousand, to more, back",
       80,
       24,
       80,
       24,
       {{0, 0, 80, 24, false},  // a size of none is no size: the screen stays
        {10000, 10000, W, H, true},
        {9000, 5000, W, H, false},  // beyond the largest still: no change
        {65535, 65535, W, H, false},
        {1, 1, 1, 1, true},
        {0, 0, 1, 1, false},
        {80, 25, 80, 25, true}}},
      {"starting at ten thousand square", 10000, 10000, W, H, {{100, 30, 100, 30, true}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int verdict =
        runOnPty([&] { return runSteps(row.columns, row.rows, row.width, row.height, row.steps); });
    EXPECT_EQ(verdict, 0) << (verdict >= 10 && verdict < 99 ? "step " + std::to_string(verdict - 10)
                                                            : "the opening");
  }
}

// A size signal whose size reads as before (the terminal shrank and grew back before the read)
// still draws everything again: the terminal lost what it showed beyond the smaller size.
TEST(TtyTerminalSize, ASizeSignalWithTheSizeUnchangedRepaints) {
  std::string output;
  const int verdict = runOnPty(
      [] {
        const winsize size{25, 80, 0, 0};
        ::ioctl(0, TIOCSWINSZ, &size);
        TtyTerminalOpening opening = TtyTerminal::open();
        if (!opening.terminal) return 99;
        Terminal& terminal = *opening.terminal;
        terminal.screen().fill(Cell{'x', 0x07});
        terminal.flush();
        while (terminal.nextEvent(0)) {
        }
        (void)::write(1, "@@", 2);  // what the terminal writes from here on is the answer
        ::raise(SIGWINCH);
        while (terminal.nextEvent(100)) {
        }
        (void)::write(1, "##", 2);
        return 0;
      },
      &output);
  ASSERT_EQ(verdict, 0);
  const std::size_t from = output.find("@@");
  const std::size_t to = output.find("##");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  const std::string answer = output.substr(from, to - from);
  // Every cell again: 80x25 of them.
  EXPECT_GE(std::count(answer.begin(), answer.end(), 'x'), 80 * 25);
}

}  // namespace
}  // namespace quorlane::testing
