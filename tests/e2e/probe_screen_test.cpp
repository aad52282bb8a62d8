// What the probe's frames look like on the emulator: the colour chart, a resize, and an idle
// program that uses no processor time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/probe_session.h"

namespace quorlane::testing {
namespace {

// The PC text colours as RGB.
constexpr std::uint8_t kPcRgb[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The PC colour a cell's colour stands for: an entry of the 16-colour palette by its ANSI
// number (blue and red swap places), anything else by the nearest RGB. -1 for the default.
int pcColor(const ScreenColor& color) {
  if (color.isDefault) return -1;
  if (color.index >= 0 && color.index < 16)
    return (color.index & 0x0A) | (color.index & 1) << 2 | (color.index & 4) >> 2;
  int best = -1;
  int bestDistance = 0;
  for (int pc = 0; pc < 16; ++pc) {
    const int dr = color.red - kPcRgb[pc][0];
    const int dg = color.green - kPcRgb[pc][1];
    const int db = color.blue - kPcRgb[pc][2];
    const int distance = dr * dr + dg * dg + db * db;
    if (best < 0 || distance < bestDistance) {
      best = pc;
      bestDistance = distance;
    }
  }
  return best;
}

// The chart: a row for each background, a column for each foreground.
void expectChart(VirtualScreen& screen) {
  for (int background = 0; background < 16; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      const ScreenCell cell = screen.cell(foreground, kChartTop + background);
      SCOPED_TRACE("foreground " + std::to_string(foreground) + " on background " +
                   std::to_string(background));
      EXPECT_EQ(cell.ch, U'#');
      EXPECT_FALSE(cell.reverse);
      EXPECT_EQ(pcColor(cell.fg), foreground);
      EXPECT_EQ(pcColor(cell.bg), background);
    }
  }
}

// How the chart's colours must come: as the terminal's own theme colours (palette entries 0 to
// 15), as entries of the 256-colour palette past those, close to the PC's colours, or as the
// PC's colours themselves by direct colour.
enum class Drawn { Theme, PaletteEntries, Vga };

struct ColorCase {
  const char* name;
  const char* term;
  std::vector<std::pair<std::string, std::string>> environment;
  Drawn drawn;
};

void PrintTo(const ColorCase& c, std::ostream* out) {
  *out << c.name;
}

// The entries of xterm's 256-colour palette nearest to the PC colours (the emulator here has a
// cube of other levels, so its RGB values are not xterm's).
constexpr int kNearestEntry[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                   240, 63, 83, 87, 203, 207, 227, 231};

bool drawnAs(const ScreenColor& color, int pc, Drawn drawn) {
  switch (drawn) {
    case Drawn::Theme:
      return color.index >= 0 && color.index < 16;
    case Drawn::PaletteEntries:
      return color.index == kNearestEntry[pc];
    case Drawn::Vga:
      return color.index == -1 && color.red == kPcRgb[pc][0] && color.green == kPcRgb[pc][1] &&
             color.blue == kPcRgb[pc][2];
  }
  return false;
}

class ProbeColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ProbeColorTest, ChartShowsThePcColoursAsTheTerminalAllows) {
  const ColorCase& c = GetParam();
  PtyOptions options;
  options.term = c.term;
  options.environment = c.environment;
  ProbeSession probe(options);
  ASSERT_TRUE(probe.ready());
  for (int background = 0; background < 16; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      SCOPED_TRACE("foreground " + std::to_string(foreground) + " on background " +
                   std::to_string(background));
      const ScreenCell cell = probe.screen().cell(foreground, kChartTop + background);
      EXPECT_TRUE(drawnAs(cell.fg, foreground, c.drawn)) << "foreground index " << cell.fg.index;
      EXPECT_TRUE(drawnAs(cell.bg, background, c.drawn)) << "background index " << cell.bg.index;
    }
  }
  // Every colour reads back as itself where the terminal has all 16 (with 8, bold stands in for
  // the bright foregrounds).
  if (c.term != std::string("xterm")) expectChart(probe.screen());
}

const std::pair<std::string, std::string> kInsideScreen = {"STY", "4242.pts-0.host"};

