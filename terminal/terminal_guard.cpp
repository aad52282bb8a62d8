// The signal handlers and exit hooks behind TerminalGuard. Everything a handler touches lives in
// one constant-initialised record with no destructor, so a handler that runs during exit, or in
// the middle of a crash, still finds it intact; the give-back itself is `leaveNow`, the one
// routine that every way out calls.
#include "terminal/terminal_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "system/signal_hold.h"
#include "terminal/tty_io.h"

namespace quorlane {

namespace {

// Signals that ask something of the program; the handler only records them.
constexpr int kRequestSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGWINCH};
// Signals that kill the process: the terminal is given back, then the signal takes its course.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL, SIGABRT,
                                 SIGQUIT, SIGSYS, SIGXCPU, SIGXFSZ};
constexpr int kHandledSignals[] = {SIGTERM, SIGINT,  SIGHUP,  SIGWINCH, SIGSEGV,
                                   SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,  SIGQUIT,
                                   SIGSYS,  SIGXCPU, SIGXFSZ, SIGTSTP,  SIGCONT};
constexpr std::size_t kHandledCount = std::size(kHandledSignals);

// Puts the cursor's shape back to the terminal's own default (DECSCUSR 0).
constexpr std::string_view kCursorShapeReset = "\x1b[0 q";
// The longest switching sequence kept; the real ones are well under 100 bytes.
constexpr std::size_t kMaxSequence = 256;
// How long a handler waits for a terminal that does not take output (XOFF, a stalled pty)
// before it gives up, so that a crash never hangs on its way out.
constexpr int kHandlerWriteWaitMs = 250;
// The stack the crash handlers run on when the program has none of its own, so that a stack
// overflow is given back too.
constexpr std::size_t kAltStackSize = 64 * 1024;

enum : unsigned {
  kPendingTerminate = 1u << 0,
  kPendingHangUp = 1u << 1,
  kPendingResize = 1u << 2,
  kPendingContinued = 1u << 3,
};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "signal handlers need lock-free flags");

struct Shared {
  int inputFd = -1;            // the terminal whose modes are switched
  int outputFd = -1;           // where the switching bytes go
  int wakeRead = -1;           // the self-pipe: readable while a wake is pending
  int wakeWrite = -1;          // non-blocking; written by the handlers
  termios normal{};            // the modes given back
  termios raw{};               // the modes taken
  char enter[kMaxSequence]{};  // sent after the raw modes are set
  std::size_t enterLength = 0;
  char leave[kMaxSequence]{};  // sent before the normal modes come back
  std::size_t leaveLength = 0;
  std::atomic<bool> wanted{false};   // the program holds the terminal (taken, not released)
  std::atomic<bool> applied{false};  // the raw modes and screen are in force now
  std::atomic<bool> shaped{false};   // the cursor's shape was set since the terminal was taken
  std::atomic<unsigned> pending{0};  // kPending* bits recorded by the handlers
};

constinit Shared shared;
// Main-context bookkeeping, never read by a handler.
constinit bool active = false;          // a guard exists
constinit bool hooksInstalled = false;  // atexit and the terminate handler
constinit std::terminate_handler previousTerminate = nullptr;
constinit struct sigaction previousActions[kHandledCount] {};
constinit bool replaced[kHandledCount]{};  // previousActions[i] must be put back
alignas(16) constinit char altStack[kAltStackSize]{};
constinit bool altStackOurs = false;

// Gives the terminal back if it is held. Async-signal-safe; the single give-back of every path.
void leaveNow() {
  if (!shared.applied.exchange(false)) return;
  // Nothing more can be done from here when these fail: the terminal is gone or stuck.
  if (shared.shaped.exchange(false))
    (void)writeAll(shared.outputFd, kCursorShapeReset.data(), kCursorShapeReset.size(),
                   kHandlerWriteWaitMs);
  (void)writeAll(shared.outputFd, shared.leave, shared.leaveLength, kHandlerWriteWaitMs);
  (void)setTerminalModes(shared.inputFd, shared.normal);
}

// Takes the terminal into the raw modes and the editor's screen. Async-signal-safe.
bool enterNow(int writeWaitMs) {
  shared.applied.store(true);  // first, so that a crash from here on gives it back
  if (!setTerminalModes(shared.inputFd, shared.raw)) {
    shared.applied.store(false);
    return false;
  }
  return writeAll(shared.outputFd, shared.enter, shared.enterLength, writeWaitMs);
}

