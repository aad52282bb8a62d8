#include "terminal/attribute_rendition.h"

#include <gtest/gtest.h>

namespace quorlane::testing {
namespace {

TerminalProfile profileFor(int colors, bool noColor = false) {
  TerminalProfile profile;
  profile.colors = colors;
  profile.brightColors = colors >= 16;
  profile.noColor = noColor;
  return profile;
}

// The SGR that draws an attribute from an unknown state; "blank" for text that is not shown.
std::string drawnAs(const AttributeRendition& rendition, std::uint8_t attr) {
  const AttributeLook& look = rendition.look(attr);
  std::string out;
  appendSgrChange(std::nullopt, look.rendition, out);
  return look.blank ? out + "blank" : out;
}

struct AttributeCase {
  const char* palette;
  std::uint8_t attr;
  const char* sgr;
};

TEST(AttributeRendition, AttributeBecomesSgr) {
  const AttributeRendition color(profileFor(256));
  const AttributeRendition eightColors(profileFor(8));
  const AttributeRendition blackWhite(profileFor(256, true));
  const AttributeRendition monochrome(profileFor(0));
  const auto table = [&](std::string_view palette) -> const AttributeRendition& {
    if (palette == "color") return color;
    if (palette == "8") return eightColors;
    return palette == "bw" ? blackWhite : monochrome;
  };
  const AttributeCase cases[] = {
      // PC colours in ANSI order: PC 1 blue is ANSI 4, PC 4 red is ANSI 1, PC 6 brown is ANSI 3.
      {"color", 0x07, "\x1b[0;37;40m"},
      {"color", 0x1F, "\x1b[0;97;44m"},
      {"color", 0x4E, "\x1b[0;93;41m"},
      {"color", 0x62, "\x1b[0;32;43m"},
      {"color", 0x35, "\x1b[0;35;46m"},
      {"color", 0x78, "\x1b[0;90;47m"},
      {"color", 0x9F, "\x1b[0;97;104m"},
      {"color", 0xC3, "\x1b[0;36;101m"},
      // With 8 colours a bright foreground is bold, and a bright background is the normal one.
      {"8", 0x1F, "\x1b[0;1;37;44m"},
      {"8", 0x9C, "\x1b[0;1;31;44m"},
      {"8", 0x70, "\x1b[0;30;47m"},
      {"bw", 0x07, "\x1b[m"},
      {"bw", 0x0F, "\x1b[0;1m"},
      {"bw", 0x08, "\x1b[0;2m"},
      {"bw", 0x70, "\x1b[0;7m"},
      {"bw", 0x7F, "\x1b[0;1;7m"},
      {"bw", 0x78, "\x1b[0;2;7m"},
      {"bw", 0x00, "\x1b[mblank"},
      {"bw", 0x77, "\x1b[0;7mblank"},
      {"mono", 0x07, "\x1b[m"},
      {"mono", 0x0F, "\x1b[0;1m"},
      {"mono", 0x70, "\x1b[0;7m"},
      {"mono", 0x01, "\x1b[0;4m"},
      {"mono", 0x09, "\x1b[0;1;4m"},
      {"mono", 0x00, "\x1b[mblank"},
      {"mono", 0x08, "\x1b[mblank"},
      {"mono", 0x17, "\x1b[m"},
  };
  for (const AttributeCase& c : cases)
    EXPECT_EQ(drawnAs(table(c.palette), c.attr), c.sgr)
        << c.palette << " attribute " << int{c.attr};
}

struct ChangeCase {
  const char* name;
  Rendition from;
  Rendition to;
  const char* sgr;
};

TEST(AttributeRendition, ChangeSendsOnlyWhatDiffers) {
  constexpr std::uint8_t kBold = Rendition::kBold;
  constexpr std::uint8_t kDim = Rendition::kDim;
  constexpr std::uint8_t kUnderline = Rendition::kUnderline;
  constexpr std::uint8_t kReverse = Rendition::kReverse;
  const ChangeCase cases[] = {
      {"same", {37, 40, 0}, {37, 40, 0}, ""},
      {"foreground", {37, 40, 0}, {31, 40, 0}, "\x1b[31m"},
      {"both colours", {37, 40, 0}, {97, 104, 0}, "\x1b[97;104m"},
      {"to default colours", {37, 40, 0}, {0, 40, 0}, "\x1b[39m"},
      {"bold off keeps colours", {37, 44, kBold}, {37, 44, 0}, "\x1b[22m"},
      {"dim to bold", {0, 0, kDim | kReverse}, {0, 0, kBold | kReverse}, "\x1b[22;1m"},
      {"bold kept when dim goes", {37, 44, kBold | kDim}, {37, 44, kBold}, "\x1b[22;1m"},
      {"reset is shorter", {0, 0, kBold | kUnderline}, {0, 0, 0}, "\x1b[m"},
      {"reverse on", {0, 0, kUnderline}, {0, 0, kUnderline | kReverse}, "\x1b[7m"},
      {"reverse off", {0, 0, kReverse | kBold}, {0, 0, kBold}, "\x1b[27m"},
  };
  for (const ChangeCase& c : cases) {
    std::string out;
    appendSgrChange(c.from, c.to, out);
    EXPECT_EQ(out, c.sgr) << c.name;
  }
}

}  // namespace
}  // namespace quorlane::testing
