// The framework's own types in object streams: the plain view and group, the window with its
// frame and scroll bars, the dialog with its controls, and the desktop with its background.
// Menus, the status line and the application are not stored: the program builds them afresh.
#pragma once

#include <cstdint>

namespace quorlane {

inline constexpr std::uint16_t kStreamView = 1;
inline constexpr std::uint16_t kStreamGroup = 2;
inline constexpr std::uint16_t kStreamFrame = 3;
inline constexpr std::uint16_t kStreamScrollBar = 4;
inline constexpr std::uint16_t kStreamWindow = 5;
inline constexpr std::uint16_t kStreamDialog = 6;
inline constexpr std::uint16_t kStreamButton = 7;
inline constexpr std::uint16_t kStreamStaticText = 8;
inline constexpr std::uint16_t kStreamLabel = 9;
inline constexpr std::uint16_t kStreamInputLine = 10;
inline constexpr std::uint16_t kStreamCheckBoxes = 11;
inline constexpr std::uint16_t kStreamBackground = 12;
inline constexpr std::uint16_t kStreamDesktop = 13;

// Registers the framework's types with the stream registry of the program state in force.
void registerFrameworkStreamTypes();

}  // namespace quorlane
