#include "system/escaped_text.h"

#include <optional>

#include "system/cp866.h"

namespace quorlane {

namespace {

bool isControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

void appendEscaped(std::string& out, std::string_view bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    out += "\\x";
    out += kHex[value >> 4];
    out += kHex[value & 0x0F];
  }
}

}  // namespace

std::string escapeControlBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::optional<Utf8Char> ch = decodeUtf8(text);
    const std::size_t length = ch ? ch->length : 1;
    if (!ch || isControl(ch->codePoint)) {
      appendEscaped(out, text.substr(0, length));
    } else if (ch->codePoint == '\\') {
      out += "\\\\";
    } else {
      out += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace quorlane
