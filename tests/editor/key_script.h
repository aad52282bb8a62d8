// Keys written as a user reads them, turned into the bytes an xterm sends and through the
// program's own input decoder into input events. A script is plain characters (UTF-8) and names
// in angle brackets, with the modifiers in front: <C-K> is Ctrl-K, <S-Left> Shift-Left,
// <C-S-PgDn>, <A-F1>; <lt> is the character "<". <paste>...</paste> is a bracketed paste.
// <key:4B34:S> is a DOS key code given as it is, with its modifiers (S, C, A), for keys no
// terminal sends, such as Shift with a keypad key that reports a digit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/input_decoder.h"
#include "terminal/input_event.h"

namespace quorlane::testing {

namespace detail {

// The terminal's bytes for a named key with the xterm modifier parameter `mod` (1 for none).
inline std::string keyBytes(std::string_view name, int mod) {
  const std::string m = std::to_string(mod);
  struct Letter {
    std::string_view name;
    char final;
  };
  for (const Letter k : {Letter{"Up", 'A'}, Letter{"Down", 'B'}, Letter{"Right", 'C'},
                         Letter{"Left", 'D'}, Letter{"Home", 'H'}, Letter{"End", 'F'}})
    if (name == k.name) return mod == 1 ? std::string("\x1b[") + k.final : "\x1b[1;" + m + k.final;
  struct Tilde {
    std::string_view name;
    int number;
  };
  for (const Tilde k : {Tilde{"Ins", 2}, Tilde{"Del", 3}, Tilde{"PgUp", 5}, Tilde{"PgDn", 6},
                        Tilde{"F5", 15}, Tilde{"F6", 17}, Tilde{"F7", 18}, Tilde{"F8", 19},
                        Tilde{"F9", 20}, Tilde{"F10", 21}, Tilde{"F11", 23}, Tilde{"F12", 24}})
    if (name == k.name) return "\x1b[" + std::to_string(k.number) + (mod == 1 ? "" : ";" + m) + "~";
  for (const Letter k :
       {Letter{"F1", 'P'}, Letter{"F2", 'Q'}, Letter{"F3", 'R'}, Letter{"F4", 'S'}})
    if (name == k.name) return mod == 1 ? std::string("\x1bO") + k.final : "\x1b[1;" + m + k.final;
  struct Control {
    std::string_view name;
    std::string_view plain;
    int code;  // its CSI u number, for the forms with modifiers
  };
  for (const Control k : {Control{"Enter", "\r", 13}, Control{"Tab", "\t", 9},
                          Control{"BS", "\x7f", 127}, Control{"Esc", "\x1b", 27}})
    if (name == k.name)
      return mod == 1 ? std::string(k.plain) : "\x1b[" + std::to_string(k.code) + ";" + m + "u";
  if (name == "lt") return "<";
  if (name.size() == 1 && mod != 1) {
    // A letter with Ctrl (and more) in the CSI u form, which tells Ctrl-M from Enter and
    // Ctrl-I from Tab as the keyboard does.
    const char ch = static_cast<char>(name[0] | 0x20);
    return "\x1b[" + std::to_string(static_cast<int>(ch)) + ";" + m + "u";
  }
  ADD_FAILURE() << "unknown key <" << name << ">";
  return {};
}

}  // namespace detail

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
      int mod = 1;
      while (name.size() > 2 && name[1] == '-') {
        mod += name[0] == 'S' ? 1 : name[0] == 'A' ? 2 : name[0] == 'C' ? 4 : 0;
        name.remove_prefix(2);
      }
      send(detail::keyBytes(name, mod));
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
