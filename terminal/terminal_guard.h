// Holds the process's terminal in the editor's modes and gives it back on every way out: the
// guard's end, exit(), an uncaught exception, a crash, a stop from outside. Signals that ask the
// program to end, or report a new size, are recorded and wake the input wait through a pipe.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

namespace quorlane {

// The terminal's two sets of modes and the bytes that switch its screen between them.
struct TerminalModes {
  termios normal{};   // as found at start; given back on every way out
  termios raw{};      // while the editor holds the terminal
  std::string enter;  // sent after the raw modes are set (alternate screen, mouse, paste, ...)
  std::string leave;  // sent before the normal modes come back; undoes `enter`, in reverse order
};

// What the signals recorded since the last look asked for.
struct GuardSignals {
  bool terminate = false;  // SIGTERM or SIGINT
  bool hangUp = false;     // SIGHUP
  bool resize = false;     // SIGWINCH
  bool continued = false;  // SIGCONT: the raw modes were set again, the screen must be repainted
};

class TerminalGuard {
 public:
  // Installs the handlers and puts the terminal into its raw modes; none, with a one-line
  // reason in `refusal`, when the modes cannot be set or a guard is already active (there is
  // one terminal per process, as there is one set of signal handlers).
  static std::unique_ptr<TerminalGuard> take(int inputFd, int outputFd, const TerminalModes& modes,
                                             std::string& refusal);
  // Gives the terminal back and puts the handlers in force before back in place.
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Gives the terminal back for a while (a child program runs); the handlers stay, but SIGINT
  // and SIGQUIT, which the child's keys raise, are ignored until `retake`.
  void release();
  // Takes it again after `release`. False when the raw modes could not be set.
  bool retake();
  // Whether the raw modes and the editor's screen are in force now: not while released, and not
  // between a stop from outside and the continuation in the foreground.
  bool holding() const;
  // The cursor's shape was set with DECSCUSR: the next way out resets it to the terminal's own
  // (`CSI 0 SP q`) before the leaving sequence, since terminfo entries without `Se` (rxvt,
  // mlterm, screen) would leave the editor's shape under the shell.
  void cursorShapeSet();

  // Readable whenever a signal was recorded; poll it beside the terminal.
  int wakeFd() const;
  // The signals recorded since the last call; empties the wake pipe.
  GuardSignals takeSignals();
  // Changes the bytes sent on every later taking and giving back, for a mode learnt of while
  // running (the terminal answered a query). False, changing nothing, when they are too long.
  bool setSequences(std::string_view enter, std::string_view leave);

 private:
  TerminalGuard() = default;
};

}  // namespace quorlane
