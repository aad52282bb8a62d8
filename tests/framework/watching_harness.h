// A test application that keeps every distinct screen it showed while waiting for input, so a
// test can tell that a modal box came up and went again, and a harness around it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/framework/framework_fixture.h"

namespace quorlane::testing {

class WatchingApplication : public TestApplication {
 public:
  WatchingApplication(HeadlessTerminal& terminal)
      : TestApplication(terminal, {}), headless_(terminal) {}

  void onIdle() override {
    TestApplication::onIdle();
    std::string screen;
    for (int y = 0; y < headless_.shown().height(); ++y) screen += headless_.shownRow(y) + "\n";
    if (screens.empty() || screens.back() != screen) screens.push_back(std::move(screen));
  }

  // True when some screen shown while waiting held `text`.
  bool sawText(std::string_view text) const {
    for (const auto& screen : screens)
      if (screen.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> screens;  // the screens seen while idle, in order

 private:
  HeadlessTerminal& headless_;
};

struct WatchingHarness {
  WatchingHarness() : terminal(80, 25), app(terminal) {
    app.redraw();
    app.flushScreen();
  }
  // Queues keys now; keys after a pause come one idle spell later each.
  void keys(const std::vector<std::uint16_t>& codes) {
    for (auto k : codes) terminal.pushKey(k);
  }
  void typeText(std::string_view text) {
    for (char ch : text)
      terminal.pushKey(static_cast<std::uint16_t>(static_cast<unsigned char>(ch)));
  }
  // `code` delivered once the application has waited a while (so the screen before it is seen).
  void later(std::uint16_t code) {
    pause_ += 50;
    InputEvent event;
    event.kind = InputKind::Key;
    event.keyCode = code;
    app.schedule(terminal.nowMs() + pause_, event);
  }

  HeadlessTerminal terminal;
  WatchingApplication app;

 private:
  std::uint64_t pause_ = 0;  // how far ahead the last scheduled key is
};

}  // namespace quorlane::testing
