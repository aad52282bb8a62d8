#include "system/wildcard.h"

#include <gtest/gtest.h>

namespace quorlane::testing {
namespace {

TEST(WildcardTest, MatchesAsADosFileListDoes) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      // "*.*" takes every name, with a dot or without.
      {"*.*", "readme", true},
      {"*.*", "a.txt", true},
      {"*.*", "archive.tar.gz", true},
      {"*.*", ".profile", true},
      {"*.*", "trailing.", true},
      {"*", "a.txt", true},
      {"*", "readme", true},
      // A name without a dot has an empty extension.
      {"read*.*", "readme", true},
      {"x*.*", "readme", false},
      {"*.", "readme", true},
      {"*.", "a.txt", false},
      {"readme.*", "readme", true},
      {"*.txt", "readme", false},
      // Extensions and runs.
      {"*.txt", "a.txt", true},
      {"*.txt", "a.txt.bak", false},
      {"*.c", "x.cpp", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"*ab", "aab", true},
      {"**", "", true},
      {"*", "", true},
      {"", "", true},
      {"", "a", false},
      // "?" is exactly one character, a Cyrillic letter included.
      {"?.txt", "a.txt", true},
      {"?.txt", ".txt", false},
      {"?.txt", "ab.txt", false},
      {"a?c", "ac", false},
      {"???", "abc", true},
      {"?", "я", true},
      {"??", "я", false},
      {"Ф?л.*", "Фал.txt", true},
      // Latin letters match either case, nothing else is folded.
      {"*.TXT", "a.txt", true},
      {"README", "ReadMe", true},
      {"abc", "abd", false},
      {"Файл", "файл", false},
      {"[a]", "a", false},
      {"[a]", "[A]", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(WildcardTest, TellsAPatternFromAName) {
  EXPECT_TRUE(hasWildcard("*.c"));
  EXPECT_TRUE(hasWildcard("dir/a?"));
  EXPECT_FALSE(hasWildcard("/home/user/a.txt"));
  EXPECT_FALSE(hasWildcard(""));
}

}  // namespace
}  // namespace quorlane::testing
