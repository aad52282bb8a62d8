// Reading cells, attributes and text off the emulator's screen.
#include "tests/e2e/screen_reading.h"

#include <cstdint>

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

// UTF-8 to code points; the tests' texts are valid UTF-8.
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k)
      ch = ch << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out += ch;
    i += static_cast<std::size_t>(extra) + 1;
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
  const std::u32string wanted = decodeUtf8(text);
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
