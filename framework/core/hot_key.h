// The hot letter of a control's or menu item's text, marked by tildes ("~N~o" has N), and
// whether a key press calls it. Alt with the letter's key always does, whatever the layout (Alt
// with the Cyrillic letter on N is Alt-N). The letter alone does when the caller allows it (a
// menu box always; a dialog control when the press is offered after the focused control had it,
// so a control that takes typed letters keeps them), typed in either case; another character on
// the letter's key does not, since with the Russian layout it is a letter of a text (т on N).
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/event.h"

namespace quorlane {

// The byte after the first tilde, Latin letters in upper case; 0 when the text marks none.
std::uint8_t hotKey(std::string_view text);
// True when the key press `key` calls the hot letter `hot`; `alone` allows the bare letter.
bool hotKeyPressed(const KeyEvent& key, std::uint8_t hot, bool alone);

}  // namespace quorlane
