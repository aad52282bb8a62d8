// The guard on a pseudo-terminal: the modes it sets and gives back, the signals it records, and
// every way out of a child process that holds it (the child is the pty's session leader, as a
// program started from a shell is).
#include "terminal/terminal_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "terminal/tty_io.h"

namespace quorlane::testing {
namespace {

constexpr const char* kEnter = "<enter>";
constexpr const char* kLeave = "<leave>";
constexpr int kWaitMs = 5000;

// A pseudo-terminal pair; the slave keeps the modes that the tests read back.
struct Pty {
  int master = -1;
  int slave = -1;

  Pty() {
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    ::close(master);
    ::close(slave);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  termios modes() const {
    termios now{};
    getTerminalModes(slave, now);
    return now;
  }
  // Reads what the program wrote until `needle` arrives (true) or the wait runs out.
  bool readUntil(const std::string& needle, std::string& seen, int waitMs = kWaitMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (seen.find(needle) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd ready{master, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[512];
      const ssize_t got = ::read(master, chunk, sizeof chunk);
      if (got > 0) seen.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
  }
};

bool isRaw(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 &&
         (modes.c_iflag & (IXON | ICRNL)) == 0 && (modes.c_oflag & OPOST) == 0;
}

TerminalModes modesFor(int fd) {
  TerminalModes modes;
  getTerminalModes(fd, modes.normal);
  modes.raw = rawModesFrom(modes.normal);
  modes.enter = kEnter;
  modes.leave = kLeave;
  return modes;
}

bool waitReadable(int fd, int waitMs) {
  pollfd ready{fd, POLLIN, 0};
  return ::poll(&ready, 1, waitMs) == 1;
}

TEST(TerminalGuardTest, TakesRawModesAndGivesThemBack) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  const termios before = pty.modes();
  ASSERT_FALSE(isRaw(before));
  std::string seen;
  {
    std::string refusal;
    auto guard = TerminalGuard::take(pty.slave, pty.slave, modesFor(pty.slave), refusal);
    ASSERT_NE(guard, nullptr) << refusal;
    EXPECT_TRUE(guard->holding());
    EXPECT_TRUE(isRaw(pty.modes()));
    EXPECT_TRUE(pty.readUntil(kEnter, seen));

    std::string second;
    EXPECT_EQ(TerminalGuard::take(pty.slave, pty.slave, modesFor(pty.slave), second), nullptr);
    EXPECT_FALSE(second.empty());

    guard->release();
    EXPECT_FALSE(guard->holding());
    EXPECT_FALSE(isRaw(pty.modes()));
    EXPECT_TRUE(pty.readUntil(kLeave, seen));
    ASSERT_TRUE(guard->retake());
    EXPECT_TRUE(isRaw(pty.modes()));
  }
  EXPECT_EQ(pty.modes().c_lflag, before.c_lflag);
  EXPECT_EQ(pty.modes().c_iflag, before.c_iflag);
  EXPECT_EQ(pty.modes().c_oflag, before.c_oflag);
  // enter, leave (release), enter (retake), leave (end): each once, in that order.
  EXPECT_TRUE(pty.readUntil("<enter><leave><enter><leave>", seen, 500));
  EXPECT_EQ(seen, "<enter><leave><enter><leave>");
}

// The shape goes back to the terminal's own on the way out after one was set, and only then.
TEST(TerminalGuardTest, ResetsTheCursorShapeOnlyOnceOneWasSet) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  std::string seen;
  {
    std::string refusal;
    auto guard = TerminalGuard::take(pty.slave, pty.slave, modesFor(pty.slave), refusal);
    ASSERT_NE(guard, nullptr) << refusal;
    guard->release();  // no shape set yet
    ASSERT_TRUE(guard->retake());
    guard->cursorShapeSet();
    guard->release();
    ASSERT_TRUE(guard->retake());  // the shape is not set again before the end
  }
  const std::string expected = "<enter><leave><enter>\x1b[0 q<leave><enter><leave>";
  EXPECT_TRUE(pty.readUntil(expected, seen, 500));
  EXPECT_EQ(seen, expected);
}

TEST(TerminalGuardTest, RefusesTooLongSequencesAndStaysFree) {
  Pty pty;
  TerminalModes modes = modesFor(pty.slave);
  modes.enter.assign(1000, 'x');
  std::string refusal;
  EXPECT_EQ(TerminalGuard::take(pty.slave, pty.slave, modes, refusal), nullptr);
  EXPECT_FALSE(refusal.empty());
  EXPECT_FALSE(isRaw(pty.modes()));
  // The refused attempt left nothing behind: a proper one succeeds.
  auto guard = TerminalGuard::take(pty.slave, pty.slave, modesFor(pty.slave), refusal);
  EXPECT_NE(guard, nullptr) << refusal;
}

struct RequestCase {
  const char* name;
  int signal;
  bool GuardSignals::*flag;
};

void PrintTo(const RequestCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalGuardRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(TerminalGuardRequestTest, IsRecordedAndWakesThePipe) {
  const RequestCase& c = GetParam();
  Pty pty;
  std::string refusal;
  auto guard = TerminalGuard::take(pty.slave, pty.slave, modesFor(pty.slave), refusal);
  ASSERT_NE(guard, nullptr) << refusal;
  EXPECT_FALSE(waitReadable(guard->wakeFd(), 0));
  ASSERT_EQ(::raise(c.signal), 0);
  EXPECT_TRUE(waitReadable(guard->wakeFd(), kWaitMs));
  GuardSignals got = guard->takeSignals();
  EXPECT_TRUE(got.*c.flag);
  // Only that one, and the pipe is empty again.
  int set = got.terminate + got.hangUp + got.resize + got.continued;
  EXPECT_EQ(set, 1);
  EXPECT_FALSE(waitReadable(guard->wakeFd(), 0));
  // The terminal is still held: a request asks the program, it does not end it.
  EXPECT_TRUE(isRaw(pty.modes()));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalGuardRequestTest,
                         ::testing::Values(RequestCase{"Term", SIGTERM, &GuardSignals::terminate},
                                           RequestCase{"Int", SIGINT, &GuardSignals::terminate},
                                           RequestCase{"Hup", SIGHUP, &GuardSignals::hangUp},
                                           RequestCase{"Winch", SIGWINCH, &GuardSignals::resize}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TerminalGuardTest, KeyboardInterruptWhileReleasedBelongsToTheChild) {
  Pty pty;
  std::string refusal;
  auto guard = TerminalGuard::take(pty.slave, pty.slave, modesFor(pty.slave), refusal);
  ASSERT_NE(guard, nullptr) << refusal;
  guard->release();
  ASSERT_EQ(::raise(SIGINT), 0);
  EXPECT_FALSE(guard->takeSignals().terminate);
  // SIGTERM still asks the program to end, shell or not.
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_TRUE(guard->takeSignals().terminate);
  ASSERT_TRUE(guard->retake());
  ASSERT_EQ(::raise(SIGINT), 0);
  EXPECT_TRUE(guard->takeSignals().terminate);
}

TEST(TerminalGuardTest, PutsBackTheHandlersFoundBefore) {
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  {
    Pty pty;
    std::string refusal;
    auto guard = TerminalGuard::take(pty.slave, pty.slave, modesFor(pty.slave), refusal);
    ASSERT_NE(guard, nullptr) << refusal;
    struct sigaction during {};
    ::sigaction(SIGTERM, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(TerminalGuardTest, LeavesAHangUpSignalIgnoredAtStartIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
  {
    Pty pty;
    std::string refusal;
    auto guard = TerminalGuard::take(pty.slave, pty.slave, modesFor(pty.slave), refusal);
    ASSERT_NE(guard, nullptr) << refusal;
    struct sigaction during {};
    ::sigaction(SIGHUP, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);  // started under nohup: stays so
  }
  ::sigaction(SIGHUP, &before, nullptr);
}

// ---- Ways out of a process that holds the terminal ----

// Keeps a guard alive past main's scope, for the exit hook to find.
TerminalGuard* keptGuard = nullptr;

enum class Outcome { Exits, Signal };

// What the child does while it holds the terminal; returns its exit status.
using ChildBody = std::function<int(std::unique_ptr<TerminalGuard>&)>;

// Runs the body as a program's main would: an exception that escapes it is uncaught.
int runAsMain(const ChildBody& body, std::unique_ptr<TerminalGuard>& guard) noexcept {
  return body(guard);
}

struct WayOut {
  const char* name;
  ChildBody act;  // runs in the child
  Outcome outcome;
  int value;  // exit status or signal number
};

// Forks a child that takes the pty as its controlling terminal, takes a guard on it, and then
// runs `body`; returns the wait status once it ended, with what the child wrote in `seen`.
int runChild(Pty& pty, const ChildBody& body, std::string& seen,
             const std::function<void(pid_t)>& whileRunning = {}) {
  // Else a child that exits through exit() writes what the test program's stdout still buffers
  // to the pty, after the sequences it is checked for.
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setsid();
    ::ioctl(pty.slave, TIOCSCTTY, 0);
    ::dup2(pty.slave, 0);
    ::dup2(pty.slave, 1);
    std::string refusal;
    auto guard = TerminalGuard::take(0, 1, modesFor(0), refusal);
    if (!guard) ::_exit(99);
    const int verdict = runAsMain(body, guard);
    guard.reset();
    ::_exit(verdict);
  }
  if (!pty.readUntil(kEnter, seen)) {
    ::kill(child, SIGKILL);
  } else if (whileRunning) {
    whileRunning(child);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  pty.readUntil(kLeave, seen, 500);
  return status;
}

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

class TerminalGuardWayOutTest : public ::testing::TestWithParam<WayOut> {};

TEST_P(TerminalGuardWayOutTest, GivesTheTerminalBack) {
  const WayOut& way = GetParam();
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  const termios before = pty.modes();
  std::string seen;
  const int status = runChild(pty, way.act, seen);
  if (way.outcome == Outcome::Exits) {
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), way.value);
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), way.value);
  }
  EXPECT_EQ(seen, std::string(kEnter) + kLeave);
  EXPECT_FALSE(isRaw(pty.modes()));
  EXPECT_EQ(pty.modes().c_lflag, before.c_lflag);
}

// A crash after the shape was set resets it too: the handlers give back through the same path.
TEST(TerminalGuardTest, ResetsTheCursorShapeOnACrash) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  std::string seen;
  const int status = runChild(
      pty,
      [](auto& guard) -> int {
        guard->cursorShapeSet();
        std::abort();
      },
      seen);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(seen, std::string(kEnter) + "\x1b[0 q" + kLeave);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TerminalGuardWayOutTest,
    ::testing::Values(
        WayOut{"GuardEnds", [](auto&) { return 0; }, Outcome::Exits, 0},
        WayOut{"ExitWithGuardAlive",
               [](auto& guard) -> int {
                 keptGuard = guard.release();
                 std::exit(3);
               },
               Outcome::Exits, 3},
        WayOut{"UncaughtException", [](auto&) -> int { throw std::runtime_error("lost"); },
               Outcome::Signal, SIGABRT},
        WayOut{"Abort", [](auto&) -> int { std::abort(); }, Outcome::Signal, SIGABRT},
        WayOut{"BadAddress",
               [](auto&) {
                 volatile std::uintptr_t address = 64;
                 *reinterpret_cast<volatile int*>(address) = 1;
                 return 0;
               },
               Outcome::Signal, SIGSEGV},
        WayOut{"SentSegv", [](auto&) { return ::raise(SIGSEGV); }, Outcome::Signal, SIGSEGV},
        WayOut{"SentBus", [](auto&) { return ::raise(SIGBUS); }, Outcome::Signal, SIGBUS},
        WayOut{"SentFpe", [](auto&) { return ::raise(SIGFPE); }, Outcome::Signal, SIGFPE},
        WayOut{"SentIll", [](auto&) { return ::raise(SIGILL); }, Outcome::Signal, SIGILL},
        WayOut{"SentQuit", [](auto&) { return ::raise(SIGQUIT); }, Outcome::Signal, SIGQUIT}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TerminalGuardTest, StopFromOutsideGivesBackAndContinueTakesAgain) {
  Pty pty;
  std::string seen;
  bool stoppedGaveBack = false;
  bool continuedTookAgain = false;
  const int status = runChild(
      pty,
      [](auto& guard) {
        // Waits for the continuation, then reports through the exit status what it saw.
        for (int i = 0; i < 100; ++i) {
          pollfd ready{guard->wakeFd(), POLLIN, 0};
          if (::poll(&ready, 1, 100) != 1 || !guard->takeSignals().continued) continue;
          if (!guard->holding()) return 7;
          // Stays until the parent has looked at the modes and types a key.
          pollfd key{0, POLLIN, 0};
          return ::poll(&key, 1, kWaitMs) == 1 ? 0 : 9;
        }
        return 8;
      },
      seen,
      [&](pid_t child) {
        ::kill(child, SIGTSTP);
        int stopped = 0;
        if (::waitpid(child, &stopped, WUNTRACED) != child || !WIFSTOPPED(stopped)) return;
        stoppedGaveBack = !isRaw(pty.modes()) && pty.readUntil(kLeave, seen);
        ::kill(child, SIGCONT);
        continuedTookAgain = pty.readUntil(std::string(kLeave) + kEnter, seen);
        continuedTookAgain = continuedTookAgain && isRaw(pty.modes());
        (void)::write(pty.master, "x", 1);
      });
  EXPECT_TRUE(stoppedGaveBack);
  EXPECT_TRUE(continuedTookAgain);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quorlane::testing
