// CP866, the Russian DOS code page: the glyph the PC screen font shows for every byte, the way
// back from Unicode, and a compile-time converter that turns the UTF-8 literals of the program's
// texts into their CP866 bytes, so that the source reads as the text does and the bytes are exact.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorlane {

// The screen glyph of each byte, 0x00 to 0xFF: ASCII, the Cyrillic and box-drawing upper half,
// and the PC font's symbols for the control bytes (0x00 shows blank).
inline constexpr std::array<char32_t, 256> kCp866Glyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u0410', U'\u0411', U'\u0412', U'\u0413', U'\u0414', U'\u0415', U'\u0416', U'\u0417',
    U'\u0418', U'\u0419', U'\u041A', U'\u041B', U'\u041C', U'\u041D', U'\u041E', U'\u041F',
    U'\u0420', U'\u0421', U'\u0422', U'\u0423', U'\u0424', U'\u0425', U'\u0426', U'\u0427',
    U'\u0428', U'\u0429', U'\u042A', U'\u042B', U'\u042C', U'\u042D', U'\u042E', U'\u042F',
    U'\u0430', U'\u0431', U'\u0432', U'\u0433', U'\u0434', U'\u0435', U'\u0436', U'\u0437',
    U'\u0438', U'\u0439', U'\u043A', U'\u043B', U'\u043C', U'\u043D', U'\u043E', U'\u043F',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u0440', U'\u0441', U'\u0442', U'\u0443', U'\u0444', U'\u0445', U'\u0446', U'\u0447',
    U'\u0448', U'\u0449', U'\u044A', U'\u044B', U'\u044C', U'\u044D', U'\u044E', U'\u044F',
    U'\u0401', U'\u0451', U'\u0404', U'\u0454', U'\u0407', U'\u0457', U'\u040E', U'\u045E',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u2116', U'\u00A4', U'\u25A0', U'\u00A0',
};

// The glyph the screen shows for a byte.
constexpr char32_t cp866ToUnicode(std::uint8_t byte) {
  return kCp866Glyphs[byte];
}

// The CP866 byte for a Unicode character: code points below 0x80 are themselves (control codes
// included, so "\r" and "\x03" stay what they are); otherwise the byte whose glyph it is, upper
// half first. None when CP866 cannot show the character.
constexpr std::optional<std::uint8_t> unicodeToCp866(char32_t ch) {
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  for (std::size_t byte = 0x80; byte <= 0xFF; ++byte)
    if (kCp866Glyphs[byte] == ch) return static_cast<std::uint8_t>(byte);
  for (std::size_t byte = 0x01; byte < 0x20; ++byte)
    if (kCp866Glyphs[byte] == ch) return static_cast<std::uint8_t>(byte);
  if (ch == kCp866Glyphs[0x7F]) return std::uint8_t{0x7F};
  return std::nullopt;
}

// Decodes one UTF-8 character at the front of `text`. Returns the code point and the bytes used,
// or none for a malformed or truncated sequence (overlong forms and surrogates included).
struct Utf8Char {
  char32_t codePoint;
  std::size_t length;
};
constexpr std::optional<Utf8Char> decodeUtf8(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return Utf8Char{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07u, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3Fu);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  return Utf8Char{value, length};
}

// Converts UTF-8 text to CP866 bytes at run time; characters CP866 lacks become `substitute`,
// and a malformed byte counts as one character that CP866 lacks.
std::string utf8ToCp866(std::string_view utf8, char substitute = '?');
// Converts CP866 bytes to UTF-8: bytes below 0x80 are themselves, the upper half becomes its
// letter or symbol. (The screen uses the glyph table instead, so control bytes show as symbols.)
std::string cp866ToUtf8(std::string_view cp866);

namespace detail {

// A UTF-8 string literal carried as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&literal)[N]) {  // NOLINT: implicit on purpose
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
  consteval std::string_view view() const { return {text, N - 1}; }
};

template <std::size_t N>
consteval std::size_t cp866Length(const Utf8Literal<N>& literal) {
  std::string_view rest = literal.view();
  std::size_t count = 0;
  while (!rest.empty()) {
    const auto ch = decodeUtf8(rest);
    if (!ch || !unicodeToCp866(ch->codePoint)) throw "text holds a character CP866 cannot show";
    rest.remove_prefix(ch->length);
    ++count;
  }
  return count;
}

template <Utf8Literal S>
struct Cp866Bytes {
  static constexpr std::size_t size = cp866Length(S);
  static constexpr std::array<char, size + 1> bytes = [] {
    std::array<char, size + 1> out{};
    std::string_view rest = S.view();
    for (std::size_t i = 0; i < size; ++i) {
      const auto ch = *decodeUtf8(rest);
      out[i] = static_cast<char>(*unicodeToCp866(ch.codePoint));
      rest.remove_prefix(ch.length);
    }
    return out;
  }();
};

}  // namespace detail

// "Откpыть Файл"_cp866 is the text's CP866 bytes, converted while compiling; a character that
// CP866 cannot show stops the build.
template <detail::Utf8Literal S>
consteval std::string_view operator""_cp866() {
  using Bytes = detail::Cp866Bytes<S>;
  return {Bytes::bytes.data(), Bytes::size};
}

}  // namespace quorlane
