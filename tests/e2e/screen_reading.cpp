// Reading cells, attributes and text off the emulator's screen.
#include "tests/e2e/screen_reading.h"

#include <cstdint>

#include "system/cp866.h"
#include "terminal/attribute_rendition.h"

namespace quorlane::testing {

namespace {

// The PC colour of an emulator colour, or -1: an ANSI colour, the palette entry the backend draws
// a PC colour with, or its VGA value by direct colour.
int pcColor(const ScreenColor& color) {
  if (color.isDefault) return -1;
  // Swapping red and blue back is the same exchange as the one that made the ANSI number.
  if (color.index >= 0 && color.index < 16) return ansiColor(color.index);
  const std::uint32_t rgb = static_cast<std::uint32_t>(color.red) << 16 |
                            static_cast<std::uint32_t>(color.green) << 8 | color.blue;
  for (int pc = 0; pc < 16; ++pc)
    if (color.index >= 0 ? nearestPaletteEntry(pc) == color.index : vgaColor(pc) == rgb) return pc;
  return -1;
}

// UTF-8 to code points; a malformed byte stands for U+FFFD.
std::u32string codePointsOf(std::string_view text) {
  std::u32string out;
  while (!text.empty()) {
    const std::optional<Utf8Char> ch = decodeUtf8(text);
    out += ch ? ch->codePoint : U'\uFFFD';
    text.remove_prefix(ch ? ch->length : 1);
  }
  return out;
}

}  // namespace

int pcAttribute(const ScreenCell& cell) {
  const int fg = pcColor(cell.fg);
  const int bg = pcColor(cell.bg);
  if (fg < 0 || bg < 0 || cell.reverse) return -1;
  return bg << 4 | fg;
}

std::u32string textAt(const VirtualScreen& screen, int x, int y, int count) {
  std::u32string text;
  for (int i = 0; i < count; ++i) text += screen.cell(x + i, y).ch;
  return text;
}

std::string textAtUtf8(const VirtualScreen& screen, int x, int y, int count) {
  std::string text;
  std::size_t kept = 0;
  for (const char32_t ch : textAt(screen, x, y, count)) {
    appendUtf8(text, ch);
    if (ch != U' ') kept = text.size();
  }
  text.resize(kept);
  return text;
}

std::vector<int> attributesAt(const VirtualScreen& screen, int x, int y, int count) {
  std::vector<int> attrs;
  for (int i = 0; i < count; ++i) attrs.push_back(pcAttribute(screen.cell(x + i, y)));
  return attrs;
}

std::optional<Point> findText(const VirtualScreen& screen, std::string_view text) {
  const std::u32string wanted = codePointsOf(text);
  for (int y = 0; y < screen.rows(); ++y) {
    const std::size_t at = textAt(screen, 0, y, screen.columns()).find(wanted);
    if (at != std::u32string::npos) return Point{static_cast<int>(at), y};
  }
  return std::nullopt;
}

std::string dump(const VirtualScreen& screen) {
  std::string text = "\n";
  for (int y = 0; y < screen.rows(); ++y) text += screen.rowText(y) + "\n";
  return text;
}

}  // namespace quorlane::testing
