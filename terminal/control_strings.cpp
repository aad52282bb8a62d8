#include "terminal/control_strings.h"

#include <cstdint>

namespace quorlane {
namespace {

constexpr char kEsc = '\x1B';
constexpr char kBel = '\x07';
constexpr char kCan = '\x18';  // cancels a string, as does SUB
constexpr char kSub = '\x1A';

bool isIntroducer(char byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

// Printable ASCII and every byte of UTF-8 (a window title may hold any character).
bool isStringByte(char byte) {
  const auto value = static_cast<std::uint8_t>(byte);
  return (value >= 0x20 && value < 0x7F) || value >= 0x80;
}

}  // namespace

StringOpening controlStringOpening(std::string_view bytes) {
  if (!isIntroducer(bytes[1])) return StringOpening::NotOne;
  if (bytes.size() == 2) return StringOpening::Wait;
  // An empty string ends at once (Esc), a reply goes on with its text; a key typed after Alt
  // with the introducer (Enter, Backspace, a Ctrl key) is no string's.
  return bytes[2] == kEsc || isStringByte(bytes[2]) ? StringOpening::Opens : StringOpening::NotOne;
}

std::size_t ControlStringSkip::skip(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (length_ == kLongest) {
      open_ = false;
      return i;
    }
    const char byte = bytes[i];
    if (isStringByte(byte)) {
      ++i;
      ++length_;
      continue;
    }
    if (byte == kBel || byte == kCan || byte == kSub) {
      open_ = false;
      return i + 1;
    }
    if (byte == kEsc) {
      if (i + 1 == bytes.size()) return i;  // ST, or a sequence after a cut string: wait
      open_ = false;
      return bytes[i + 1] == '\\' ? i + 2 : i;
    }
    open_ = false;  // a control byte: a key typed after a string cut short
    return i;
  }
  return i;
}

}  // namespace quorlane
