// The code a PC keyboard reports for a key held with Shift, Ctrl or Alt. Terminals say which
// modifiers were held; the DOS codes fold them into the key code (Ctrl-Left is its own code,
// Alt-X has no character, Shift-Ins is the framework's 0x0500), and this does that folding.
#pragma once

#include <cstdint>

namespace quorlane {

// `plainKey` is the key's code without Ctrl and Alt (for a typed character the character as
// typed, capital or not); `modifiers` holds kMod* bits. Alt wins over Ctrl, and Ctrl over Shift,
// as on the PC. A combination the PC gives no code of its own keeps the plain code.
std::uint16_t modifiedKey(std::uint16_t plainKey, std::uint8_t modifiers);

}  // namespace quorlane
