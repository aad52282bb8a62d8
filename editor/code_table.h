// The five fixed tables of the Cyrillic repairs. A repair pairs two tables position by position:
// the character at a position of the source table becomes the character at the same position of
// the target table. Tables 1 to 3 hold the Russian letters (and a few signs) of CP866,
// Windows-1251 and KOI8-R; tables 4 and 5 the keys of the Latin and of the Russian layout.
#pragma once

#include <array>
#include <cstdint>

namespace quorlane {

// A length-prefixed string of exactly 72 characters: byte 0 is the length (72), bytes 1 to 72
// the characters at positions 1 to 72.
using CodeTable = std::array<std::uint8_t, 73>;

inline constexpr int kCodeTableCount = 5;
inline constexpr std::uint8_t CodeTableCp866 = 1;
inline constexpr std::uint8_t CodeTableWin1251 = 2;
inline constexpr std::uint8_t CodeTableKoi8 = 3;
inline constexpr std::uint8_t CodeTableLatinKeys = 4;
inline constexpr std::uint8_t CodeTableCyrillicKeys = 5;

// Table `number`, 1 to 5.
const CodeTable& codeTable(std::uint8_t number);

// A byte map for one pairing: each byte found in the source table maps to the character at its
// first position there, every other byte to itself.
using ByteMap = std::array<std::uint8_t, 256>;
ByteMap pairTables(const CodeTable& source, const CodeTable& target);

}  // namespace quorlane
