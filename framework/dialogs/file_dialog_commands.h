// Commands that the file and change-directory dialogs pass among their own controls. They lie
// above 255, so no command set can disable them.
#pragma once

#include <cstdint>

#include "framework/core/commands.h"

namespace quorlane {

// The numbers of these commands (framework/core/commands.h tells how a number is chosen).
inline constexpr CommandRange kFileDialogCommandRanges[] = {{700, 799}};

inline constexpr std::uint16_t CmdFileFocused = 700;        // broadcast; info: the FileItem
inline constexpr std::uint16_t CmdFileDoubleClicked = 701;  // broadcast; info: the FileItem
inline constexpr std::uint16_t CmdChangeDirButton = 702;    // the change-directory "Chdir" button
inline constexpr std::uint16_t CmdRevertDir = 703;          // the change-directory "Revert" button

// Every command above, for the check.
inline constexpr std::uint16_t kFileDialogCommands[] = {CmdFileFocused, CmdFileDoubleClicked,
                                                        CmdChangeDirButton, CmdRevertDir};

}  // namespace quorlane
