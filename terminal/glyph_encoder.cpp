#include "terminal/glyph_encoder.h"

#include <iconv.h>

#include <cctype>
#include <utility>

#include "system/cp866.h"

namespace quorlane {

namespace {

std::string utf8Encode(char32_t ch) {
  std::string out;
  const auto value = static_cast<std::uint32_t>(ch);
  auto byte = [&out](std::uint32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (value < 0x80) {
    byte(value);
  } else if (value < 0x800) {
    byte(0xC0 | (value >> 6)), byte(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    byte(0xE0 | (value >> 12)), byte(0x80 | ((value >> 6) & 0x3F)), byte(0x80 | (value & 0x3F));
  } else {
    byte(0xF0 | (value >> 18)), byte(0x80 | ((value >> 12) & 0x3F));
    byte(0x80 | ((value >> 6) & 0x3F)), byte(0x80 | (value & 0x3F));
  }
  return out;
}

// ASCII stand-ins for the graphic glyphs, so that frames, shadows and scroll bars stay readable
// on a terminal whose character set lacks them.
struct LookAlike {
  char32_t glyph;
  char ascii;
};
constexpr LookAlike kLookAlikes[] = {
    {U'\u2500', '-'}, {U'\u2550', '-'}, {U'\u25AC', '-'}, {U'\u2502', '|'}, {U'\u2551', '|'},
    {U'\u2195', '|'}, {U'\u2194', '-'}, {U'\u21A8', '|'}, {U'\u2591', '#'}, {U'\u2592', '#'},
    {U'\u2593', '#'}, {U'\u2588', '#'}, {U'\u2584', '#'}, {U'\u258C', '#'}, {U'\u2590', '#'},
    {U'\u2580', '#'}, {U'\u25A0', '#'}, {U'\u25D8', '#'}, {U'\u25D9', '#'}, {U'\u25BA', '>'},
    {U'\u2192', '>'}, {U'\u25C4', '<'}, {U'\u2190', '<'}, {U'\u25B2', '^'}, {U'\u2191', '^'},
    {U'\u25BC', 'v'}, {U'\u2193', 'v'}, {U'\u2022', '*'}, {U'\u263C', '*'}, {U'\u25CB', 'o'},
    {U'\u00B0', 'o'}, {U'\u2219', '.'}, {U'\u00B7', '.'}, {U'\u00A0', ' '},
};

// The stand-in for `ch`, 0 when there is none; the box-drawing corners and junctions left over
// become '+'.
char asciiLookAlike(char32_t ch) {
  for (const LookAlike& lookAlike : kLookAlikes)
    if (lookAlike.glyph == ch) return lookAlike.ascii;
  return ch >= U'\u2500' && ch <= U'\u257F' ? '+' : 0;
}

// The glyph in a character set through `cd`, or empty when the set lacks it or would show it
// as a control byte. The shift state is reset after each glyph, so glyphs stand alone.
std::string convert(iconv_t cd, char32_t ch) {
  std::string in = utf8Encode(ch);
  char buffer[16];
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
      ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
    return {};
  std::string out(buffer, static_cast<std::size_t>(outPtr - buffer));
  for (const char byte : out) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x20 || value == 0x7F) return {};
  }
  return out;
}

}  // namespace

bool isUtf8Charset(std::string_view text) {
  std::string name;
  for (const char ch : text)
    if (ch != '-' && ch != '_')
      name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  return name == "utf8";
}

GlyphEncoder::GlyphEncoder(std::string_view charset, char substitute)
    : utf8_(isUtf8Charset(charset)) {
  if (utf8_) {
    for (std::size_t byte = 0; byte < 256; ++byte) glyphs_[byte] = utf8Encode(kCp866Glyphs[byte]);
    return;
  }
  const std::string target(charset);
  const iconv_t cd = ::iconv_open(target.c_str(), "UTF-8");
  const bool known = cd != reinterpret_cast<iconv_t>(-1);
  for (std::size_t byte = 0; byte < 256; ++byte) {
    const char32_t ch = kCp866Glyphs[byte];
    std::string out = known ? convert(cd, ch) : std::string{};
    if (out.empty() && ch < 0x7F) out = std::string(1, static_cast<char>(ch));
    if (out.empty()) {
      const char lookAlike = asciiLookAlike(ch);
      out = std::string(1, lookAlike != 0 ? lookAlike : substitute);
    }
    glyphs_[byte] = std::move(out);
  }
  if (known) ::iconv_close(cd);
}

}  // namespace quorlane
