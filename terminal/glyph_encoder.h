// The bytes that show each CP866 byte's screen glyph in the terminal's character set: the glyph
// table encoded once, so that drawing a cell is a table look-up. Every byte, control bytes
// included, comes out as a printable glyph, never as a control code.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorlane {

class GlyphEncoder {
 public:
  // `charset` as the locale names it ("UTF-8", "KOI8-R", "ANSI_X3.4-1968", ...). UTF-8 is
  // encoded directly; another character set through iconv, and a glyph it lacks becomes an ASCII
  // look-alike (box lines as '-', '|' and '+', shades as '#', arrows as '<', '>', '^', 'v') or
  // else `substitute`. A character set iconv does not know counts as ASCII.
  explicit GlyphEncoder(std::string_view charset = "UTF-8", char substitute = '?');

  // The bytes that show the glyph of `byte`.
  std::string_view glyph(std::uint8_t byte) const { return glyphs_[byte]; }
  bool isUtf8() const { return utf8_; }

 private:
  std::array<std::string, 256> glyphs_;  // the bytes for each CP866 byte
  bool utf8_ = false;                    // the character set is UTF-8
};

// `text` (a character set name) names UTF-8, in any of its usual spellings.
bool isUtf8Charset(std::string_view text);

}  // namespace quorlane
