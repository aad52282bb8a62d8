// The keys that typed characters sit on, Latin and Russian.
#include "terminal/key_layout.h"

#include <gtest/gtest.h>

#include <string_view>

#include "system/cp866.h"

namespace quorlane::testing {
namespace {

// One keyboard row: its characters in key order, small and capital, and the scan code of its
// first key (the keys of a row have consecutive scan codes).
struct KeyboardRow {
  const char* small;
  const char* capital;
  std::uint8_t firstScan;
};

void expectRow(const KeyboardRow& row) {
  std::string_view small = row.small;
  std::string_view capital = row.capital;
  for (std::uint8_t scan = row.firstScan; !small.empty(); ++scan) {
    const auto lower = decodeUtf8(small);
    const auto upper = decodeUtf8(capital);
    ASSERT_TRUE(lower && upper);
    SCOPED_TRACE(std::string(small.substr(0, lower->length)));
    const auto lowerKey = typedKeyFor(lower->codePoint);
    const auto upperKey = typedKeyFor(upper->codePoint);
    ASSERT_TRUE(lowerKey && upperKey);
    EXPECT_EQ(*lowerKey, (TypedKey{*unicodeToCp866(lower->codePoint), scan, false}));
    EXPECT_EQ(*upperKey, (TypedKey{*unicodeToCp866(upper->codePoint), scan, true}));
    small.remove_prefix(lower->length);
    capital.remove_prefix(upper->length);
  }
  EXPECT_TRUE(capital.empty());
}

TEST(KeyLayout, LatinRows) {
  const KeyboardRow rows[] = {
      {"`", "~", 0x29},  // left of 1, with a scan code after the letters
      {"1234567890-=", "!@#$%^&*()_+", 0x02},
      {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
      {"asdfghjkl;'", "ASDFGHJKL:\"", 0x1E},
      {"\\", "|", 0x2B},
      {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
  };
  for (const KeyboardRow& row : rows) expectRow(row);
  EXPECT_EQ(typedKeyFor(U' '), (TypedKey{0x20, 0x39, false}));
}

TEST(KeyLayout, RussianRowsShareTheKeysOfTheLatinOnes) {
  expectRow({"ё", "Ё", 0x29});
  expectRow({"йцукенгшщзхъ", "ЙЦУКЕНГШЩЗХЪ", 0x10});
  expectRow({"фывапролджэ", "ФЫВАПРОЛДЖЭ", 0x1E});
  expectRow({"ячсмитьбю", "ЯЧСМИТЬБЮ", 0x2C});
  EXPECT_EQ(typedKeyFor(U'№'), (TypedKey{0xFC, 0x04, true}));
}

TEST(KeyLayout, CharactersOnNoKeyAndCharactersCp866Lacks) {
  EXPECT_EQ(typedKeyFor(U'─'), (TypedKey{0xC4, 0, false}));
  EXPECT_EQ(typedKeyFor(U'Є'), (TypedKey{0xF2, 0, false}));
  EXPECT_EQ(typedKeyFor(U'\u00A0'), (TypedKey{0xFF, 0, false}));
  for (const char32_t lacking : {U'é', U'€', U'\U0001F600', U'☺', U'⌂', U'\x7F', U'\r', U'\0'})
    EXPECT_FALSE(typedKeyFor(lacking)) << static_cast<std::uint32_t>(lacking);
}

}  // namespace
}  // namespace quorlane::testing
