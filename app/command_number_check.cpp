// The check, at compile time, that the program's commands cannot be mistaken for one another:
// no two share a number, each lies in the ranges its header gives, and no two headers' ranges
// meet, so a number that is free in a header's own ranges meets no command of another layer.
// It lives here because only the program sees every layer's commands.
#include <cstdint>
#include <span>

#include "app/app_commands.h"
#include "editor/editor_commands.h"
#include "framework/core/commands.h"
#include "framework/dialogs/file_dialog_commands.h"
#include "tools/tools_commands.h"

namespace quorlane {
namespace {

// One header's commands and the ranges they are numbered in.
struct CommandHeader {
  std::span<const std::uint16_t> commands;
  std::span<const CommandRange> ranges;
};

constexpr CommandHeader kHeaders[] = {
    {kFrameworkCommands, kFrameworkCommandRanges},
    {kFileDialogCommands, kFileDialogCommandRanges},
    {kEditorCommands, kEditorCommandRanges},
    {kToolsCommands, kToolsCommandRanges},
    {kAppCommands, kAppCommandRanges},
};

// What the searches below find when all is well.
constexpr int kNone = -1;

constexpr bool holds(std::span<const CommandRange> ranges, int number) {
  for (const CommandRange& range : ranges)
    if (number >= range.first && number <= range.last) return true;
  return false;
}

// How many of the program's commands have `number`.
constexpr int commandsNumbered(int number) {
  int count = 0;
  for (const CommandHeader& header : kHeaders)
    for (const std::uint16_t command : header.commands)
      if (command == number) ++count;
  return count;
}

// The first number that two commands share, or kNone.
constexpr int sharedNumber() {
  for (const CommandHeader& header : kHeaders)
    for (const std::uint16_t command : header.commands)
      if (commandsNumbered(command) > 1) return command;
  return kNone;
}

// The first command that lies outside its header's ranges, or kNone.
constexpr int strayCommand() {
  for (const CommandHeader& header : kHeaders)
    for (const std::uint16_t command : header.commands)
      if (!holds(header.ranges, command)) return command;
  return kNone;
}

// The first number that the ranges of two headers both hold, or kNone.
constexpr int sharedRangeNumber() {
  for (const CommandHeader& header : kHeaders)
    for (const CommandHeader& other : kHeaders)
      if (&other != &header)
        for (const CommandRange& range : header.ranges)
          for (int number = range.first; number <= range.last; ++number)
            if (holds(other.ranges, number)) return number;
  return kNone;
}

// Each failure names its number: the left side of the comparison the compiler shows.
static_assert(sharedNumber() == kNone, "two commands share one number");
static_assert(strayCommand() == kNone, "a command lies outside its header's ranges");
static_assert(sharedRangeNumber() == kNone, "the ranges of two headers meet");

}  // namespace
}  // namespace quorlane
