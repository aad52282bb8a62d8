// The bytes that make up words, for the word motions and whole-word matches: digits, Latin
// letters, the underscore and the CP866 Cyrillic letters (with Ё and ё).
#pragma once

#include <array>
#include <cstdint>

namespace quorlane {

inline constexpr std::array<bool, 256> wordChars = [] {
  std::array<bool, 256> set{};
  auto mark = [&set](int from, int to) {
    for (int b = from; b <= to; ++b) set[static_cast<std::size_t>(b)] = true;
  };
  mark('0', '9');
  mark('A', 'Z');
  mark('_', '_');
  mark('a', 'z');
  mark(128, 175);
  mark(224, 241);
  return set;
}();

constexpr bool isWordChar(std::uint8_t byte) {
  return wordChars[byte];
}

}  // namespace quorlane
