#include "system/shell_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "system/signal_hold.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

// Sets SHELL for the life of the object, or removes it, and puts back what was there.
class ShellVariable {
 public:
  explicit ShellVariable(const char* value) {
    if (const char* old = std::getenv("SHELL")) saved_ = old;
    if (value != nullptr) {
      ::setenv("SHELL", value, 1);
    } else {
      ::unsetenv("SHELL");
    }
  }
  ~ShellVariable() {
    if (saved_) {
      ::setenv("SHELL", saved_->c_str(), 1);
    } else {
      ::unsetenv("SHELL");
    }
  }
  ShellVariable(const ShellVariable&) = delete;
  ShellVariable& operator=(const ShellVariable&) = delete;

 private:
  std::optional<std::string> saved_;
};

TEST(ShellRunnerTest, ShellIsTheUsersChoiceElseTheSystemShell) {
  const struct {
    const char* value;
    const char* expected;
  } cases[] = {
      {"/bin/bash", "/bin/bash"},
      {"/usr/local/bin/fish", "/usr/local/bin/fish"},
      {"", "/bin/sh"},
      {nullptr, "/bin/sh"},
  };
  for (const auto& c : cases) {
    const ShellVariable shell(c.value);
    EXPECT_EQ(shellPath(), c.expected) << (c.value ? c.value : "(unset)");
  }
}

TEST(ShellRunnerTest, RunsTheShellWithoutArgumentsAndWaitsForIt) {
  ScratchDirectory dir;
  const std::string script = dir / "shell";
  const std::string trace = dir / "trace";
  // The pause shows that the runner waits: the trace is complete only when the shell has ended.
  writeFile(script, "#!/bin/sh\nprintf '%s' \"$#\" > '" + trace + "'\nsleep 0.2\nprintf done >> '" +
                        trace + "'\nexit 7\n");
  ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
  const ShellVariable shell(script.c_str());

  const RunOutcome outcome = runShell();
  EXPECT_EQ(outcome.status, RunStatus::Exited);
  EXPECT_EQ(outcome.code, 7);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(readFile(trace), "0done");
}

TEST(ShellRunnerTest, ShellThatCannotStartIsToldAsSuch) {
  ScratchDirectory dir;
  writeFile(dir / "not-executable", "#!/bin/sh\n");
  const struct {
    std::string shell;
    int error;
  } cases[] = {
      {dir / "missing", ENOENT},
      {dir / "not-executable", EACCES},
  };
  for (const auto& c : cases) {
    const ShellVariable shell(c.shell.c_str());
    const RunOutcome outcome = runShell();
    EXPECT_EQ(outcome.status, RunStatus::CannotStart) << c.shell;
    EXPECT_EQ(outcome.code, c.error) << c.shell;
  }
}

TEST(ShellRunnerTest, ProgramGetsItsArgumentsAsTheyAre) {
  ScratchDirectory dir;
  const std::string out = dir / "out";
  // Each argument reaches the program as one, with no shell reading the quotes, spaces and
  // substitutions inside it.
  const std::string tricky = "a b;$(touch " + dir.path() + "/hacked) 'q' \"*\"";
  const std::vector<std::string> arguments = {"sh", "-c",   "printf '%s|' \"$@\" > \"$0\"",
                                              out,  tricky, ""};
  const RunOutcome outcome = runProgram(arguments);
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(readFile(out), tricky + "||");
  EXPECT_NE(::access((dir / "hacked").c_str(), F_OK), 0);
}

TEST(ShellRunnerTest, OutcomeTellsExitStatusSignalAndFailureToStart) {
  const struct {
    std::vector<std::string> arguments;
    RunStatus status;
    int code;
  } cases[] = {
      {{"/bin/sh", "-c", "exit 0"}, RunStatus::Exited, 0},
      {{"/bin/sh", "-c", "exit 3"}, RunStatus::Exited, 3},
      {{"/bin/sh", "-c", "exit 255"}, RunStatus::Exited, 255},
      {{"/bin/sh", "-c", "kill -TERM $$"}, RunStatus::Signalled, SIGTERM},
      // The runner ignores the keyboard signals while it waits; the child must not inherit that.
      {{"/bin/sh", "-c", "kill -INT $$"}, RunStatus::Signalled, SIGINT},
      {{"/bin/sh", "-c", "kill -QUIT $$"}, RunStatus::Signalled, SIGQUIT},
      {{"/quorlane-no-such-directory/program"}, RunStatus::CannotStart, ENOENT},
      {{}, RunStatus::CannotStart, EINVAL},
  };
  for (const auto& c : cases) {
    const RunOutcome outcome = runProgram(c.arguments);
    const std::string label = c.arguments.empty() ? "(none)" : c.arguments.back();
    EXPECT_EQ(outcome.status, c.status) << label;
    EXPECT_EQ(outcome.code, c.code) << label;
  }
}

TEST(ShellRunnerTest, ChildStartsFreeOfTheSignalsThisProgramHolds) {
  sigset_t held;
  ::sigemptyset(&held);
  ::sigaddset(&held, SIGTERM);
  const SignalHold hold(held);
  const std::vector<std::string> arguments = {"/bin/sh", "-c", "kill -TERM $$; exit 9"};
  const RunOutcome outcome = runProgram(arguments);
  EXPECT_EQ(outcome.status, RunStatus::Signalled);
  EXPECT_EQ(outcome.code, SIGTERM);
}

TEST(ShellRunnerTest, KeyboardSignalsReachOnlyTheChildWhileItRuns) {
  // The child sends SIGINT to its parent, as a Ctrl-C on the shared terminal would; the runner
  // must outlive it and give back the disposition it found.
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &before), 0);
  const std::vector<std::string> arguments = {"/bin/sh", "-c", "kill -INT $PPID; exit 4"};
  const RunOutcome outcome = runProgram(arguments);
  EXPECT_EQ(outcome.status, RunStatus::Exited);
  EXPECT_EQ(outcome.code, 4);
  struct sigaction after {};
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace quorlane::testing
