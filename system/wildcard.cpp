// Wildcard matching by the usual single-backtrack scan: on a mismatch the latest "*" takes one
// more character, so a match costs at most pattern length times name length steps.
#include "system/wildcard.h"

#include "system/cp866.h"

namespace quorlane {
namespace {

// The length of the character at the front of `text`: its UTF-8 sequence, or one byte.
std::size_t characterLength(std::string_view text) {
  const auto decoded = decodeUtf8(text);
  return decoded ? decoded->length : 1;
}

char foldLatin(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
}

bool sameCharacter(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() == 1) return foldLatin(a[0]) == foldLatin(b[0]);
  return a == b;
}

bool matchesPlainly(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starPattern = std::string_view::npos;  // just past the latest "*"
  std::size_t starName = 0;                          // where that "*"'s run ends for now
  while (n < name.size()) {
    const std::size_t nameLength = characterLength(name.substr(n));
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starName = n;
      continue;
    }
    if (p < pattern.size()) {
      const std::size_t patternLength = characterLength(pattern.substr(p));
      if (pattern[p] == '?' ||
          sameCharacter(pattern.substr(p, patternLength), name.substr(n, nameLength))) {
        p += patternLength;
        n += nameLength;
        continue;
      }
    }
    if (starPattern == std::string_view::npos) return false;
    starName += characterLength(name.substr(starName));
    p = starPattern;
    n = starName;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool matchesWildcard(std::string_view pattern, std::string_view name) {
  if (matchesPlainly(pattern, name)) return true;
  // A name without a dot has an empty extension, which ".*" and a bare final "." both take.
  if (name.find('.') != std::string_view::npos) return false;
  constexpr std::string_view kAnyExtension = ".*";
  if (pattern.ends_with(kAnyExtension))
    return matchesPlainly(pattern.substr(0, pattern.size() - kAnyExtension.size()), name);
  if (pattern.ends_with('.') && pattern.size() > 1)
    return matchesPlainly(pattern.substr(0, pattern.size() - 1), name);
  return false;
}

bool hasWildcard(std::string_view text) {
  return text.find_first_of("?*") != std::string_view::npos;
}

}  // namespace quorlane