void wake() {
  const char byte = 1;
  ssize_t written = 0;
  do {
    written = ::write(shared.wakeWrite, &byte, 1);
  } while (written < 0 && errno == EINTR);
  // A full pipe (EAGAIN) already holds a wake; nothing else can fail on a pipe we own.
}

bool inForeground() {
  const pid_t group = ::tcgetpgrp(shared.inputFd);
  return group >= 0 && group == ::getpgrp();
}

// While a child program has the terminal, the keys that raise SIGINT and SIGQUIT belong to it;
// the editor ignores them then, as a shell does for the command it waits on.
bool keyboardSignalForChild(int signal) {
  return (signal == SIGINT || signal == SIGQUIT) && !shared.wanted.load();
}

void onRequest(int signal) {
  if (keyboardSignalForChild(signal)) return;
  const int savedErrno = errno;
  const unsigned bit = signal == SIGHUP     ? kPendingHangUp
                       : signal == SIGWINCH ? kPendingResize
                                            : kPendingTerminate;
  shared.pending.fetch_or(bit);
  wake();
  errno = savedErrno;
}

void onFatal(int signal) {
  if (keyboardSignalForChild(signal)) return;
  leaveNow();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigemptyset(&fallback.sa_mask);
  (void)::sigaction(signal, &fallback, nullptr);
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, signal);
  (void)::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  // Dies here for a sent signal; a fault returns, repeats its instruction and dies by the
  // default action.
  (void)::raise(signal);
}

// A stop asked from outside (Ctrl-Z arrives as a key). SIGSTOP rather than the default action of
// SIGTSTP, because the kernel ignores the latter in an orphaned process group and the program
// would then go on running with the terminal given back.
void onStop(int /*signal*/) {
  const int savedErrno = errno;
  leaveNow();
  (void)::raise(SIGSTOP);
  errno = savedErrno;
}

// Continued, after a stop or not: in the foreground the terminal is taken again at once, so that
// keys typed from now on arrive raw; the screen is repainted by the program when it wakes.
void onContinue(int /*signal*/) {
  const int savedErrno = errno;
  if (shared.wanted.load() && inForeground()) (void)enterNow(kHandlerWriteWaitMs);
  shared.pending.fetch_or(kPendingContinued);
  wake();
  errno = savedErrno;
}

void onExit() {
  leaveNow();
}

[[noreturn]] void onUncaughtException() {
  leaveNow();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

sigset_t stopSignals() {
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, SIGTSTP);
  ::sigaddset(&set, SIGCONT);
  return set;
}

bool isRequest(int signal) {
  for (const int s : kRequestSignals)
    if (s == signal) return true;
  return false;
}

bool isFatal(int signal) {
  for (const int s : kFatalSignals)
    if (s == signal) return true;
  return false;
}

void restoreHandlers() {
  for (std::size_t i = 0; i < kHandledCount; ++i) {
    // Putting back an action the system handed out cannot fail.
    if (replaced[i]) (void)::sigaction(kHandledSignals[i], &previousActions[i], nullptr);
    replaced[i] = false;
  }
  if (altStackOurs) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    (void)::sigaltstack(&off, nullptr);
    altStackOurs = false;
  }
}

bool installHandlers() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t ours{};
    ours.ss_sp = altStack;
    ours.ss_size = sizeof altStack;
    altStackOurs = ::sigaltstack(&ours, nullptr) == 0;
  }
  for (std::size_t i = 0; i < kHandledCount; ++i) {
    const int signal = kHandledSignals[i];
    struct sigaction action {};
    ::sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (isRequest(signal)) {
      action.sa_handler = onRequest;
      ::sigemptyset(&action.sa_mask);
    } else if (isFatal(signal)) {
      action.sa_handler = onFatal;
      action.sa_flags |= SA_ONSTACK;
    } else {
      action.sa_handler = signal == SIGTSTP ? onStop : onContinue;
      ::sigemptyset(&action.sa_mask);
      ::sigaddset(&action.sa_mask, signal == SIGTSTP ? SIGCONT : SIGTSTP);
    }
    if (::sigaction(signal, nullptr, &previousActions[i]) != 0) return false;
    // A request the program was started with ignored (nohup, a background job) stays ignored.
    if (isRequest(signal) && signal != SIGWINCH && previousActions[i].sa_handler == SIG_IGN)
      continue;
    if (::sigaction(signal, &action, nullptr) != 0) return false;
    replaced[i] = true;
  }
  return true;
}

