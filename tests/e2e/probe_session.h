// The probe program in a pseudo-terminal, with the log of the events it decoded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/probe_layout.h"
#include "tests/e2e/pty_session.h"

namespace quorlane::testing {

class ProbeSession {
 public:
  // Starts the probe with a fresh log and `arguments` after it; `ready()` tells whether its first
  // frame arrived.
  explicit ProbeSession(PtyOptions options = {}, const std::vector<std::string>& arguments = {});
  ~ProbeSession();
  ProbeSession(const ProbeSession&) = delete;
  ProbeSession& operator=(const ProbeSession&) = delete;

  bool ready() const { return ready_; }
  PtySession& pty() { return *pty_; }
  VirtualScreen& screen() { return pty_->screen(); }

  // The events logged so far, one line each.
  std::vector<std::string> log() const;
  // Waits until at least `count` events are logged.
  bool waitForLog(std::size_t count, int waitMs = kDefaultWaitMs);
  // Sends bytes and returns the events logged since, once `expected` of them arrived (or the
  // wait ran out).
  std::vector<std::string> exchange(std::string_view bytes, std::size_t expected);

  // The probe's path, for runs outside a pseudo-terminal.
  static std::string program();

 private:
  std::string logPath_;
  std::unique_ptr<PtySession> pty_;
  bool ready_ = false;
};

// An event line as the probe writes it.
std::string keyLine(unsigned code, unsigned modifiers);

}  // namespace quorlane::testing
