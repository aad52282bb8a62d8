// The program's own commands: those of the menus that the application itself carries out, and
// the two menu items that are there to be chosen and change nothing.
#pragma once

#include <cstdint>

#include "framework/core/commands.h"

namespace quorlane {

// The numbers of the program's commands (framework/core/commands.h tells how a number is chosen).
inline constexpr CommandRange kAppCommandRanges[] = {
    {30, 31}, {34, 35}, {37, 49}, {150, 255}, {1000, 1014}};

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

// Every command above, for the check.
inline constexpr std::uint16_t kAppCommands[] = {
    CmdNew,   CmdOpen,     CmdSaveAll,    CmdChangeDir,     CmdCloseAll,
    CmdAbout, CmdCalendar, CmdCalculator, CmdShowClipboard, CmdQuickHelp};

}  // namespace quorlane
