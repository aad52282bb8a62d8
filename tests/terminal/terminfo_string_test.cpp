// The terminfo strings the encoder expands itself: the plain forms with their parameters, a
// count of 1 left out where it is the default, padding dropped, and every other form refused.
#include "terminal/terminfo_string.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlane::testing {
namespace {

std::string expand(const TerminfoString& capability, int first = 0, int second = 0) {
  std::string out;
  capability.append(out, first, second);
  EXPECT_EQ(out.size(), capability.size(first, second));
  return out;
}

std::string count(const TerminfoString& capability, int n) {
  std::string out;
  capability.appendCount(out, n);
  EXPECT_EQ(out.size(), capability.countSize(n));
  return out;
}

TEST(TerminfoString, PlainFormsExpandWithTheirParameters) {
  const struct {
    const char* text;
    int first;
    int second;
    const char* expanded;
  } cases[] = {
      {"\x1b[%p1%d@", 3, 0, "\x1b[3@"},
      {"\x1b[%p1%dP", 12, 0, "\x1b[12P"},
      {"\x1b[%i%p1%d;%p2%dr", 0, 24, "\x1b[1;25r"},
      {"\x1b[%i%p1%d;%p2%dH", 9, 79, "\x1b[10;80H"},
      {"\x1b[%p2%d;%p1%dX", 1, 2, "\x1b[2;1X"},
      {"\x1bM$<5>", 0, 0, "\x1bM"},
      {"$<2*/>\x1b[%p1%dL$<1>", 2, 0, "\x1b[2L"},
      {"100%% \x1b[P", 0, 0, "100% \x1b[P"},
      {"\n", 0, 0, "\n"},
      {"$<x>", 0, 0, "$<x>"},  // not a padding: literal bytes
  };
  for (const auto& c : cases) {
    const TerminfoString capability = TerminfoString::parse(c.text);
    ASSERT_TRUE(capability.present()) << c.text;
    EXPECT_EQ(expand(capability, c.first, c.second), c.expanded) << c.text;
  }
}

TEST(TerminfoString, OtherFormsCountAsMissing) {
  for (const char* text :
       {"", "\x1b[%p1%c", "\x1b[%p1%{1}%+%dA", "%?%p1%t\x1b[1m%;", "\x1b[%p1%p2%d", "\x1b[%d",
        "\x1b[%p1", "\x1b[%p1%d;%p1%dr", "\x1b[%p3%dm", "\x1b[%", "%s", "%2d"}) {
    const TerminfoString capability = TerminfoString::parse(text);
    EXPECT_FALSE(capability.present()) << text;
    EXPECT_EQ(expand(capability, 1, 2), "") << text;
  }
}

TEST(TerminfoString, ACountOfOneIsLeftOutOnlyWhereItIsTheDefault) {
  const TerminfoString ich = TerminfoString::parse("\x1b[%p1%d@");
  EXPECT_EQ(count(ich, 1), "\x1b[@");
  EXPECT_EQ(count(ich, 2), "\x1b[2@");
  EXPECT_EQ(count(ich, 10), "\x1b[10@");
  // Not the form CSI n F: the count stays.
  EXPECT_EQ(count(TerminfoString::parse("\x1b[%i%p1%dG"), 1), "\x1b[2G");
  EXPECT_EQ(count(TerminfoString::parse("\x1b[?%p1%dX"), 1), "\x1b[?1X");
  EXPECT_EQ(count(TerminfoString::parse("\x1b[%p1%d;1X"), 1), "\x1b[1;1X");
}

}  // namespace
}  // namespace quorlane::testing
