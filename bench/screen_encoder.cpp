// What the screen encoder sends and how long it takes: the bytes of a full repaint, of one
// changed cell and of one changed row on the classic 80x25 screen (reported as counters), and the
// time to diff and encode a large screen whose every cell changed.
#include "terminal/screen_encoder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace quorlane {
namespace {

// An xterm-256color as its terminfo entry describes it (with its insert, delete and scroll
// sequences), drawing with the ANSI colours in a UTF-8 locale.
TerminalProfile benchProfile() {
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("QUORLANE_COLORS", "ansi", 1);
  TerminalProfile profile = TerminalProfile::detect();
  profile.charset = "UTF-8";
  return profile;
}

void fillRow(ScreenBuffer& screen, int y, int from, int to, std::uint8_t ch, std::uint8_t attr) {
  for (int x = from; x < to; ++x) screen.at(x, y) = Cell{ch, attr};
}

void text(ScreenBuffer& screen, int x, int y, std::string_view line, std::uint8_t attr) {
  for (const char ch : line) {
    if (x >= screen.width()) return;
    screen.at(x++, y) = Cell{static_cast<std::uint8_t>(ch), attr};
  }
}

// A typical frame: menu bar, the shaded desktop, a blue editor window with a double frame and
// text, and the status line with its red hot keys. `variant` changes the text, so that two
// variants differ in every text cell.
ScreenBuffer classicScreen(int width, int height, int variant) {
  ScreenBuffer screen(width, height);
  for (int y = 0; y < height; ++y) fillRow(screen, y, 0, width, 0xB1, 0x71);
  fillRow(screen, 0, 0, width, ' ', 0x70);
  text(screen, 2, 0, "File  Edit  Search  Windows  Options", 0x70);
  const int right = width - 2;
  const int bottom = height - 3;
  for (int y = 1; y <= bottom; ++y) fillRow(screen, y, 1, right + 1, ' ', 0x1E);
  fillRow(screen, 1, 2, right, 0xCD, 0x1F);
  fillRow(screen, bottom, 2, right, 0xCD, 0x1F);
  screen.at(1, 1) = Cell{0xC9, 0x1F}, screen.at(right, 1) = Cell{0xBB, 0x1F};
  screen.at(1, bottom) = Cell{0xC8, 0x1F}, screen.at(right, bottom) = Cell{0xBC, 0x1F};
  for (int y = 2; y < bottom; ++y) {
    screen.at(1, y) = Cell{0xBA, 0x1F};
    screen.at(right, y) = Cell{0xB1, 0x31};
    std::string line = variant == 0 ? "  for (int i = 0; i < count; ++i) total += value[i] * "
                                    : "    while (next != nullptr && next->key > limit) next = ";
    line += std::to_string(y * 7 + variant);
    text(screen, 3, y, std::string_view(line).substr(0, static_cast<std::size_t>(right - 3)), 0x1E);
  }
  fillRow(screen, height - 1, 0, width, ' ', 0x70);
  text(screen, 1, height - 1, "F2 Save  F3 Open  Alt-F3 Close  F5 Zoom  F6 Next  F10 Menu", 0x70);
  for (const int x : {1, 10, 19, 33, 42, 51}) screen.at(x, height - 1).attr = 0x74;
  return screen;
}

const CursorState kCursor{10, 5, true, CursorShape::Underline};

void fullRepaint80x25(benchmark::State& state) {
  ScreenEncoder encoder(benchProfile());
  const ScreenBuffer screen = classicScreen(80, 25, 0);
  std::string out;
  for (auto _ : state) {
    out.clear();
    encoder.invalidate();
    encoder.encode(screen, kCursor, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

void oneCell80x25(benchmark::State& state) {
  ScreenEncoder encoder(benchProfile());
  ScreenBuffer screen = classicScreen(80, 25, 0);
  std::string out;
  encoder.encode(screen, kCursor, out);
  for (auto _ : state) {
    out.clear();
    Cell& cell = screen.at(40, 12);
    cell.ch = cell.ch == 'x' ? 'y' : 'x';  // a typed character, the cursor where it was
    encoder.encode(screen, kCursor, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

void oneRow80x25(benchmark::State& state) {
  ScreenEncoder encoder(benchProfile());
  const ScreenBuffer variants[2] = {classicScreen(80, 25, 0), classicScreen(80, 25, 1)};
  ScreenBuffer screen = variants[0];
  std::string out;
  encoder.encode(screen, kCursor, out);
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    flip = !flip;
    const ScreenBuffer& source = variants[flip ? 1 : 0];
    for (int x = 0; x < 80; ++x) screen.at(x, 12) = source.at(x, 12);  // an edited line redrawn
    encoder.encode(screen, kCursor, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

// Every cell changes between two frames; the time is the diff and the encoding together.
void everyCellChanged300x100(benchmark::State& state) {
  ScreenEncoder encoder(benchProfile());
  const ScreenBuffer first = classicScreen(300, 100, 0);
  ScreenBuffer second = classicScreen(300, 100, 1);
  // Also change every cell of the frame and desktop, not only the text.
  for (int y = 0; y < second.height(); ++y)
    for (Cell& cell : second.row(y)) cell.attr = static_cast<std::uint8_t>(cell.attr ^ 0x08);
  std::string out;
  encoder.encode(first, kCursor, out);
  bool flip = false;
  std::size_t bytes = 0;  // of the change to the second frame, whichever frame came last
  for (auto _ : state) {
    out.clear();
    flip = !flip;
    encoder.encode(flip ? second : first, kCursor, out);
    benchmark::DoNotOptimize(out.data());
    if (flip) bytes = out.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// An unchanged large frame: the cost of finding that nothing changed.
void unchanged300x100(benchmark::State& state) {
  ScreenEncoder encoder(benchProfile());
  const ScreenBuffer screen = classicScreen(300, 100, 0);
  std::string out;
  encoder.encode(screen, kCursor, out);
  for (auto _ : state) {
    out.clear();
    encoder.encode(screen, kCursor, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

BENCHMARK(fullRepaint80x25);
BENCHMARK(oneCell80x25);
BENCHMARK(oneRow80x25);
BENCHMARK(everyCellChanged300x100);
BENCHMARK(unchanged300x100);

}  // namespace
}  // namespace quorlane
