// The program's three palettes of 127 attributes (colour, black-and-white, monochrome) and the
// choice among them by the kind of display the terminal reports.
#pragma once

#include <array>

#include "framework/core/palette.h"
#include "framework/windows/standard_palettes.h"
#include "terminal/terminal.h"

namespace quorlane {

// The classic program's palettes are the framework's standard ones, entry for entry.
inline constexpr std::array<Palette, 3> appPalettes = {kColorPalette, kBlackWhitePalette,
                                                       kMonochromePalette};

// 0 colour, 1 black-and-white, 2 monochrome.
constexpr int paletteIndex(PaletteKind kind) {
  switch (kind) {
    case PaletteKind::BlackWhite:
      return 1;
    case PaletteKind::Monochrome:
      return 2;
    case PaletteKind::Color:
      break;
  }
  return 0;
}

}  // namespace quorlane
