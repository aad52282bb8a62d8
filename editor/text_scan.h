// Finding a text in a run of stored bytes, exactly or with the case of Latin letters ignored.
// The scans work on the bytes in place and allocate nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorlane {

// What the scans return when the text does not occur.
inline constexpr std::uint16_t ScanNotFound = 0xFFFF;

// The offset in the `length` bytes at `run` of the first place where `text` (0 to 255
// characters) occurs byte for byte, or ScanNotFound. An empty text never occurs.
std::uint16_t scanExact(const char* run, std::uint16_t length, std::string_view text);

// The same with the 26 Latin letters matching either case; other bytes (the Cyrillic letters
// among them) compare exactly.
std::uint16_t scanIgnoreCase(const char* run, std::uint16_t length, std::string_view text);

}  // namespace quorlane
