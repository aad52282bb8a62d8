// A program run in a pseudo-terminal for the end-to-end tests: the harness is the terminal. It
// types byte sequences as a real terminal would send them, changes the window size, sends
// signals, and feeds everything the program writes to a VirtualScreen. Every wait has a limit.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/virtual_screen.h"

namespace quorlane::testing {

// How long a wait lasts at most before the test gives up.
inline constexpr int kDefaultWaitMs = 3000;

// A resource limit set in the program's process before it starts (setrlimit).
struct ResourceLimit {
  int resource;  // RLIMIT_FSIZE and the like
  rlim_t soft;   // the limit that applies
  rlim_t hard;   // the ceiling the program may raise it to
};

struct PtyOptions {
  int columns = 80;                     // the window's width at start
  int rows = 25;                        // and its height
  std::string term = "xterm-256color";  // TERM for the program; empty leaves it unset
  std::vector<std::pair<std::string, std::string>> environment;  // further variables to set
  bool ignoreHangUpSignal = false;    // start it with SIGHUP ignored, as nohup does
  bool alternateScreen = true;        // the emulator has an alternate screen (GNU screen by default
                                      // has none)
  std::string workingDirectory;       // where the program starts, of any length; empty keeps the
                                      // harness's
  std::vector<ResourceLimit> limits;  // set before the program starts
  bool unprivileged = false;          // runs it as the user nobody (the tests run as root); a
                                      // program out of that user's reach runs from a copy
  std::string shownBefore;            // what the emulator shows before the program starts (a
                                      // shell's earlier lines), fed to it first
};

class PtySession {
 public:
  // Starts argv[0] with the given arguments; `started()` tells whether that worked.
  explicit PtySession(const std::vector<std::string>& argv, PtyOptions options = {});
  // Kills the program if it is still running.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return child_ > 0; }
  pid_t pid() const { return child_; }

  // Sends bytes as keys typed, mouse reports or pasted text.
  void send(std::string_view bytes);
  // Changes the window size; the kernel then sends the program SIGWINCH.
  void resize(int columns, int rows);
  void signal(int number);
  // Closes the terminal's side: the program's terminal goes away.
  void hangUp();

  // Reads what the program writes until `ready` holds or the wait runs out.
  bool waitFor(const std::function<bool()>& ready, int waitMs = kDefaultWaitMs);
  // Reads what the program writes for `ms` milliseconds.
  void pump(int ms);
  // Waits for the program to end and returns its wait status; none if it did not end in time.
  std::optional<int> waitExit(int waitMs = kDefaultWaitMs);
  // Waits for the program to stop (SIGTSTP and the like).
  bool waitStopped(int waitMs = kDefaultWaitMs);

  VirtualScreen& screen() { return screen_; }
  // Every byte the program wrote so far.
  const std::string& output() const { return output_; }

 private:
  // Reads what is there, waiting at most `waitMs` for the first bytes; false at end of output.
  bool readOnce(int waitMs);
  void drain();

  VirtualScreen screen_;
  pid_t child_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  std::string output_;
};

// A wait status as text, for failure messages.
std::string describeStatus(int status);
// Whether a wait status is that of a program that ended by itself with `code`.
bool exitedWith(int status, int code);

}  // namespace quorlane::testing
