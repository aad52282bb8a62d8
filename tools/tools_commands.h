// The accessories' commands: the broadcast a calculator button sends to its dialog. It lies
// below 256 with the framework's and the editor's, numbered apart from both.
#pragma once

#include <cstdint>

#include "framework/core/commands.h"

namespace quorlane {

// The numbers of the accessories' commands (framework/core/commands.h tells how a number is
// chosen).
inline constexpr CommandRange kToolsCommandRanges[] = {{100, 149}, {900, 999}};

inline constexpr std::uint16_t CmdCalculatorKey = 100;  // broadcast; info: the pressed button

// Every command above, for the check.
inline constexpr std::uint16_t kToolsCommands[] = {CmdCalculatorKey};

}  // namespace quorlane
