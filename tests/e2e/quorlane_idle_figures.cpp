// Measures the built program left alone for ten seconds in a pseudo-terminal, for the figures
// that go beside the benchmarks: the bytes it writes to the terminal in each second, the cells
// written outside the clock, and the processor time it uses. Not a test: it prints figures.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/quorlane_session.h"

namespace {

using quorlane::testing::CellArea;
using quorlane::testing::QuorlaneOptions;
using quorlane::testing::QuorlaneSession;
using quorlane::testing::ScratchDirectory;
using quorlane::testing::writeFile;

constexpr int kSeconds = 10;
constexpr int kClockWidth = 9;

// The processor time the process has used so far, in microseconds; -1 when it cannot be read.
long long cpuMicroseconds(pid_t pid) {
  clockid_t clock{};
  timespec used{};
  if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &used) != 0) return -1;
  return static_cast<long long>(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

}  // namespace

int main() {
  ScratchDirectory dir;
  writeFile(dir / "text.txt", "a text left alone\r\n");
  QuorlaneSession s({{"text.txt"}, dir.path(), {}});
  if (!s.waitReady() || !s.waitFor([&] { return s.textLine(0) == "a text left alone"; })) {
    std::fprintf(stderr, "the program did not come up\n");
    return 1;
  }
  // Settle: start counting right after a tick of the clock.
  const int clockLeft = s.screen().columns() - kClockWidth;
  const auto clock = [&] {
    return quorlane::testing::textAt(s.screen(), clockLeft, 0, kClockWidth);
  };
  const std::u32string shown = clock();
  s.waitFor([&] { return clock() != shown; }, 2000);
  s.pty().pump(100);
  s.screen().takeWrittenAreas();

  const long long cpuBefore = cpuMicroseconds(s.pid());
  std::size_t total = 0;
  std::vector<std::size_t> perSecond;
  for (int second = 0; second < kSeconds; ++second) {
    const std::size_t before = s.pty().output().size();
    s.pty().pump(1000);
    perSecond.push_back(s.pty().output().size() - before);
    total += perSecond.back();
  }
  const long long cpuAfter = cpuMicroseconds(s.pid());

  int outside = 0;
  for (const CellArea& area : s.screen().takeWrittenAreas())
    if (area.top != 0 || area.bottom != 1 || area.left < clockLeft) ++outside;
  std::printf("bytes written in each of %d idle seconds:", kSeconds);
  for (const std::size_t bytes : perSecond) std::printf(" %zu", bytes);
  std::printf("\ntotal %zu bytes, %.1f a second\n", total, static_cast<double>(total) / kSeconds);
  std::printf("written areas outside the clock: %d\n", outside);
  if (cpuBefore >= 0 && cpuAfter >= 0)
    std::printf("processor time in %d idle seconds: %.3f ms\n", kSeconds,
                static_cast<double>(cpuAfter - cpuBefore) / 1000.0);
  s.press("Alt-x");
  s.waitExit();
  return 0;
}
