// Where the probe draws, shared by the probe and the tests that read its screen.
#pragma once

#include <array>
#include <cstdint>

namespace quorlane::testing {

// Row 0 shows the size ("probe 80x25"); the colour chart follows, one row per background with
// one column per foreground; then a row of CP866 bytes that are no ASCII; the last event decoded
// is shown on the event row.
inline constexpr int kChartTop = 1;
inline constexpr int kGlyphRow = 17;
inline constexpr int kEventRow = 18;

// The bytes of the glyph row: control-code symbols, shades, box drawing, Cyrillic, signs.
inline constexpr std::array<std::uint8_t, 12> kGlyphBytes = {0x01, 0x1B, 0x7F, 0xB0, 0xC9, 0xCD,
                                                             0xBB, 0x80, 0xAB, 0xF1, 0xFC, 0x00};

}  // namespace quorlane::testing
