// Run-time conversions between UTF-8 and CP866 for names and text that cross the system boundary.
#include "system/cp866.h"

namespace quorlane {

// Both directions make one pass over the input: UTF-8 is decoded a character at a time and looked
// up among the glyphs, while CP866 bytes become code points that are encoded by hand.
std::string utf8ToCp866(std::string_view utf8, char substitute) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto ch = decodeUtf8(utf8);
    if (!ch) {
      out.push_back(substitute);
      // Skipping a single byte lets decoding resume at the next one, so a cut-off E2 82 gives two
      // substitutes.
      utf8.remove_prefix(1);
      continue;
    }
    const auto byte = unicodeToCp866(ch->codePoint);
    out.push_back(byte ? static_cast<char>(*byte) : substitute);
    utf8.remove_prefix(ch->length);
  }
  return out;
}

std::string cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (const char c : cp866) {
    const auto byte = static_cast<std::uint8_t>(c);
    const char32_t cp = byte < 0x80 ? byte : cp866ToUnicode(byte);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      // Three bytes are enough, as no glyph in the table reaches 0x10000: U+2116 becomes E2 84 96.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace quorlane
