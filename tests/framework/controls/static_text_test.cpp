// Static text layout: CR ends a line, byte 3 centres a line, long lines wrap at a space.
#include "framework/controls/static_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/cp866.h"

namespace quorlane::testing {
namespace {

// Table-driven check of how layoutStaticText breaks a text into lines and where each line starts.
// Each case gives a text and a width in cells, and the one parameterized test compares the whole
// result with the expected column and text pairs, so a missing, extra or reordered line fails too.
struct LayoutCase {
  const char* name;
  std::string text;
  int width;
  // A centred line starts at half the unused width: six characters in a width of 10 start at
  // column (10 - 6) / 2 = 2.
  std::vector<std::pair<int, std::string>> lines;  // (column, text)
};

class StaticTextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StaticTextLayoutTest, Lines) {
  const LayoutCase& c = GetParam();
  std::vector<std::pair<int, std::string>> got;
  for (const auto& line : layoutStaticText(c.text, c.width))
    got.emplace_back(line.column, line.text);
  EXPECT_EQ(got, c.lines);
}

// Case names become test names, so they must be unique and free of spaces. A leading byte 3 also
// centres the lines wrapped from its text.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaticTextLayoutTest,
    ::testing::Values(
        LayoutCase{"CrEndsLine", "ab\rcd", 10, {{0, "ab"}, {0, "cd"}}},
        LayoutCase{"CrLfIsOneBreak", "ab\r\ncd", 10, {{0, "ab"}, {0, "cd"}}},
        LayoutCase{"EmptyFirstLine",
                   "\r\x03" + std::string("Версия"_cp866),
                   10,
                   {{0, ""}, {2, std::string("Версия"_cp866)}}},
        // Trailing spaces count, so padded lines line up when centred.
        LayoutCase{"CentredKeepsPadding",
                   "\x03"
                   "ab  ",
                   10,
                   {{3, "ab  "}}},
        LayoutCase{"WrapsAtLastSpace", "one two three", 8, {{0, "one two"}, {0, "three"}}},
        LayoutCase{"CentredWrappedLines", "\x03one two three", 9, {{1, "one two"}, {2, "three"}}},
        LayoutCase{"CutsAWordWithoutSpace", "abcdefghij", 4, {{0, "abcd"}, {0, "efgh"}, {0, "ij"}}},
        LayoutCase{"LoneLfIsText", "a\nb", 10, {{0, "a\nb"}}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorlane::testing
