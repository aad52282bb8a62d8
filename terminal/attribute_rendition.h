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

// A colour as SGR selects it, in one word so that renditions compare fast.
class SgrColor {
 public:
  enum class Form : std::uint8_t {
    Default,  // the terminal's default foreground or background (39, 49)
    Ansi,     // one of the terminal's 16 colours (30-37 and 90-97, 40-47 and 100-107)
    Indexed,  // an entry of the 256-colour palette (38;5;n, 48;5;n)
    Direct,   // an RGB value (38;2;r;g;b, 48;2;r;g;b)
  };

  constexpr SgrColor() = default;
  // ANSI colour 0-15, in ANSI order.
  static constexpr SgrColor ansi(int index) {
    return {Form::Ansi, static_cast<std::uint32_t>(index & 15)};
  }
  static constexpr SgrColor indexed(int entry) {
    return {Form::Indexed, static_cast<std::uint32_t>(entry & 0xFF)};
  }
  // 0xRRGGBB.
  static constexpr SgrColor rgb(std::uint32_t rgb) { return {Form::Direct, rgb & 0xFFFFFF}; }

  constexpr Form form() const { return static_cast<Form>(bits_ >> 24); }
  // The ANSI colour or the palette entry.
  constexpr int index() const { return static_cast<int>(bits_ & 0xFF); }
  constexpr std::uint32_t rgb() const { return bits_ & 0xFFFFFF; }

  friend bool operator==(const SgrColor&, const SgrColor&) = default;

 private:
  constexpr SgrColor(Form form, std::uint32_t value)
      : bits_(static_cast<std::uint32_t>(form) << 24 | value) {}

  std::uint32_t bits_ = 0;  // the form in the top byte, the index or the RGB value below it
};

struct Rendition {
  SgrColor foreground;     // the text's colour
  SgrColor background;     // the cell's colour
  std::uint8_t flags = 0;  // kBold, kDim, kUnderline, kReverse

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

// The PC colour (0-15) as the VGA showed it in text mode, 0xRRGGBB.
std::uint32_t vgaColor(int pc);
// The entry of the 256-colour palette nearest to the PC colour (0-15), among the entries past the
// first 16, which follow the user's theme.
int nearestPaletteEntry(int pc);

class AttributeRendition {
 public:
  // Colour palette, by the profile's colour form: the PC colours as ANSI ones, bright foregrounds
  // as 90-97 (or bold with 30-37 where the terminal has 8 colours, but dark gray as 90 still), the
  // blink bit as a bright background 100-107 (the normal one with 8 colours); or all 16 as the
  // nearest entries of the 256-colour palette, or as their VGA values by direct colour.
  // Black-and-white: a light background reverses, white text is bold, dark gray text is dim, text
  // in its background's colour is blank. Monochrome, as the monochrome adapter shows attributes:
  // 0x70 reverse, foreground 1 underlined, intensity bold, black on black blank.
  explicit AttributeRendition(const TerminalProfile& profile);

  const AttributeLook& look(std::uint8_t attr) const { return looks_[attr]; }

 private:
  std::array<AttributeLook, 256> looks_;  // by attribute byte
};

// Appends the shortest SGR sequence that changes the rendition in force, `from` (none when not
// known), into `to`; nothing when they are the same.
void appendSgrChange(const std::optional<Rendition>& from, const Rendition& to, std::string& out);

}  // namespace quorlane
