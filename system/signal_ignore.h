// Ignores a signal while the object lives, for a piece of work that must see the failure a
// signal comes with instead of being ended by it; the disposition in force before is restored.
#pragma once

#include <csignal>

namespace quorlane {

class SignalIgnore {
 public:
  // Sets `signal` to be ignored.
  explicit SignalIgnore(int signal);
  // Restores the disposition in force before.
  ~SignalIgnore();
  SignalIgnore(const SignalIgnore&) = delete;
  SignalIgnore& operator=(const SignalIgnore&) = delete;

 private:
  int signal_;                    // the signal ignored
  struct sigaction previous_ {};  // its disposition before
  bool ignored_ = false;          // whether the change took effect and must be undone
};

}  // namespace quorlane
