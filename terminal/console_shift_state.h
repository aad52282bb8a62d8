// The Linux console sends its keys without a modifier parameter; the kernel's shift state,
// read with the console ioctl, tells which of Shift, Ctrl and Alt are held.
#pragma once

#include <cstdint>
#include <functional>

namespace quorlane {

// kMod* bits for the kernel's shift state byte (bit 0 Shift, 2 Ctrl, 3 Alt, 4 and 5 the left
// and right Shift, 6 and 7 the left and right Ctrl; AltGr, bit 1, is a layout key, not Alt).
std::uint8_t modifiersFromConsoleShiftState(std::uint8_t shiftState);

// A function that reads the modifiers held now on the console `fd`; an empty function when
// `fd` is not a Linux console (the ioctl fails there).
std::function<std::uint8_t()> consoleShiftStateReader(int fd);

}  // namespace quorlane
