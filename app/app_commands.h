// The program's own commands: those of the menus that the application itself carries out, and
// the two menu items that are there to be chosen and change nothing.
#pragma once

#include <cstdint>

namespace quorlane {

inline constexpr std::uint16_t CmdNew = 30;              // a new untitled window
inline constexpr std::uint16_t CmdOpen = 31;             // the open-file dialog
inline constexpr std::uint16_t CmdSaveAll = 34;          // "Save all": no effect
inline constexpr std::uint16_t CmdChangeDir = 35;        // the change-directory dialog
inline constexpr std::uint16_t CmdCloseAll = 37;         // "Close all": no effect
inline constexpr std::uint16_t CmdAbout = 1002;          // the version box
inline constexpr std::uint16_t CmdCalendar = 1004;       // a new calendar window
inline constexpr std::uint16_t CmdCalculator = 1006;     // a new calculator
inline constexpr std::uint16_t CmdShowClipboard = 1012;  // the clipboard window, on top
inline constexpr std::uint16_t CmdQuickHelp = 1013;      // the key summary box

}  // namespace quorlane
