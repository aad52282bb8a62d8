// Keeps a set of signals blocked while the object lives, so that they arrive only after a piece
// of work that must not be cut short; the mask in force before is restored at the end.
#pragma once

#include <csignal>

namespace quorlane {

class SignalHold {
 public:
  // Blocks `signals` on top of the signals already blocked.
  explicit SignalHold(const sigset_t& signals);
  // Restores the mask in force before; signals that came meanwhile are delivered then.
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

  // The mask in force before the hold.
  const sigset_t& previousMask() const { return previous_; }

 private:
  sigset_t previous_{};  // the mask to restore
  bool held_ = false;    // whether the block took effect (valid sets never fail) and must be undone
};

}  // namespace quorlane
