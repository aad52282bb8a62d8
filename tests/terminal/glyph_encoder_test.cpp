/*
 * Checks how a PC screen byte becomes the bytes sent to a terminal of a given character set. One
 * table fixes chosen glyphs for each charset, a sweep over all 256 bytes looks for control codes
 * in the output, and two short tests cover the substitute character and the spellings of UTF-8.
 */
#include "terminal/glyph_encoder.h"

#include <gtest/gtest.h>

#include "system/cp866.h"

namespace quorlane::testing {
namespace {

struct GlyphCase {
  const char* charset;
  std::uint8_t byte;
  const char* bytes;
};

TEST(GlyphEncoder, EachByteShowsItsGlyphInTheCharset) {
  // Byte 0x80 is the Cyrillic capital A: U+0410 in UTF-8, 0xE1 in KOI8-R, 0x80 itself in IBM866
  // and the substitute in ASCII.
  const GlyphCase cases[] = {
      {"UTF-8", 0x00, " "},
      {"UTF-8", 0x01, "\u263A"},
      {"UTF-8", 0x0D, "\u266A"},
      {"UTF-8", 0x1B, "\u2190"},
      {"UTF-8", 0x7F, "\u2302"},
      {"UTF-8", 'A', "A"},
      {"UTF-8", 0x80, "\u0410"},
      {"UTF-8", 0xB0, "\u2591"},
      {"UTF-8", 0xC9, "\u2554"},
      {"UTF-8", 0xF0, "\u0401"},
      {"UTF-8", 0xFF, "\u00A0"},
      {"utf8", 0xC4, "\u2500"},
      // KOI8-R has the letters and box lines at its own places, and lacks the PC symbols.
      {"KOI8-R", 0x80, "\xE1"},
      {"KOI8-R", 0xA0, "\xC1"},
      {"KOI8-R", 0xC4, "\x80"},
      {"KOI8-R", 0xB0, "\x90"},
      {"KOI8-R", 0xFF, "\x9A"},
      {"KOI8-R", 0x01, "?"},
      {"KOI8-R", 0x10, ">"},
      {"KOI8-R", 'z', "z"},
      // The PC's own code page: its letters are themselves, its control bytes are no glyphs.
      {"IBM866", 0x80, "\x80"},
      {"IBM866", 0xDB, "\xDB"},
      {"IBM866", 0x0D, "?"},
      // ASCII: box lines and shades as look-alikes, the rest as the substitute.
      {"ANSI_X3.4-1968", 0xCD, "-"},
      {"ANSI_X3.4-1968", 0xBA, "|"},
      {"ANSI_X3.4-1968", 0xC9, "+"},
      {"ANSI_X3.4-1968", 0xB1, "#"},
      {"ANSI_X3.4-1968", 0x1E, "^"},
      {"ANSI_X3.4-1968", 0x80, "?"},
      {"ANSI_X3.4-1968", 0xFF, " "},
      {"ANSI_X3.4-1968", 0x00, " "},
      {"ANSI_X3.4-1968", '~', "~"},
      // A character set iconv does not know is taken as ASCII.
      {"NO-SUCH-CHARSET", 'q', "q"},
      {"NO-SUCH-CHARSET", 0xC4, "-"},
      {"NO-SUCH-CHARSET", 0xE0, "?"},
  };
  for (const GlyphCase& c : cases)
    EXPECT_EQ(GlyphEncoder(c.charset).glyph(c.byte), c.bytes)
        << c.charset << " byte " << int{c.byte};
}

TEST(GlyphEncoder, NoByteReachesTheTerminalAsAControlCode) {
  for (const char* charset :
       {"UTF-8", "KOI8-R", "CP1251", "IBM866", "ISO-8859-5", "ANSI_X3.4-1968"}) {
    const GlyphEncoder encoder(charset);
    // The counter is an int because a std::uint8_t would wrap before reaching 256 and the loop
    // would not end.
    for (int byte = 0; byte < 256; ++byte) {
      const std::string_view glyph = encoder.glyph(static_cast<std::uint8_t>(byte));
      // An empty glyph would pass the loop below without a single check.
      ASSERT_FALSE(glyph.empty()) << charset << " byte " << byte;
      for (const char ch : glyph) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the comparison with
        // 0x20.
        const auto value = static_cast<unsigned char>(ch);
        EXPECT_TRUE(value >= 0x20 && value != 0x7F) << charset << " byte " << byte;
      }
      // The byte check cannot see a C1 control in UTF-8: U+0085 is sent as C2 85, both above 0x7F.
      // So the glyph is decoded, and must be exactly one character.
      if (encoder.isUtf8()) {
        const auto decoded = decodeUtf8(glyph);
        ASSERT_TRUE(decoded && decoded->length == glyph.size()) << "byte " << byte;
        EXPECT_FALSE(decoded->codePoint >= 0x80 && decoded->codePoint < 0xA0)
            << "C1 control for byte " << byte;
      }
    }
  }
}

TEST(GlyphEncoder, SubstituteIsTheCallersChoice) {
  EXPECT_EQ(GlyphEncoder("ANSI_X3.4-1968", '*').glyph(0x80), "*");
}

TEST(GlyphEncoder, Utf8IsKnownByItsUsualSpellings) {
  for (const char* name : {"UTF-8", "utf-8", "UTF8", "utf8", "Utf_8"})
    EXPECT_TRUE(isUtf8Charset(name)) << name;
  // The whole name has to match: UTF-88 only begins like UTF-8.
  for (const char* name : {"UTF-16", "KOI8-R", "", "UTF-88"})
    EXPECT_FALSE(isUtf8Charset(name)) << name;
}

}  // namespace
}  // namespace quorlane::testing
