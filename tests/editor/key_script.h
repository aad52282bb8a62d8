// Keys written as a user reads them, turned into the bytes an xterm sends (the encoder of
// tests/support/xterm_keys.h) and through the program's own input decoder into input events. A
// script is plain characters (UTF-8) and names in angle brackets, with the modifiers in front:
// <C-K> is Ctrl-K, <S-Left> Shift-Left, <C-S-PgDn>, <A-F1>, <BS> Backspace; <lt> is the
// character "<". <paste>...</paste> is a bracketed paste. <key:4B34:S> is a DOS key code given
// as it is, with its modifiers (S, C, A), for keys no terminal sends, such as Shift with a
// keypad key that reports a digit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/input_decoder.h"
#include "terminal/input_event.h"
#include "tests/support/xterm_keys.h"

namespace quorlane::testing {

// How the scripts' terminal sends keys: cursor keys in their normal form, and characters with
// modifiers in the CSI u form, so that Ctrl-M is told from Enter and Ctrl-I from Tab.
inline constexpr XtermModes kScriptModes{.applicationCursor = false, .modifyOtherKeys = true};

// The input events of `script`, each key decoded on its own.
inline std::vector<InputEvent> keyEvents(std::string_view script) {
  std::vector<InputEvent> events;
  InputDecoder decoder;
  std::uint64_t now = 0;
  // Each key on its own, as typed, so that a lone Esc is told from the start of a sequence.
  auto send = [&](std::string_view bytes) {
    decoder.feed(bytes, now, events);
    now += 1000;
    decoder.expire(now, events);
  };
  while (!script.empty()) {
    if (script.starts_with("<paste>")) {
      const std::size_t end = script.find("</paste>");
      send("\x1b[200~" + std::string(script.substr(7, end - 7)) + "\x1b[201~");
      script.remove_prefix(end + 8);
      continue;
    }
    if (script.starts_with("<key:")) {
      const std::size_t end = script.find('>');
      const std::string keyText(script.substr(5, end - 5));
      InputEvent e;
      e.keyCode = static_cast<std::uint16_t>(std::strtoul(keyText.c_str(), nullptr, 16));
      for (const char flag : keyText.substr(
               keyText.find(':') == std::string::npos ? keyText.size() : keyText.find(':')))
        e.modifiers |= flag == 'S' ? kModShift : flag == 'C' ? kModCtrl : flag == 'A' ? kModAlt : 0;
      events.push_back(e);
      script.remove_prefix(end + 1);
      continue;
    }
    if (script.front() == '<') {
      std::string_view name = script.substr(1, script.find('>') - 1);
      script.remove_prefix(name.size() + 2);
      KeyModifiers mods;
      while (name.size() > 2 && name[1] == '-') {
        mods.shift |= name[0] == 'S';
        mods.alt |= name[0] == 'A';
        mods.ctrl |= name[0] == 'C';
        name.remove_prefix(2);
      }
      if (name == "lt") {
        send("<");
        continue;
      }
      const std::string bytes =
          xtermKeyBytes(name == "BS" ? "Backspace" : name, mods, kScriptModes);
      if (bytes.empty()) ADD_FAILURE() << "unknown key <" << name << ">";
      send(bytes);
      continue;
    }
    // One UTF-8 character.
    std::size_t length = 1;
    while (length < script.size() && (static_cast<unsigned char>(script[length]) & 0xC0) == 0x80)
      ++length;
    send(script.substr(0, length));
    script.remove_prefix(length);
  }
  return events;
}

}  // namespace quorlane::testing
