// The key strings that terminfo records for the running terminal. The decoder knows the xterm
// family's sequences itself; these add what a terminal sends in its own way (rxvt's Shift-Ins
// `ESC [ 2 $`, a Backspace that sends 08).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorlane {

struct TerminfoKey {
  std::string sequence;        // the bytes the key sends
  std::uint16_t keyCode = 0;   // the key's plain code (no Ctrl or Alt folded in)
  std::uint8_t modifiers = 0;  // kMod* bits the string stands for (Shift for kLFT)

  friend bool operator==(const TerminfoKey&, const TerminfoKey&) = default;
};

using TerminfoKeys = std::vector<TerminfoKey>;

// The keys of the terminal that setupterm() was called for; empty when it was not. Backspace
// is always kept; other strings shorter than three bytes are left out, because `ESC x` is Alt-x
// whatever terminfo calls it, and single bytes are the characters they are. The mouse prefix
// (kmous) is no key and is left out too.
TerminfoKeys loadTerminfoKeys();

}  // namespace quorlane
