// The program's command line as the shell split it: each argument is one file name or pattern
// (spaces inside it kept); --help and --version print and end; -- ends the options, so that a
// name starting with '-' can follow it; any other argument starting with '-' before it is an
// unknown option.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorlane {

struct CommandLine {
  enum class Action { Edit, Help, Version, Error };
  Action action = Action::Edit;
  std::vector<std::string> names;  // the names and patterns to open, in order (Edit)
  std::string error;               // the one-line message (Error)
};

// Reads `arguments` (argv without the program's own name).
CommandLine parseCommandLine(std::span<const char* const> arguments);

// What --help and --version print.
std::string usageText();
std::string versionText();

// The line standard error gets for `message`: after the program's name, with the control bytes of
// the names and arguments in it escaped, so that none acts on the user's terminal.
std::string errorLine(std::string_view message);

// Writes `text` to `stream` and flushes it: false when it could not all be written (a full
// disk, a closed pipe), so that what was asked for is not reported as done.
[[nodiscard]] bool writeAll(std::FILE* stream, std::string_view text);

}  // namespace quorlane
