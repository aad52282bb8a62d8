// Commands that the file and change-directory dialogs pass among their own controls. They lie
// above 255, so no command set can disable them.
#pragma once

#include <cstdint>

namespace quorlane {

inline constexpr std::uint16_t CmdFileFocused = 700;        // broadcast; info: the FileItem
inline constexpr std::uint16_t CmdFileDoubleClicked = 701;  // broadcast; info: the FileItem
inline constexpr std::uint16_t CmdChangeDirButton = 702;    // the change-directory "Chdir" button
inline constexpr std::uint16_t CmdRevertDir = 703;          // the change-directory "Revert" button

}  // namespace quorlane
