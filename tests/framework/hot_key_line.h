// A stand-in for the status line in tests: a one-row view that turns its hot keys into command
// events when the application offers it a key, and records each event offered.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/core/view.h"

namespace quorlane::testing {

class HotKeyLine : public View {
 public:
  HotKeyLine(const Rect& bounds, std::vector<std::pair<std::uint16_t, std::uint16_t>> keys)
      : View(bounds), keys_(std::move(keys)) {}

  void handleEvent(Event& event) override {
    offered.push_back(event.what);
    if (event.what == EvMouseDown) event.clear();  // a press on the line is the line's
    if (event.what != EvKeyDown) return;
    for (const auto& [key, command] : keys_) {
      if (event.keyDown.keyCode == key && commandEnabled(command)) {
        event = Event::command(command);
        return;
      }
    }
  }

  std::vector<std::uint16_t> offered;  // the kind of every event offered, in order

 private:
  std::vector<std::pair<std::uint16_t, std::uint16_t>> keys_;  // (key code, command)
};

}  // namespace quorlane::testing
