// The accessories' commands: the broadcast a calculator button sends to its dialog. It lies
// below 256 with the framework's and the editor's, numbered apart from both.
#pragma once

#include <cstdint>

namespace quorlane {

inline constexpr std::uint16_t CmdCalculatorKey = 100;  // broadcast; info: the pressed button

}  // namespace quorlane
