#include "system/cp866.h"

#include <gtest/gtest.h>

namespace quorlane::testing {
namespace {

// Texts whose Russian words hold Latin look-alike letters must come out with the Latin bytes.
TEST(Cp866Literal, KeepsLatinLookAlikeLetters) {
  struct Case {
    std::string_view converted;
    std::string_view expected;
  };
  const Case cases[] = {
      {"Откpыть Файл"_cp866, "\x8E\xE2\xAA\x70\xEB\xE2\xEC\x20\x94\xA0\xA9\xAB"},
      {"Hет такой стpоки."_cp866,
       "\x48\xA5\xE2\x20\xE2\xA0\xAA\xAE\xA9\x20\xE1\xE2\x70\xAE\xAA\xA8\x2E"},
      {"А pесypсы памяти - исчеpпаны :("_cp866,
       "\x80\x20\x70\xA5\xE1\x79\x70\xE1\xEB\x20\xAF\xA0\xAC\xEF\xE2\xA8\x20\x2D\x20"
       "\xA8\xE1\xE7\xA5\x70\xAF\xA0\xAD\xEB\x20\x3A\x28"},
      {"~O~pen"_cp866, "~O~pen"},
      {"\x03Центр\r"_cp866, "\x03\x96\xA5\xAD\xE2\xE0\r"},
      {"▐↓▌"_cp866, "\xDE\x19\xDD"},
      {"Ёё№\u00A0"_cp866, "\xF0\xF1\xFC\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.converted, c.expected);
}

TEST(Cp866Literal, IsAConstantExpression) {
  static_assert("Файл"_cp866.size() == 4);
  static_assert("Файл"_cp866[0] == '\x94');
}

TEST(Cp866Table, EveryByteRoundTripsThroughItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == 0x20) continue;  // 0x00 and 0x20 both show blank; the blank is 0x20
    const char32_t glyph = cp866ToUnicode(static_cast<std::uint8_t>(byte));
    const auto back = unicodeToCp866(glyph);
    ASSERT_TRUE(back.has_value()) << byte;
    if (byte < 0x20 || byte == 0x7F) {
      // Control bytes show as PC symbols; the symbols lead back to the same byte.
      EXPECT_GE(glyph, 0x80u) << byte;
    }
    EXPECT_EQ(*back, byte) << std::hex << byte;
  }
}

TEST(Cp866Table, RefusesWhatItCannotShow) {
  EXPECT_FALSE(unicodeToCp866(U'€').has_value());
  EXPECT_FALSE(unicodeToCp866(U'\u4E2D').has_value());
  EXPECT_EQ(unicodeToCp866(U'\r'), std::uint8_t{0x0D});
}

TEST(Cp866Runtime, ConvertsUtf8BothWays) {
  EXPECT_EQ(utf8ToCp866("Привет, мир"), "\x8F\xE0\xA8\xA2\xA5\xE2\x2C\x20\xAC\xA8\xE0");
  EXPECT_EQ(cp866ToUtf8("\x8F\xE0\xA8\xA2\xA5\xE2\r\n"), "Привет\r\n");
  // Characters CP866 lacks and malformed bytes become the substitute, one each.
  EXPECT_EQ(utf8ToCp866("a€b\xFF"
                        "c",
                        '_'),
            "a_b_c");
  EXPECT_EQ(utf8ToCp866("\xD0"), "?");       // truncated sequence
  EXPECT_EQ(utf8ToCp866("\xC0\xAF"), "??");  // overlong slash
}

}  // namespace
}  // namespace quorlane::testing
