// Views and helpers for the tests of the menus, the status line and the scroll bars: a focused
// view that records the keys and commands reaching it, and a program state of the test's own.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/event.h"
#include "framework/core/view.h"
#include "framework/menus/status_line.h"
#include "system/program_state.h"
#include "terminal/key_codes.h"
#include "terminal/screen_buffer.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {

// A program state of the test's own while it lives: the initial command set, empty history
// lists and a fresh object heap, for tests of menus and views outside an application (an
// application sets up a state of its own).
struct FreshCommands {
  ProgramState state;
};

// A selectable view that, as the focused view, takes every key and command that gets through.
class FocusedRecorder : public View {
 public:
  explicit FocusedRecorder(const Rect& bounds) : View(bounds) { options |= OptionSelectable; }

  void handleEvent(Event& event) override {
    View::handleEvent(event);
    if (event.what == EvCommand) {
      commands.push_back(event.message.command);
      event.clear();
    } else if (event.what == EvKeyDown) {
      keys.push_back(event.keyDown.keyCode);
      event.clear();
    }
  }

  std::vector<std::uint16_t> commands;  // the commands received, in order
  std::vector<std::uint16_t> keys;      // the key codes received, in order
};

// A status line that also answers a probe key, which no keyboard sends, by calling `onProbe`:
// the application offers it every key first, so a test can look at the screen while a menu
// or a held button keeps a loop of its own running.
class ProbeStatusLine : public StatusLine {
 public:
  static constexpr std::uint16_t kProbeKey = 0xFFFF;

  ProbeStatusLine(const Rect& bounds, std::initializer_list<StatusDef*> definitions,
                  std::function<void()> onProbe)
      : StatusLine(bounds, definitions), onProbe_(std::move(onProbe)) {}

  void handleEvent(Event& event) override {
    if (event.what == EvKeyDown && event.keyDown.keyCode == kProbeKey) {
      event.clear();
      onProbe_();
      return;
    }
    StatusLine::handleEvent(event);
  }

 private:
  std::function<void()> onProbe_;
};

// The colours of the menu bar, the boxes and the status line on the colour display, by their
// golden-screen letters: N normal, K a hot letter, S selected, H a hot letter selected, D dimmed,
// X selected while dimmed.
inline const ColourKey kMenuColours = {{'N', 0x70}, {'K', 0x74}, {'S', 0x20},
                                       {'H', 0x24}, {'D', 0x78}, {'X', 0x28}};

// A typed character on its key: the letter's scan code (0 for others) with the byte.
constexpr std::uint16_t typed(char c) {
  return static_cast<std::uint16_t>(letterScanCode(c) << 8 | static_cast<unsigned char>(c));
}

}  // namespace quorlane::testing
