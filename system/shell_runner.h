// Starting another program and waiting for it: the user's command interpreter on the program's
// own terminal, or a program with arguments handed over as they are, with no shell reading them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorlane {

enum class RunStatus : std::uint8_t {
  Exited,       // the program ended by itself; `code` is its exit status
  Signalled,    // a signal ended it; `code` is the signal's number
  CannotStart,  // it could not be started; `code` is the error number
};

struct [[nodiscard]] RunOutcome {
  RunStatus status;  // how the program ended, or that it never ran
  int code;          // exit status, signal number or error number, as `status` says
  bool ok() const { return status == RunStatus::Exited && code == 0; }
};

// The command interpreter the user chose: SHELL, or /bin/sh when it is unset or empty.
std::string shellPath();
// Runs that interpreter with no arguments, so that it talks to the user on the terminal, and
// waits until it ends. The caller hands the terminal over first and takes it back after.
RunOutcome runShell();
// Runs `arguments[0]` (searched in PATH when it holds no slash) with `arguments` as its argument
// vector and waits until it ends.
RunOutcome runProgram(std::span<const std::string> arguments);

}  // namespace quorlane
