// The disposition changes behind SignalIgnore.
#include "system/signal_ignore.h"

namespace quorlane {

SignalIgnore::SignalIgnore(int signal) : signal_(signal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  ignored_ = ::sigaction(signal_, &ignore, &previous_) == 0;
}

SignalIgnore::~SignalIgnore() {
  // Putting back a disposition that the system handed out cannot fail.
  if (ignored_) (void)::sigaction(signal_, &previous_, nullptr);
}

}  // namespace quorlane