INSTANTIATE_TEST_SUITE_P(
    Terms, ProbeColorTest,
    ::testing::Values(
        ColorCase{"Xterm256", "xterm-256color", {}, Drawn::PaletteEntries},
        ColorCase{"Tmux256", "tmux-256color", {}, Drawn::PaletteEntries},
        ColorCase{"TrueColor", "xterm-256color", {{"COLORTERM", "truecolor"}}, Drawn::Vga},
        ColorCase{"EightColors", "xterm", {}, Drawn::Theme},
        // xterm's own TERM says 8 colours; the xterm that says who it is shows 256.
        ColorCase{
            "XtermThatSaysSo", "xterm", {{"XTERM_VERSION", "XTerm(379)"}}, Drawn::PaletteEntries},
        ColorCase{"UsersTheme", "xterm-256color", {{"QUORLANE_COLORS", "ansi"}}, Drawn::Theme},
        ColorCase{"UsersThemeOverTrueColor",
                  "xterm-256color",
                  {{"COLORTERM", "truecolor"}, {"QUORLANE_COLORS", "ansi"}},
                  Drawn::Theme},
        // GNU screen passes on the outer terminal's COLORTERM, not its direct colours.
        ColorCase{"ScreenInATrueColorTerminal",
                  "screen-256color",
                  {kInsideScreen, {"COLORTERM", "truecolor"}},
                  Drawn::PaletteEntries}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ProbeScreenTest, ResizeArrivesAndRepaints) {
  ProbeSession probe;
  ASSERT_TRUE(probe.ready());
  const struct { int columns, rows; } sizes[] = {{100, 30}, {1, 1}, {3, 2}, {80, 25}};
  std::size_t events = 0;
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    probe.pty().resize(size.columns, size.rows);
    ASSERT_TRUE(probe.waitForLog(++events));
    const std::string expected =
        "resize " + std::to_string(size.columns) + "x" + std::to_string(size.rows);
    EXPECT_EQ(probe.log().back(), expected);
    // The title, as much of it as fits.
    const std::string title =
        ("probe " + std::to_string(size.columns) + "x" + std::to_string(size.rows))
            .substr(0, static_cast<std::size_t>(size.columns));
    EXPECT_TRUE(probe.pty().waitFor([&] { return probe.screen().rowText(0) == title; }))
        << probe.screen().rowText(0);
  }
  // The whole frame of the last size, down to the event row under the chart.
  ASSERT_TRUE(
      probe.pty().waitFor([&] { return probe.screen().rowText(kEventRow) == "resize 80x25"; }));
  expectChart(probe.screen());
}

TEST(ProbeScreenTest, EveryByteShowsAsItsGlyph) {
  // What the glyph row's bytes look like on a PC screen.
  constexpr char32_t kExpected[] = {U'\u263A', U'\u2190', U'\u2302', U'\u2591',
                                    U'\u2554', U'\u2550', U'\u2557', U'\u0410',
                                    U'\u043B', U'\u0451', U'\u2116', U' '};
  static_assert(std::size(kExpected) == kGlyphBytes.size());
  ProbeSession probe;
  ASSERT_TRUE(probe.ready());
  for (std::size_t i = 0; i < kGlyphBytes.size(); ++i) {
    EXPECT_EQ(static_cast<std::uint32_t>(probe.screen().cell(static_cast<int>(i), kGlyphRow).ch),
              static_cast<std::uint32_t>(kExpected[i]))
        << "byte " << static_cast<int>(kGlyphBytes[i]);
  }
}

TEST(ProbeScreenTest, CursorIsPlacedShownAndShaped) {
  ProbeSession probe;
  ASSERT_TRUE(probe.ready());
  EXPECT_FALSE(probe.screen().cursorVisible());
  // Ins shows it after the event text as an underline, then as a block, then hides it.
  probe.pty().send("\x1b[2~");
  ASSERT_TRUE(probe.pty().waitFor([&] { return probe.screen().cursorVisible(); }));
  EXPECT_EQ(probe.screen().rowText(kEventRow), "key 5200 mods 00");
  EXPECT_EQ(probe.screen().cursorX(), 16);
  EXPECT_EQ(probe.screen().cursorY(), kEventRow);
  EXPECT_EQ(probe.screen().cursorLook(), CursorLook::Underline);
  probe.pty().send("\x1b[2~");
  EXPECT_TRUE(
      probe.pty().waitFor([&] { return probe.screen().cursorLook() == CursorLook::Block; }));
  EXPECT_TRUE(probe.screen().cursorVisible());
  probe.pty().send("\x1b[2~");
  EXPECT_TRUE(probe.pty().waitFor([&] { return !probe.screen().cursorVisible(); }));
}

// Processor time the process used so far, in clock ticks.
long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // After the command name in parentheses: state is field 3, utime 14 and stime 15.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number)
    if (number >= 14) ticks += std::stol(field);
  return ticks;
}

TEST(ProbeScreenTest, IdleUsesNoProcessorTime) {
  ProbeSession probe;
  ASSERT_TRUE(probe.ready());
  // A lone Esc leaves the decoder waiting for its timeout: that wait must not spin either.
  probe.pty().send("\x1b");
  const long before = cpuTicks(probe.pty().pid());
  probe.pty().pump(500);
  const long used = cpuTicks(probe.pty().pid()) - before;
  // A busy wait would use about 50 ticks here.
  EXPECT_LE(used, 5);
  ASSERT_FALSE(probe.log().empty());
  EXPECT_EQ(probe.log().back(), "key 011B mods 00");
}

}  // namespace
}  // namespace quorlane::testing
