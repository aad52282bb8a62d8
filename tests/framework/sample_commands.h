// Commands of a sample program for the framework's tests: the menus and status lines the tests
// build need commands of their own, some below 256 so that they can be disabled.
#pragma once

#include <cstdint>

namespace quorlane::testing {

inline constexpr std::uint16_t CmdCut = 20;
inline constexpr std::uint16_t CmdCopy = 21;
inline constexpr std::uint16_t CmdPaste = 22;
inline constexpr std::uint16_t CmdUndo = 23;
inline constexpr std::uint16_t CmdNew = 30;
inline constexpr std::uint16_t CmdOpen = 31;
inline constexpr std::uint16_t CmdSave = 32;
inline constexpr std::uint16_t CmdSaveAs = 33;
inline constexpr std::uint16_t CmdChangeDir = 35;
inline constexpr std::uint16_t CmdFind = 82;
inline constexpr std::uint16_t CmdReplace = 83;
inline constexpr std::uint16_t CmdAbout = 1002;
inline constexpr std::uint16_t CmdQuickHelp = 1013;
inline constexpr std::uint16_t CmdConvertFromWin = 1015;

}  // namespace quorlane::testing
