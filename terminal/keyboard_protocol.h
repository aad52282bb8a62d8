// The keys a terminal reports by their code rather than by the bytes they type: xterm's
// modifyOtherKeys (`CSI 27 ; m ; code ~`, and `CSI code ; m u` with formatOtherKeys), tmux's
// extended keys, and the progressive keyboard protocol of kitty, foot, WezTerm and alacritty
// (`CSI code : shifted : base ; m : event u`). A Cyrillic letter held with Ctrl or Alt stands for
// the key it sits on: the base-layout key the terminal names, else the key of the ЙЦУКЕН layout
// that carries it, so that Ctrl-K is Ctrl-K whichever layout is active.
#pragma once

#include <cstdint>
#include <optional>

namespace quorlane {

// The modifier parameter m of the xterm forms and of the keyboard protocol: 1 + bits, Shift 1,
// Alt 2, Ctrl 4, Meta (the protocol's Super) 8 taken as Alt; as kMod* bits. Higher bits (Caps
// Lock and Num Lock in the protocol) say nothing here.
std::uint8_t modifiersFromParameter(long parameter);

struct ReportedKey {
  std::uint16_t plain;     // the key's code before Ctrl and Alt are folded in
  std::uint8_t modifiers;  // kMod* bits
};

// The numbers of a report by code, each -1 where the terminal sent none.
struct CodeReport {
  long code;               // the key's character, or the protocol's number for a key without one
  long shifted;            // the character with Shift, where the terminal names it
  long base;               // the key of the base layout, where the terminal names it
  long modifierParameter;  // m, as modifiersFromParameter takes it
};

// The key of a `CSI code : shifted : base ; m u` or `CSI 27 ; m ; code ~` report, of a press or a
// repeat: the decoder drops a key's release in every form before it gets here. None for a code no
// key of the PC has (Caps Lock, a media key, a character CP866 lacks).
std::optional<ReportedKey> keyReportedByCode(const CodeReport& report);

}  // namespace quorlane
