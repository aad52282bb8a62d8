// The hot letter of a control's text, marked by tildes ("~N~o" has N), and whether a key press
// calls it: Alt with the letter's key always; the letter alone when the press is offered after
// the focused control had it (so a control that takes typed letters keeps them).
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/event.h"

namespace quorlane {

// The byte after the first tilde, Latin letters in upper case; 0 when the text marks none.
std::uint8_t hotKey(std::string_view text);
// True when `event` (a key press) calls the hot letter `hot`; `alone` allows the bare letter.
bool hotKeyPressed(const Event& event, std::uint8_t hot, bool alone);

}  // namespace quorlane
