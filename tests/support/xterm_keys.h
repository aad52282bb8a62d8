// What xterm sends for a key: the one key encoder of the tests. The editor's key scripts feed
// its bytes through the program's own input decoder; the end-to-end tests type them into a
// pseudo-terminal. Two of xterm's settings change the bytes, and each caller says how its
// terminal is set (XtermModes).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorlane::testing {

// The modifiers held with a key.
struct KeyModifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;

  // xterm's modifier parameter: 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl.
  int parameter() const { return 1 + (shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0); }
  bool any() const { return shift || alt || ctrl; }
};

// How the terminal sends keys.
struct XtermModes {
  // Unmodified cursor keys, Home and End in their application form (ESC O A), as after a
  // program has switched it on; else in their normal form (ESC [ A).
  bool applicationCursor = true;
  // A character key with modifiers in the CSI u form (ESC [ 107 ; 5 u for Ctrl-K), which tells
  // Ctrl-M from Enter and Ctrl-I from Tab; else the way a plain xterm sends it: Ctrl making a
  // control character, Alt putting an Esc in front.
  bool modifyOtherKeys = false;
};

namespace detail {

// How a key with a sequence of its own is sent: the final byte of its SS3 or CSI 1;m form, or
// the number of its CSI n ~ form.
struct SequenceKey {
  std::string_view name;
  char final;   // SS3 final (F1 to F4, cursor keys, Home, End), or 0
  int number;   // CSI number ~ (F5 to F12, Ins, Del, PgUp, PgDn), or 0
  bool cursor;  // a cursor key (or Home, End), which the application mode changes
};

inline constexpr std::array kSequenceKeys = {
    SequenceKey{"F1", 'P', 0, false},   SequenceKey{"F2", 'Q', 0, false},
    SequenceKey{"F3", 'R', 0, false},   SequenceKey{"F4", 'S', 0, false},
    SequenceKey{"F5", 0, 15, false},    SequenceKey{"F6", 0, 17, false},
    SequenceKey{"F7", 0, 18, false},    SequenceKey{"F8", 0, 19, false},
    SequenceKey{"F9", 0, 20, false},    SequenceKey{"F10", 0, 21, false},
    SequenceKey{"F11", 0, 23, false},   SequenceKey{"F12", 0, 24, false},
    SequenceKey{"Up", 'A', 0, true},    SequenceKey{"Down", 'B', 0, true},
    SequenceKey{"Right", 'C', 0, true}, SequenceKey{"Left", 'D', 0, true},
    SequenceKey{"Home", 'H', 0, true},  SequenceKey{"End", 'F', 0, true},
    SequenceKey{"Ins", 0, 2, false},    SequenceKey{"Del", 0, 3, false},
    SequenceKey{"PgUp", 0, 5, false},   SequenceKey{"PgDn", 0, 6, false},
};

inline std::string sequenceKey(const SequenceKey& key, KeyModifiers mods, XtermModes modes) {
  const std::string parameter = mods.any() ? ";" + std::to_string(mods.parameter()) : "";
  if (key.number != 0) return "\x1b[" + std::to_string(key.number) + parameter + "~";
  if (mods.any()) return "\x1b[1" + parameter + key.final;
  return std::string(key.cursor && !modes.applicationCursor ? "\x1b[" : "\x1bO") + key.final;
}

// The keys that send one character: its byte unmodified, `code` its CSI u number.
struct CharacterKey {
  std::string_view name;
  char plain;
  int code;
};

inline constexpr std::array kCharacterKeys = {
    CharacterKey{"Enter", '\r', 13}, CharacterKey{"Tab", '\t', 9},
    CharacterKey{"Esc", '\x1b', 27}, CharacterKey{"Backspace", '\x7f', 127},
    CharacterKey{"Space", ' ', 32},
};

// A character key as a plain xterm sends it with modifiers; empty where it sends nothing.
inline std::string legacyCharacter(const CharacterKey& key, KeyModifiers mods) {
  char ch = key.plain;
  if (key.name == "Tab" && mods.shift) return mods.alt || mods.ctrl ? "" : "\x1b[Z";
  if (key.name == "Backspace" && mods.ctrl) ch = '\x08';
  if (key.name == "Space" && mods.ctrl) ch = '\0';
  const bool isCharacter = key.name.size() == 1;
  if (isCharacter && mods.ctrl) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch < '@' || ch > '_') return "";
    ch = static_cast<char>(ch & 0x1f);
  } else if (isCharacter && mods.shift && ch >= 'a' && ch <= 'z') {
    ch = static_cast<char>(ch - 'a' + 'A');
  }
  // (Shift-Tab has its own sequence, above.)
  if (mods.shift && !isCharacter) return "";
  return mods.alt ? std::string("\x1b") + ch : std::string(1, ch);
}

inline std::string characterKey(const CharacterKey& key, KeyModifiers mods, XtermModes modes) {
  if (!mods.any()) return std::string(1, key.plain);
  if (!modes.modifyOtherKeys) return legacyCharacter(key, mods);
  return "\x1b[" + std::to_string(key.code) + ";" + std::to_string(mods.parameter()) + "u";
}

}  // namespace detail

// The bytes of the key `name` with `mods`: F1 to F12, Up, Down, Left, Right, Home, End, PgUp,
// PgDn, Ins, Del, Enter, Esc, Tab, Backspace, Space, or one ASCII letter, digit or sign. Empty
// for a key, or a combination, that xterm has no bytes for.
inline std::string xtermKeyBytes(std::string_view name, KeyModifiers mods, XtermModes modes = {}) {
  for (const detail::SequenceKey& key : detail::kSequenceKeys)
    if (key.name == name) return detail::sequenceKey(key, mods, modes);
  for (const detail::CharacterKey& key : detail::kCharacterKeys)
    if (key.name == name) return detail::characterKey(key, mods, modes);
  if (name.size() != 1 || name[0] <= ' ' || name[0] >= 0x7f) return "";
  // A letter goes by its lower case in the CSI u form, as the key itself does.
  const char ch = name[0];
  const char lower = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  return detail::characterKey({name, ch, static_cast<unsigned char>(lower)}, mods, modes);
}

// A key named with its modifiers in front, as a user reads it: "Ctrl-K", "Alt-x", "Shift-F6",
// "Ctrl-Shift-Left".
inline std::string xtermKey(std::string_view name, XtermModes modes = {}) {
  KeyModifiers mods;
  for (;;) {
    if (name.size() > 6 && name.starts_with("Shift-")) {
      mods.shift = true;
      name.remove_prefix(6);
    } else if (name.size() > 5 && name.starts_with("Ctrl-")) {
      mods.ctrl = true;
      name.remove_prefix(5);
    } else if (name.size() > 4 && name.starts_with("Alt-")) {
      mods.alt = true;
      name.remove_prefix(4);
    } else {
      return xtermKeyBytes(name, mods, modes);
    }
  }
}

}  // namespace quorlane::testing
