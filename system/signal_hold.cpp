// The mask changes behind SignalHold.
#include "system/signal_hold.h"

namespace quorlane {

SignalHold::SignalHold(const sigset_t& signals) {
  held_ = ::sigprocmask(SIG_BLOCK, &signals, &previous_) == 0;
  if (!held_) ::sigemptyset(&previous_);
}

SignalHold::~SignalHold() {
  // Restoring a mask that the system handed out cannot fail.
  if (held_) (void)::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace quorlane
