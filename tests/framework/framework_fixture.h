// A test application on the headless terminal (80x25 unless asked otherwise), with a clock that
// moves by itself while the program waits, input scheduled for given times, and a guard that
// fails the test instead of hanging when a loop waits for input that will never come.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/program/application.h"
#include "framework/windows/desktop.h"
#include "framework/windows/window.h"
#include "system/object_heap.h"
#include "terminal/headless_terminal.h"
#include "terminal/key_codes.h"
#include "tests/framework/starve_guard.h"

namespace quorlane::testing {

// Builders for the status line and the menu bar (null: none).
struct AppBuilders {
  std::function<View*(const Rect&)> statusLine;
  std::function<View*(const Rect&)> menuBar;
};

// The size of the test applications' object heap; a test program may set it before its first
// test (the accessories' tests take the program's 48 KiB, so the free figure has its digits).
inline std::size_t testHeapParagraphs = ObjectHeap::kDefaultParagraphs;

class TestApplication : public Application {
 public:
  static constexpr std::uint64_t kTickMs = 10;  // the clock's step per wait without input
  static constexpr int kStarveLimit = 2000;     // idle turns without input before failing

  TestApplication(HeadlessTerminal& terminal, AppBuilders builders)
      : Application(terminal, testHeapParagraphs),
        headless_(terminal),
        builders_(std::move(builders)),
        starveGuard_(terminal, *this, kStarveLimit) {
    buildViews();
  }

  View* buildStatusLine(const Rect& bounds) override {
    return builders_.statusLine ? builders_.statusLine(bounds) : nullptr;
  }
  View* buildMenuBar(const Rect& bounds) override {
    return builders_.menuBar ? builders_.menuBar(bounds) : nullptr;
  }

  // Delivers `event` once the clock reaches `atMs`.
  void schedule(std::uint64_t atMs, InputEvent event) {
    timed_.emplace_back(atMs, std::move(event));
  }
  bool timedPending() const { return !timed_.empty(); }
  // A mouse report, for `schedule`.
  static InputEvent mouse(InputKind kind, int x, int y, std::uint8_t buttons) {
    InputEvent e;
    e.kind = kind;
    e.x = static_cast<std::int16_t>(x);
    e.y = static_cast<std::int16_t>(y);
    e.buttons = buttons;
    return e;
  }

  // The idle work runs before every wait. Only when no input is there does the program really
  // wait: then the hook looks at the screen as shown, and the clock moves on.
  void onIdle() override {
    Application::onIdle();
    ++idleTurns;
    if (headless_.inputPending()) {
      starveGuard_.fed();
      return;
    }
    flushScreen();
    if (idleHook) idleHook();
    headless_.advance(kTickMs);
    for (auto it = timed_.begin(); it != timed_.end();) {
      if (it->first <= headless_.nowMs()) {
        headless_.pushEvent(std::move(it->second));
        it = timed_.erase(it);
      } else {
        ++it;
      }
    }
    if (headless_.inputPending() || !timed_.empty())
      starveGuard_.fed();
    else
      starveGuard_.starved();
  }

  int idleTurns = 0;               // idle turns so far
  std::function<void()> idleHook;  // called at each idle turn, to look at the screen mid-loop

 private:
  HeadlessTerminal& headless_;
  AppBuilders builders_;
  std::vector<std::pair<std::uint64_t, InputEvent>> timed_;  // (due time, event)
  StarveGuard starveGuard_;
};

// The terminal and the application, ready to script.
struct FrameworkHarness {
  explicit FrameworkHarness(int width = 80, int height = 25, AppBuilders builders = {},
                            PaletteKind palette = PaletteKind::Color)
      : terminal(width, height, palette), app(terminal, std::move(builders)) {
    app.redraw();
    app.flushScreen();
  }

  // Handles every scripted and scheduled event, then shows the screen.
  void drain(int maxSteps = 100000) {
    for (int i = 0;
         i < maxSteps && (terminal.inputPending() || app.timedPending() || app.eventPending()); ++i)
      app.step();
    app.flushScreen();
  }
  void key(std::uint16_t keyCode, std::uint8_t modifiers = 0) {
    terminal.pushKey(keyCode, modifiers);
    drain();
  }
  void command(std::uint16_t cmd) {
    app.putEvent(Event::command(cmd));
    app.step();
    drain();
  }
  // A left press and release at (x, y).
  void click(int x, int y, std::uint8_t buttons = kButtonLeft) {
    terminal.pushMouse(InputKind::MousePress, x, y, buttons);
    terminal.pushMouse(InputKind::MouseRelease, x, y, 0);
    drain();
  }
  // A left press at `from`, moves through each point of `path`, release at the last.
  void drag(Point from, const std::vector<Point>& path) {
    terminal.pushMouse(InputKind::MousePress, from.x, from.y, kButtonLeft);
    Point last = from;
    for (Point p : path) terminal.pushMouse(InputKind::MouseMove, p.x, p.y, kButtonLeft), last = p;
    terminal.pushMouse(InputKind::MouseRelease, last.x, last.y, 0);
    drain();
  }

  std::string row(int y) const { return terminal.shownRow(y); }
  Cell cell(int x, int y) const { return terminal.shownCell(x, y); }
  // Row y from column x, `count` characters.
  std::string text(int x, int y, int count) const {
    return row(y).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(count));
  }
  // The attributes of row y from column x, `count` cells.
  std::vector<std::uint8_t> attrs(int x, int y, int count) const {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < count; ++i) out.push_back(cell(x + i, y).attr);
    return out;
  }

  HeadlessTerminal terminal;  // the screen and the scripted input
  TestApplication app;        // the application on it, its views built
};

// The same as a gtest fixture at 80x25.
class FrameworkFixture : public ::testing::Test, public FrameworkHarness {};

}  // namespace quorlane::testing
