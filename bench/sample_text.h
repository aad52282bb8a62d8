// The text the editor benchmarks work on: the largest an editor holds, of Russian and Latin
// words in lines ended by CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorlane {

inline constexpr std::uint16_t kFull = 65520;

// 65520 bytes: lines of 40 to 79 characters, words of Cyrillic and Latin letters, an occasional
// tab, each line ended by CR LF.
inline std::string sampleText(std::size_t size) {
  static const char* const words[] = {"\xAF\xE0\xA8\xA2\xA5\xE2",
                                      "text",
                                      "\x8D\xAE\xA2\xEB\xA9",
                                      "editor",
                                      "\xE1\xAB\xAE\xA2\xAE",
                                      "\t",
                                      "line",
                                      "\xA4\xA0"};
  std::string text;
  std::size_t word = 0;
  std::size_t lineLength = 0;
  while (text.size() < size) {
    const std::string next = words[word++ % 8];
    if (lineLength + next.size() > 40 + (word * 7) % 40) {
      text += "\r\n";
      lineLength = 0;
    } else {
      text += next;
      text += ' ';
      lineLength += next.size() + 1;
    }
  }
  text.resize(size);
  return text;
}

}  // namespace quorlane
