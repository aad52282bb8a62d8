// A program run in a tmux window on a server of its own, for the end-to-end tests that need a
// real terminal multiplexer in between: tmux translates its key names into the sequences it
// sends to the program, in the forms tmux and screen use.
#pragma once

#include <string>
#include <vector>

namespace quorlane::testing {

class TmuxSession {
 public:
  // Starts `command` (words, each quoted for the shell) in a detached window of that size,
  // with TERM=tmux-256color; `started()` tells whether tmux is there and took it.
  TmuxSession(const std::vector<std::string>& command, int columns, int rows);
  // Ends the server and everything in it.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  // Types keys by tmux's names ("Up", "C-F5", "M-x"); false when tmux refused.
  bool sendKeys(const std::vector<std::string>& keys);
  // The window's text as tmux shows it.
  std::string capture();

 private:
  bool tmux(std::vector<std::string> arguments, std::string* out = nullptr);

  std::string socket_;  // the server's socket (-S), private to this session
  bool started_ = false;
};

}  // namespace quorlane::testing
