// How long the framework takes to draw a full 80x25 screen of overlapping windows, and to move
// the front window by one cell (what each step of a mouse drag costs).
#include <benchmark/benchmark.h>

#include "framework/program/application.h"
#include "framework/windows/desktop.h"
#include "framework/windows/window.h"
#include "terminal/headless_terminal.h"

namespace quorlane {
namespace {

class BenchApplication : public Application {
 public:
  explicit BenchApplication(Terminal& terminal) : Application(terminal) {
    buildViews();
    for (int i = 0; i < 8; ++i) {
      auto* w = new Window({i * 4, i * 2, i * 4 + 40, i * 2 + 12}, "Window", i + 1);
      desktop->insert(w);
    }
  }
};

void BM_FullRedraw(benchmark::State& state) {
  HeadlessTerminal terminal(80, 25);
  BenchApplication app(terminal);
  for (auto _ : state) {
    app.drawView();
    app.flushScreen();
  }
}
BENCHMARK(BM_FullRedraw);

void BM_MoveFrontWindow(benchmark::State& state) {
  HeadlessTerminal terminal(80, 25);
  BenchApplication app(terminal);
  View* front = app.desktop->current;
  int step = 1;
  for (auto _ : state) {
    front->moveTo(front->origin.x + step, front->origin.y);
    step = -step;
    app.flushScreen();
  }
}
BENCHMARK(BM_MoveFrontWindow);

}  // namespace
}  // namespace quorlane
