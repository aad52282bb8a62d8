// The whole program on the headless terminal: the real EditorApp with its menus, dialogs and
// windows, driven by keys and the mouse, with a clock set by hand. Modal loops (menus, dialogs,
// questions) are looked into through `whileWaiting`, which runs when the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "editor/editor_window.h"
#include "framework/core/commands.h"
#include "framework/windows/desktop.h"
#include "terminal/headless_terminal.h"
#include "terminal/key_codes.h"
#include "tests/editor/editor_fixture.h"
#include "tests/framework/starve_guard.h"
#include "tests/tools/test_clock.h"

namespace quorlane::testing {

class ScenarioApp : public EditorApp {
 public:
  static constexpr std::uint64_t kTickMs = 10;  // the clock's step per idle turn
  static constexpr int kStarveLimit = 3000;     // idle turns without input before failing

  ScenarioApp(HeadlessTerminal& terminal, std::span<const std::string> arguments,
              const Clock& clock)
      : EditorApp(terminal, arguments, clock),
        headless_(terminal),
        starveGuard_(terminal, *this, kStarveLimit) {}

  // Runs when the program waits: the hook, then the clock moves on; a loop that keeps waiting
  // for input the test never gives fails the test and is broken with Esc.
  void onIdle() override {
    EditorApp::onIdle();
    if (headless_.inputPending()) return;
    if (whileWaiting) whileWaiting();
    headless_.advance(kTickMs);
    if (headless_.inputPending())
      starveGuard_.fed();
    else
      starveGuard_.starved();
  }

  std::function<void()> whileWaiting;  // called each time the program waits for input

 private:
  HeadlessTerminal& headless_;
  StarveGuard starveGuard_;
};

// The terminal of a scenario, with the keys given before the program starts: a dialog that the
// command line opens runs while the program is built, and takes them.
struct StartingTerminal : HeadlessTerminal {
  StartingTerminal(int width, int height, std::initializer_list<std::uint16_t> startKeys,
                   PaletteKind palette)
      : HeadlessTerminal(width, height, palette) {
    for (std::uint16_t code : startKeys) pushKey(code);
  }
};

struct Scenario {
  explicit Scenario(std::vector<std::string> arguments = {},
                    std::initializer_list<std::uint16_t> startKeys = {}, int width = 80,
                    int height = 25, PaletteKind palette = PaletteKind::Color)
      : terminal(width, height, startKeys, palette), app(terminal, arguments, clock) {
    settle();
  }

  // Handles all input, then lets the program wait once so its idle work shows.
  void settle() {
    bool waited = false;
    app.whileWaiting = [&] { waited = true; };
    for (int turn = 0; turn < 100000 && (!waited || terminal.inputPending() || app.eventPending());
         ++turn)
      app.step();
    app.whileWaiting = nullptr;
    app.flushScreen();
  }
  void keys(std::initializer_list<std::uint16_t> codes) {
    for (std::uint16_t code : codes) terminal.pushKey(code);
    settle();
  }
  // Types CP866 text, one key a character.
  void type(std::string_view text) {
    for (char c : text) terminal.pushKey(static_cast<std::uint8_t>(c));
    settle();
  }
  void click(int x, int y, std::uint8_t buttons = kButtonLeft) {
    terminal.pushMouse(InputKind::MousePress, x, y, buttons);
    terminal.pushMouse(InputKind::MouseRelease, x, y, 0);
    settle();
  }
  // The screen when the program first waits after `codes` (inside whatever loop is then
  // running), after which `answer` keys are given to go on.
  ScreenBuffer shownDuring(std::initializer_list<std::uint16_t> codes,
                           std::initializer_list<std::uint16_t> answer) {
    std::optional<ScreenBuffer> shot;
    std::vector<std::uint16_t> replies(answer);
    app.whileWaiting = [&] {
      if (shot) return;
      app.flushScreen();
      shot = terminal.shown();
      for (std::uint16_t code : replies) terminal.pushKey(code);
    };
    for (std::uint16_t code : codes) terminal.pushKey(code);
    for (int turn = 0; turn < 100000 && !shot; ++turn) app.step();
    app.whileWaiting = nullptr;
    settle();
    EXPECT_TRUE(shot.has_value());
    return shot.value_or(terminal.shown());
  }

  // The front editor window's editor.
  FileEditorView& editor() const { return *editorWindows().front()->editor; }
  // Its text, in logical order.
  std::string text() const { return textOf(editor()); }

  // The editor windows on the desktop, front first, the hidden clipboard's included.
  std::vector<EditorWindow*> editorWindows() const {
    std::vector<EditorWindow*> windows;
    app.desktop->forEach([&](View* v) {
      if (auto* w = dynamic_cast<EditorWindow*>(v)) windows.push_back(w);
    });
    return windows;
  }
  std::string row(int y) const { return terminal.shownRow(y); }

  TestClock clock;
  StartingTerminal terminal;
  ScenarioApp app;
};

}  // namespace quorlane::testing
