// The editor's three key maps: the keys of its own (Ctrl-letters, the grey keys and the
// clipboard keys), and the second keys after the Ctrl-Q and Ctrl-K prefixes. An entry whose key
// has no scan code matches any key with that character (0x000D is Enter and Ctrl-M alike); one
// with a scan code matches that key only. A command with the high byte 0xFF is a prefix, and
// its low byte the map of the next key.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "editor/editor_commands.h"
#include "terminal/key_codes.h"

namespace quorlane {

struct KeyMapEntry {
  std::uint16_t key;      // key code; a zero high byte matches any scan code
  std::uint16_t command;  // the command, or kPrefixCommand | the next key's map
};

using KeyMap = std::span<const KeyMapEntry>;

// The high byte of a prefix's command, and the maps a prefix can select.
inline constexpr std::uint16_t kPrefixCommand = 0xFF00;
inline constexpr std::uint16_t kNoPrefix = 0;
inline constexpr std::uint16_t kCtrlQPrefix = 1;
inline constexpr std::uint16_t kCtrlKPrefix = 2;

inline constexpr std::array<KeyMapEntry, 37> firstKeyMap = {{
    {0x0001, CmdPrevWord},                    // Ctrl-A
    {0x0003, CmdScreenDown},                  // Ctrl-C
    {0x0004, CmdCursorRight},                 // Ctrl-D
    {0x0005, CmdCursorUp},                    // Ctrl-E
    {0x0006, CmdNextWord},                    // Ctrl-F
    {0x0007, CmdDeleteForward},               // Ctrl-G
    {0x0008, CmdDeleteBack},                  // Ctrl-H, Backspace
    {0x000B, kPrefixCommand | kCtrlKPrefix},  // Ctrl-K
    {0x000C, CmdSearchAgain},                 // Ctrl-L
    {0x000D, CmdBreakLine},                   // Ctrl-M, Enter
    {0x000F, CmdToggleAutoIndent},            // Ctrl-O
    {0x0011, kPrefixCommand | kCtrlQPrefix},  // Ctrl-Q
    {0x0012, CmdScreenUp},                    // Ctrl-R
    {0x0013, CmdCursorLeft},                  // Ctrl-S
    {0x0014, CmdDeleteWord},                  // Ctrl-T
    {0x0015, CmdUndo},                        // Ctrl-U
    {0x0016, CmdToggleOverwrite},             // Ctrl-V
    {0x0018, CmdCursorDown},                  // Ctrl-X
    {0x0019, CmdDeleteLine},                  // Ctrl-Y
    {kKeyLeft, CmdCursorLeft},
    {kKeyRight, CmdCursorRight},
    {kKeyCtrlLeft, CmdPrevWord},
    {kKeyCtrlRight, CmdNextWord},
    {kKeyHome, CmdGoLineStart},
    {kKeyEnd, CmdGoLineEnd},
    {kKeyUp, CmdCursorUp},
    {kKeyDown, CmdCursorDown},
    {kKeyPgUp, CmdScreenUp},
    {kKeyPgDn, CmdScreenDown},
    {kKeyCtrlPgUp, CmdGoTextStart},
    {kKeyCtrlPgDn, CmdGoTextEnd},
    {kKeyIns, CmdToggleOverwrite},
    {kKeyDel, CmdDeleteForward},
    {kKeyShiftIns, CmdPaste},
    {kKeyShiftDel, CmdCut},
    {kKeyCtrlIns, CmdCopy},
    {kKeyCtrlDel, CmdClear},
}};

// The second key after Ctrl-Q, as a capital.
inline constexpr std::array<KeyMapEntry, 8> ctrlQKeyMap = {{
    {'A', CmdReplace},
    {'C', CmdGoTextEnd},
    {'D', CmdGoLineEnd},
    {'F', CmdFind},
    {'H', CmdDeleteToLineStart},
    {'R', CmdGoTextStart},
    {'S', CmdGoLineStart},
    {'Y', CmdDeleteToLineEnd},
}};

// The second key after Ctrl-K, as a capital.
inline constexpr std::array<KeyMapEntry, 5> ctrlKKeyMap = {{
    {'B', CmdStartSelection},
    {'C', CmdPaste},
    {'H', CmdClearSelection},
    {'K', CmdCopy},
    {'Y', CmdCut},
}};

// The maps by `prefixKeyState`.
inline constexpr std::array<KeyMap, 3> keyMaps = {firstKeyMap, ctrlQKeyMap, ctrlKKeyMap};

// The command of the first entry of `map` that matches `key`, or 0 when none does.
constexpr std::uint16_t lookupKey(KeyMap map, std::uint16_t key) {
  for (const KeyMapEntry& entry : map) {
    const bool sameChar = (entry.key & 0xFF) == (key & 0xFF);
    const bool anyScan = (entry.key & 0xFF00) == 0;
    if (sameChar && (anyScan || (entry.key & 0xFF00) == (key & 0xFF00))) return entry.command;
  }
  return 0;
}

}  // namespace quorlane
