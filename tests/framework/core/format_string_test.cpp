// The format routine of message texts and the information pane.
#include "framework/core/format_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorlane::testing {
namespace {

struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
};

class FormatStringTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatStringTest, FillsDirectives) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(formatString(c.format, c.args), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Directives, FormatStringTest,
    ::testing::Values(
        FormatCase{
            "Ошибка чтения %s.", {std::string_view("/tmp/a.txt")}, "Ошибка чтения /tmp/a.txt."},
        // A parameter is data: its "%" is shown as it is, never taken as a directive.
        FormatCase{"%s файл", {std::string_view("100%s%d.txt")}, "100%s%d.txt файл"},
        FormatCase{"[%-12s]", {std::string_view("README")}, "[README      ]"},
        FormatCase{"[%3s]", {std::string_view("Янв")}, "[Янв]"},
        FormatCase{"[%5s]", {std::string_view("ab")}, "[   ab]"},
        FormatCase{"[%-9d]", {std::int64_t{1234}}, "[1234     ]"},
        FormatCase{"[%2d]", {std::int64_t{5}}, "[ 5]"},
        FormatCase{"[%02d]", {std::int64_t{7}}, "[07]"},
        FormatCase{"[%4d]", {std::int64_t{-12}}, "[ -12]"},
        FormatCase{"[%04d]", {std::int64_t{-12}}, "[-012]"},
        FormatCase{"%d", {std::int64_t{INT64_MIN}}, "-9223372036854775808"},
        FormatCase{"%cm", {std::int64_t{'p'}}, "pm"}, FormatCase{"100%%", {}, "100%"},
        // Too few parameters, or one of the wrong kind, shows nothing for the directive.
        FormatCase{"a%sb%dc", {std::string_view("X")}, "aXbc"},
        FormatCase{"a%db", {std::string_view("X")}, "ab"}, FormatCase{"%q and %", {}, "%q and %"}));

}  // namespace
}  // namespace quorlane::testing
