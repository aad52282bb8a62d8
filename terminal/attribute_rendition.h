// How a PC text attribute is drawn on the terminal: the SGR colours and attributes for each of
// the 256 attribute bytes, for the palette kind and colours the terminal has, and the shortest
// SGR sequence that turns one rendition into another.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "terminal/terminal_profile.h"

namespace quorlane {

struct Rendition {
  std::uint8_t foreground = 0;  // SGR colour parameter (30-37, 90-97); 0 for the default colour
  std::uint8_t background = 0;  // SGR colour parameter (40-47, 100-107); 0 for the default colour
  std::uint8_t flags = 0;       // kBold, kDim, kUnderline, kReverse

  static constexpr std::uint8_t kBold = 1;
  static constexpr std::uint8_t kDim = 2;
  static constexpr std::uint8_t kUnderline = 4;
  static constexpr std::uint8_t kReverse = 8;

  friend bool operator==(const Rendition&, const Rendition&) = default;
};

// What one attribute byte looks like on the terminal.
struct AttributeLook {
  Rendition rendition;  // the SGR state to draw with
  bool blank = false;   // the text is not displayed (black on black on a monochrome screen)
};

// The PC colour index (bit 0 blue, bit 2 red) as the ANSI one (bit 0 red, bit 2 blue).
constexpr int ansiColor(int pc) {
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8);
}

class AttributeRendition {
 public:
  // Colour palette: the PC colours as ANSI ones, bright foregrounds as 90-97 (or bold with 30-37
  // where the terminal has 8 colours), the blink bit as a bright background 100-107 (the normal
  // one with 8 colours). Black-and-white: a light background reverses, white text is bold, dark
  // gray text is dim, text in its background's colour is blank. Monochrome, as the monochrome
  // adapter shows attributes: 0x70 reverse, foreground 1 underlined, intensity bold, black on
  // black blank.
  explicit AttributeRendition(const TerminalProfile& profile);

  const AttributeLook& look(std::uint8_t attr) const { return looks_[attr]; }

 private:
  std::array<AttributeLook, 256> looks_;  // by attribute byte
};

// Appends the shortest SGR sequence that changes the rendition in force, `from` (none when not
// known), into `to`; nothing when they are the same.
void appendSgrChange(const std::optional<Rendition>& from, const Rendition& to, std::string& out);

}  // namespace quorlane
