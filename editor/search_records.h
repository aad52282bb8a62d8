// What find and replace exchange with their dialogs and keep between searches: the option
// bits, and the two data records, laid out byte for byte as the dialogs' controls take and give
// their data (input lines of a length byte and 80 characters, then the check boxes' 16 bits).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quorlane {

// Bits of `searchOptions`. Other bits are carried along and mean nothing.
inline constexpr std::uint16_t SearchCaseSensitive = 0x01;  // bytes compared exactly
inline constexpr std::uint16_t SearchWholeWords = 0x02;     // not glued to word characters
inline constexpr std::uint16_t SearchPromptReplace = 0x04;  // ask before each replacement
inline constexpr std::uint16_t SearchReplaceAll = 0x08;     // go on to the end of the text
inline constexpr std::uint16_t SearchDoReplace = 0x10;  // replace what is found (set by replace)

// The longest search or replacement text.
inline constexpr std::size_t kSearchTextMax = 80;

#pragma pack(push, 1)

// An input line's part of a record: a length byte and room for 80 characters.
struct RecordText {
  std::uint8_t length = 0;
  char chars[kSearchTextMax] = {};

  // Stores the first 80 characters of `text`.
  void assign(std::string_view text) {
    const std::size_t count = std::min(text.size(), kSearchTextMax);
    length = static_cast<std::uint8_t>(count);
    std::memcpy(chars, text.data(), count);
  }
  // The text, cut to 80 characters whatever the length byte says.
  std::string_view view() const { return {chars, std::min<std::size_t>(length, kSearchTextMax)}; }
};

// The find dialog's record (DlgFind).
struct FindRecord {
  RecordText text;            // the text to find
  std::uint16_t options = 0;  // the option bits
};

// The replace dialog's record (DlgReplace).
struct ReplaceRecord {
  RecordText text;            // the text to find
  RecordText newText;         // what replaces it
  std::uint16_t options = 0;  // the option bits
};

#pragma pack(pop)

static_assert(sizeof(RecordText) == 81);
static_assert(sizeof(FindRecord) == 83 && offsetof(FindRecord, options) == 81);
static_assert(sizeof(ReplaceRecord) == 164 && offsetof(ReplaceRecord, newText) == 81 &&
              offsetof(ReplaceRecord, options) == 162);

}  // namespace quorlane
