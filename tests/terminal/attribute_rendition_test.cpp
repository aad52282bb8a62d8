#include "terminal/attribute_rendition.h"

#include <gtest/gtest.h>

namespace quorlane::testing {
namespace {

TerminalProfile profileFor(int colors, bool noColor = false, ColorForm form = ColorForm::Ansi) {
  TerminalProfile profile;
  profile.colors = colors;
  // Brightness follows from the count: 256 colours have bright ones, while 8 and 0 do not.
  profile.brightColors = colors >= 16;
  profile.noColor = noColor;
  profile.colorForm = form;
  return profile;
}

// The SGR that draws an attribute from an unknown state; "blank" for text that is not shown.
std::string drawnAs(const AttributeRendition& rendition, std::uint8_t attr) {
  const AttributeLook& look = rendition.look(attr);
  std::string out;
  // With no known previous state the sequence has to start from a reset, so the expected strings
  // begin with "\x1b[m" or "\x1b[0;".
  appendSgrChange(std::nullopt, look.rendition, out);
  // The word follows the escape bytes, so one string checks both: 0x00 in black and white gives
  // "\x1b[m" and then "blank".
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
      // Dark gray, a dimmed item or a shadow, is bright black, not bold black.
      {"8", 0x78, "\x1b[0;90;47m"},
      {"8", 0x28, "\x1b[0;90;42m"},
      {"8", 0x08, "\x1b[0;90;40m"},
      {"8", 0x88, "\x1b[0;90;40m"},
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

// Where the terminal has more than its 16 theme colours, all 16 PC colours are drawn as the PC
// showed them, bright backgrounds too, with no bold standing in for brightness: the VGA values by
// direct colour, else the nearest entries of the 256-colour palette past its first 16.
TEST(AttributeRendition, PcColoursAsThePcShowedThem) {
  // Indexed by PC colour number, not ANSI order: entry 1 is blue and entry 4 is red.
  constexpr std::uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // Light grey is 248 (#A8A8A8), not the cube's 145 (#AFAFAF); dark grey 240 (#585858).
  constexpr int kNearest[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                240, 63, 83, 87, 203, 207, 227, 231};
  // The indexed and direct forms must give the same result for either count, so 8 colours must not
  // bring back bold or drop bright backgrounds.
  for (const int colors : {256, 8}) {
    const AttributeRendition indexed(profileFor(colors, false, ColorForm::Indexed));
    const AttributeRendition direct(profileFor(colors, false, ColorForm::Direct));
    // The counter is an int because a std::uint8_t could never reach 256 and the loop would not
    // end.
    for (int attr = 0; attr < 256; ++attr) {
      SCOPED_TRACE("attribute " + std::to_string(attr) + " with " + std::to_string(colors));
      const int fg = attr & 15;
      // All four high bits count as colour, so backgrounds run from 0 to 15.
      const int bg = attr >> 4;
      const AttributeLook& byEntry = indexed.look(static_cast<std::uint8_t>(attr));
      EXPECT_EQ(byEntry.rendition,
                (Rendition{SgrColor::indexed(kNearest[fg]), SgrColor::indexed(kNearest[bg]), 0}));
      // This holds even when both colours are equal, as in 0x77, which the black and white table
      // marks blank.
      EXPECT_FALSE(byEntry.blank);
      const AttributeLook& byValue = direct.look(static_cast<std::uint8_t>(attr));
      EXPECT_EQ(byValue.rendition,
                (Rendition{SgrColor::rgb(kVga[fg]), SgrColor::rgb(kVga[bg]), 0}));
    }
  }
  // Follows one attribute through to its bytes: 0x7F is foreground 15 and background 7, so entries
  // 231 and 248.
  EXPECT_EQ(drawnAs(AttributeRendition(profileFor(256, false, ColorForm::Indexed)), 0x7F),
            "\x1b[0;38;5;231;48;5;248m");
  EXPECT_EQ(drawnAs(AttributeRendition(profileFor(256, false, ColorForm::Direct)), 0x7F),
            "\x1b[0;38;2;255;255;255;48;2;170;170;170m");
  // NO_COLOR still gives black and white.
  EXPECT_EQ(drawnAs(AttributeRendition(profileFor(256, true, ColorForm::Direct)), 0x7F),
            "\x1b[0;1;7m");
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
  // A default-constructed colour stands for the terminal's own default, which is reached with 39
  // for the foreground.
  const SgrColor none;
  const SgrColor black = SgrColor::ansi(0);
  const SgrColor red = SgrColor::ansi(1);
  const SgrColor blue = SgrColor::ansi(4);
  const SgrColor white = SgrColor::ansi(7);
  // SGR 22 ends bold and dim together, so a row that keeps or gains bold while dim goes must send
  // 1 again after it. A full reset also clears colours, so it suits the row that ends with no
  // colours and no flags, while the white on blue row sends 22 alone.
  const ChangeCase cases[] = {
      {"same", {white, black, 0}, {white, black, 0}, ""},
      {"foreground", {white, black, 0}, {red, black, 0}, "\x1b[31m"},
      {"background", {white, black, 0}, {white, blue, 0}, "\x1b[44m"},
      {"palette background",
       {SgrColor::indexed(248), SgrColor::indexed(19), 0},
       {SgrColor::indexed(248), SgrColor::indexed(37), 0},
       "\x1b[48;5;37m"},
      {"both colours",
       {white, black, 0},
       {SgrColor::ansi(15), SgrColor::ansi(12), 0},
       "\x1b[97;104m"},
      {"to default colours", {white, black, 0}, {none, black, 0}, "\x1b[39m"},
      {"bold off keeps colours", {white, blue, kBold}, {white, blue, 0}, "\x1b[22m"},
      {"dim to bold", {none, none, kDim | kReverse}, {none, none, kBold | kReverse}, "\x1b[22;1m"},
      {"bold kept when dim goes", {white, blue, kBold | kDim}, {white, blue, kBold}, "\x1b[22;1m"},
      {"reset is shorter", {none, none, kBold | kUnderline}, {none, none, 0}, "\x1b[m"},
      {"reverse on", {none, none, kUnderline}, {none, none, kUnderline | kReverse}, "\x1b[7m"},
      {"reverse off", {none, none, kReverse | kBold}, {none, none, kBold}, "\x1b[27m"},
      {"palette entries",
       {white, black, 0},
       {SgrColor::indexed(248), SgrColor::indexed(19), 0},
       "\x1b[38;5;248;48;5;19m"},
      {"palette entry to ANSI", {SgrColor::indexed(231), black, 0}, {white, black, 0}, "\x1b[37m"},
      {"direct colours",
       {none, none, 0},
       {SgrColor::rgb(0xAA5500), SgrColor::rgb(0x0000AA), 0},
       "\x1b[38;2;170;85;0;48;2;0;0;170m"},
      {"direct colour to default",
       {SgrColor::rgb(0xFFFFFF), black, 0},
       {none, black, 0},
       "\x1b[39m"},
  };
  for (const ChangeCase& c : cases) {
    // The writer appends, so each row needs an empty string; the "same" row then proves that no
    // bytes are sent.
    std::string out;
    appendSgrChange(c.from, c.to, out);
    EXPECT_EQ(out, c.sgr) << c.name;
  }
}

}  // namespace
}  // namespace quorlane::testing