void closeWakePipe() {
  for (int* fd : {&shared.wakeRead, &shared.wakeWrite}) {
    if (*fd >= 0) (void)::close(*fd);  // a pipe end we own; nothing to do if closing fails
    *fd = -1;
  }
}

bool copySequence(std::string_view bytes, char (&to)[kMaxSequence], std::size_t& length) {
  if (bytes.size() > kMaxSequence) return false;
  std::memcpy(to, bytes.data(), bytes.size());
  length = bytes.size();
  return true;
}

}  // namespace

std::unique_ptr<TerminalGuard> TerminalGuard::take(int inputFd, int outputFd,
                                                   const TerminalModes& modes,
                                                   std::string& refusal) {
  if (active) {
    refusal = "the terminal is already in use by this program";
    return nullptr;
  }
  if (!copySequence(modes.enter, shared.enter, shared.enterLength) ||
      !copySequence(modes.leave, shared.leave, shared.leaveLength)) {
    refusal = "the terminal's set-up sequences are too long";
    return nullptr;
  }
  shared.inputFd = inputFd;
  shared.outputFd = outputFd;
  shared.normal = modes.normal;
  shared.raw = modes.raw;
  shared.pending.store(0);

  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    refusal = std::string("cannot make the signal pipe: ") + std::strerror(errno);
    return nullptr;
  }
  shared.wakeRead = pipeEnds[0];
  shared.wakeWrite = pipeEnds[1];

  if (!installHandlers()) {
    refusal = std::string("cannot install the signal handlers: ") + std::strerror(errno);
    restoreHandlers();
    closeWakePipe();
    return nullptr;
  }
  if (!hooksInstalled) {
    // Registered once for the process; both do nothing while no guard holds the terminal.
    if (std::atexit(onExit) != 0) {
      refusal = "cannot register the exit hook";
      restoreHandlers();
      closeWakePipe();
      return nullptr;
    }
    previousTerminate = std::set_terminate(onUncaughtException);
    hooksInstalled = true;
  }

  std::unique_ptr<TerminalGuard> guard(new TerminalGuard);
  active = true;
  if (!guard->retake()) {
    refusal = std::string("cannot set the terminal's modes: ") + std::strerror(errno);
    return nullptr;  // the guard's end puts everything back
  }
  return guard;
}

TerminalGuard::~TerminalGuard() {
  release();
  restoreHandlers();
  closeWakePipe();
  active = false;
}

void TerminalGuard::release() {
  const SignalHold hold(stopSignals());
  shared.wanted.store(false);
  leaveNow();
}

bool TerminalGuard::retake() {
  const SignalHold hold(stopSignals());
  shared.wanted.store(true);
  return enterNow(-1);
}

bool TerminalGuard::holding() const {
  return shared.applied.load();
}

void TerminalGuard::cursorShapeSet() {
  shared.shaped.store(true);
}

int TerminalGuard::wakeFd() const {
  return shared.wakeRead;
}

GuardSignals TerminalGuard::takeSignals() {
  char drain[64];
  ssize_t got = 0;
  do {
    got = ::read(shared.wakeRead, drain, sizeof drain);
  } while (got > 0 || (got < 0 && errno == EINTR));
  // Stops at EAGAIN: the pipe is empty.
  const unsigned bits = shared.pending.exchange(0);
  GuardSignals signals;
  signals.terminate = (bits & kPendingTerminate) != 0;
  signals.hangUp = (bits & kPendingHangUp) != 0;
  signals.resize = (bits & kPendingResize) != 0;
  signals.continued = (bits & kPendingContinued) != 0;
  return signals;
}

bool TerminalGuard::setSequences(std::string_view enter, std::string_view leave) {
  if (enter.size() > kMaxSequence || leave.size() > kMaxSequence) return false;
  // No handler may send half of the one and half of the other.
  sigset_t handled;
  ::sigemptyset(&handled);
  for (const int signal : kHandledSignals) ::sigaddset(&handled, signal);
  const SignalHold hold(handled);
  return copySequence(enter, shared.enter, shared.enterLength) &&
         copySequence(leave, shared.leave, shared.leaveLength);
}

}  // namespace quorlane
