// The application: the order in which an event is offered, the fetch's hooks, auto-repeat and
// double clicks under the test clock, put-back, the command set and its broadcast, the checks
// of new views, modal execution, leaving, the shell, and a terminal resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/commands.h"
#include "framework/menus/status_line.h"
#include "framework/windows/background.h"
#include "system/object_heap.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/hot_key_line.h"
#include "tests/framework/sample_commands.h"

namespace quorlane::testing {
namespace {

// A view that records what reaches it: keys, commands and mouse kinds, and the clock at each.
class Recorder : public View {
 public:
  Recorder(const Rect& r, std::vector<std::string>* log, std::string name)
      : View(r), log_(log), name_(std::move(name)) {
    options |= OptionSelectable;
    eventMask = 0xFFFF;
  }
  void handleEvent(Event& e) override {
    View::handleEvent(e);
    if (e.what == EvKeyDown) log_->push_back(name_ + ":key");
    if (e.what == EvMouseWheel) log_->push_back(name_ + ":wheel" + std::to_string(e.mouse.wheel));
    if (e.what == EvCommand) log_->push_back(name_ + ":cmd" + std::to_string(e.message.command));
    if (e.what == EvBroadcast && e.message.command == CmdCommandSetChanged && logCommandSets)
      log_->push_back(name_ + ":bc52");
    if (e.what == EvMouseDown) {
      log_->push_back(name_ + ":down" + (e.mouse.doubleClick ? "2" : "1"));
      if (clock != nullptr) {
        // Follow the held button as a scroll bar arrow does, noting each repeat's time.
        while (mouseEvent(e, EvMouseAuto)) autoTimes.push_back(clock->nowMs());
      }
    }
    if (e.what & (EvKeyDown | EvCommand) && consume) e.clear();
  }
  bool consume = false;                  // clears the keys and commands it gets
  bool logCommandSets = false;           // logs the broadcasts of a changed command set
  const Terminal* clock = nullptr;       // set: loops on a press until the release, timing it
  std::vector<std::uint64_t> autoTimes;  // the clock at each auto-repeat event

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// A menu-bar stand-in: sees focused events before the desktop, and records them.
class PreRecorder : public Recorder {
 public:
  using Recorder::Recorder;
};

AppBuilders recordingLines(std::vector<std::string>* log) {
  AppBuilders b;
  b.statusLine = [](const Rect& r) -> View* {
    return new HotKeyLine(r, {{keyF(5), CmdZoom}, {keyAlt('x'), CmdExit}});
  };
  b.menuBar = [log](const Rect& r) -> View* {
    auto* v = new PreRecorder(r, log, "menu");
    v->options = OptionPreProcess;
    return v;
  };
  return b;
}

// A window with one recording view inside, focused.
Recorder* openRecordingWindow(Application& app, std::vector<std::string>* log,
                              const Rect& r = {10, 5, 40, 15}) {
  auto* w = new Window(r, "", 0);
  auto* inner = new Recorder({1, 1, r.width() - 1, r.height() - 1}, log, "view");
  w->insert(inner);
  app.desktop->insert(w);
  return inner;
}

TEST(ApplicationOrder, StatusLineFirstThenMenuBarThenTheFocusedView) {
  std::vector<std::string> log;
  FrameworkHarness h(80, 25, recordingLines(&log));
  openRecordingWindow(h.app, &log);
  auto* status = static_cast<HotKeyLine*>(h.app.statusLine);
  // F5 is the status line's: the menu bar and the view see the command, never the key.
  h.key(keyF(5));
  EXPECT_EQ(log, (std::vector<std::string>{"menu:cmd5", "view:cmd5"}));
  EXPECT_EQ(status->offered, std::vector<std::uint16_t>{EvKeyDown});
  // A key that the status line does not bind goes on as a key.
  log.clear();
  h.key('a');
  EXPECT_EQ(log, (std::vector<std::string>{"menu:key", "view:key"}));
  // A key the menu bar takes does not reach the view.
  log.clear();
  static_cast<Recorder*>(h.app.menuBar)->consume = true;
  h.key('b');
  EXPECT_EQ(log, std::vector<std::string>{"menu:key"});
}

TEST(ApplicationOrder, TheRealStatusLineTakesItsKeyBeforeTheFocusedView) {
  std::vector<std::string> log;
  AppBuilders b;
  b.statusLine = [](const Rect& r) -> View* {
    return new StatusLine(
        r, {new StatusDef(0, 0xFFFF, {new StatusItem("~F5~ Zoom", keyF(5), CmdZoom)})});
  };
  FrameworkHarness h(80, 25, b);
  Recorder* v = openRecordingWindow(h.app, &log);
  v->consume = true;  // the view would take F5 as a key if it saw it
  h.key(keyF(5));
  EXPECT_EQ(log, std::vector<std::string>{"view:cmd5"});
  EXPECT_EQ(h.text(1, 24, 7), "F5 Zoom");
}

TEST(ApplicationOrder, StatusLineSeesOnlyKeysAndPressesOverIt) {
  std::vector<std::string> log;
  FrameworkHarness h(80, 25, recordingLines(&log));
  auto* status = static_cast<HotKeyLine*>(h.app.statusLine);
  h.click(5, 10);  // over the desktop
  h.click(5, 24);  // over the status line
  EXPECT_EQ(status->offered, std::vector<std::uint16_t>{EvMouseDown});
}

// Drops every press but a left-button one, after the framework's fetch.
class LeftButtonOnly : public TestApplication {
 public:
  using TestApplication::TestApplication;
  void fetchEvent(Event& e) override {
    TestApplication::fetchEvent(e);
    if (e.what == EvMouseDown && e.mouse.buttons != kButtonLeft) e.clear();
  }
};

TEST(ApplicationFetch, RightButtonPressFilteredByTheApplicationHook) {
  std::vector<std::string> log;
  HeadlessTerminal terminal(80, 25);
  LeftButtonOnly app(terminal, recordingLines(&log));
  openRecordingWindow(app, &log);
  auto* status = static_cast<HotKeyLine*>(app.statusLine);
  struct Case {
    std::uint8_t buttons;
    int y;
    std::vector<std::string> seen;  // by the view in the window
    bool offeredToStatus;
  };
  const Case cases[] = {
      {kButtonRight, 10, {}, false},
      {kButtonLeft | kButtonRight, 10, {}, false},
      {kButtonLeft, 10, {"view:down1"}, false},
      {kButtonRight, 24, {}, true},  // the status line still sees it, inside the fetch
  };
  for (const Case& c : cases) {
    log.clear();
    status->offered.clear();
    terminal.pushMouse(InputKind::MousePress, 20 + c.y, c.y, c.buttons);
    terminal.pushMouse(InputKind::MouseRelease, 20 + c.y, c.y, 0);
    while (terminal.inputPending()) app.step();
    EXPECT_EQ(log, c.seen) << int{c.buttons};
    EXPECT_EQ(!status->offered.empty(), c.offeredToStatus) << int{c.buttons};
  }
}

TEST_F(FrameworkFixture, HeldButtonRepeatsAtASteadyRateUnderTheTestClock) {
  std::vector<std::string> log;
  Recorder* v = openRecordingWindow(app, &log);
  v->clock = &terminal;
  const std::uint64_t start = terminal.nowMs();
  terminal.pushMouse(InputKind::MousePress, 20, 10, kButtonLeft);
  app.schedule(start + 1000, app.mouse(InputKind::MouseRelease, 20, 10, 0));
  drain();
  // The first repeat after the delay, then one every interval until the release (which, due
  // at the same moment as the next repeat, comes first).
  ASSERT_EQ(v->autoTimes.size(), (1000 - kAutoRepeatDelayMs) / kAutoRepeatIntervalMs);
  EXPECT_EQ(v->autoTimes.front(), start + kAutoRepeatDelayMs);
  for (std::size_t i = 1; i < v->autoTimes.size(); ++i)
    EXPECT_EQ(v->autoTimes[i] - v->autoTimes[i - 1], kAutoRepeatIntervalMs) << i;
  // Once released, nothing repeats.
  const std::size_t count = v->autoTimes.size();
  app.schedule(terminal.nowMs() + 500, app.mouse(InputKind::MouseMove, 21, 10, 0));
  drain();
  EXPECT_EQ(v->autoTimes.size(), count);
}

// A terminal that waits as a real one does: each scripted report comes at its time, and a wait
// that none ends lets the clock run for the whole timeout.
class WaitingTerminal : public HeadlessTerminal {
 public:
  using HeadlessTerminal::HeadlessTerminal;
  // Reports in the order of their times.
  void at(std::uint64_t ms, InputEvent event) { timed_.emplace_back(ms, std::move(event)); }
  bool done() const { return timed_.empty(); }

  std::optional<InputEvent> nextEvent(int timeoutMs) override {
    const std::uint64_t deadline = nowMs() + static_cast<std::uint64_t>(timeoutMs);
    if (timed_.empty() || timed_.front().first > deadline) {
      advance(deadline - nowMs());
      return std::nullopt;
    }
    if (timed_.front().first > nowMs()) advance(timed_.front().first - nowMs());
    InputEvent event = std::move(timed_.front().second);
    timed_.pop_front();
    return event;
  }

 private:
  std::deque<std::pair<std::uint64_t, InputEvent>> timed_;  // (time, report)
};

// The idle work, whose clock and changed command sets must keep up, runs whenever the queue is
// empty, however steadily input comes: at least once in every longest wait.
TEST(ApplicationIdle, RunsBeforeEveryWaitSoSteadyInputNeverStarvesIt) {
  struct Clocked : Application {
    explicit Clocked(Terminal& t) : Application(t) { buildViews(); }
    void onIdle() override {
      Application::onIdle();
      idleAt.push_back(terminal().nowMs());
    }
    std::vector<std::uint64_t> idleAt;  // the clock at each idle turn
  };
  const auto key = [](std::uint16_t code) {
    InputEvent e;
    e.kind = InputKind::Key;
    e.keyCode = code;
    return e;
  };
  const auto mouse = [](InputKind kind, int x, int y, std::uint8_t buttons) {
    return TestApplication::mouse(kind, x, y, buttons);
  };
  struct Case {
    const char* name;
    std::function<void(WaitingTerminal&)> script;  // what the user does over 900 ms
    Point windowAt;                                // where the window is at the end
  };
  const Case cases[] = {
      {"key repeat: 30 keys 30 ms apart",
       [&](WaitingTerminal& t) {
         for (int i = 1; i <= 30; ++i) t.at(30 * i, key(kKeyDown));
       },
       {10, 5}},
      {"a button held on a view that follows it",
       [&](WaitingTerminal& t) {
         t.at(0, mouse(InputKind::MousePress, 20, 10, kButtonLeft));
         t.at(900, mouse(InputKind::MouseRelease, 20, 10, 0));
       },
       {10, 5}},
      {"a window dragged by its top line, a move every 20 ms",
       [&](WaitingTerminal& t) {
         t.at(0, mouse(InputKind::MousePress, 20, 6, kButtonLeft));
         for (int i = 1; i < 45; ++i) t.at(20 * i, mouse(InputKind::MouseMove, 20 + i % 7, 6, 1));
         t.at(900, mouse(InputKind::MouseRelease, 22, 6, 0));
       },
       {12, 5}},
  };
  for (const Case& c : cases) {
    WaitingTerminal terminal(80, 25);
    Clocked app(terminal);
    std::vector<std::string> log;
    openRecordingWindow(app, &log, {10, 5, 40, 15})->clock = &terminal;
    c.script(terminal);
    while (!terminal.done()) app.step();
    ASSERT_GE(terminal.nowMs(), 900u) << c.name;
    EXPECT_EQ(app.desktop->current->origin, c.windowAt) << c.name;
    // The longest time without idle work, from the start to the end.
    std::uint64_t last = 0;
    std::uint64_t longest = 0;
    for (const std::uint64_t t : app.idleAt) longest = std::max(longest, t - last), last = t;
    longest = std::max(longest, terminal.nowMs() - last);
    EXPECT_LE(longest, static_cast<std::uint64_t>(kIdleWaitMs)) << c.name;
  }
}

TEST_F(FrameworkFixture, DoubleClickBySameCellSameButtonsWithinTheTime) {
  struct Case {
    const char* what;
    std::uint64_t gapMs;
    Point second;
    std::uint8_t buttons;
    bool isDouble;
  };
  const Case cases[] = {
      {"quick, same cell", 100, {20, 10}, kButtonLeft, true},
      {"at the limit", kDoubleClickMs, {20, 10}, kButtonLeft, true},
      {"too slow", kDoubleClickMs + 10, {20, 10}, kButtonLeft, false},
      {"another cell", 100, {21, 10}, kButtonLeft, false},
      {"other buttons", 100, {20, 10}, kButtonLeft | kButtonRight, false},
  };
  std::vector<std::string> log;
  openRecordingWindow(app, &log);
  Event settle;
  app.getEvent(settle);  // the broadcast of the window commands' change
  for (const Case& c : cases) {
    log.clear();
    // A long pause first, so that the previous case's clicks do not count.
    app.schedule(terminal.nowMs() + 1000, app.mouse(InputKind::MousePress, 20, 10, kButtonLeft));
    drain();
    terminal.pushMouse(InputKind::MouseRelease, 20, 10, 0);
    drain();
    const std::uint64_t t = terminal.nowMs();
    app.schedule(t + c.gapMs, app.mouse(InputKind::MousePress, c.second.x, c.second.y, c.buttons));
    app.schedule(t + c.gapMs, app.mouse(InputKind::MouseRelease, c.second.x, c.second.y, 0));
    drain();
    ASSERT_EQ(log.size(), 2u) << c.what;
    EXPECT_EQ(log[1], c.isDouble ? "view:down2" : "view:down1") << c.what;
  }
}

TEST_F(FrameworkFixture, PutBackEventComesBeforeTerminalInput) {
  terminal.pushKey('a');
  app.putEvent(Event::command(CmdTile));
  Event e;
  app.getEvent(e);
  EXPECT_EQ(e.what, EvCommand);
  EXPECT_EQ(e.message.command, CmdTile);
  app.getEvent(e);
  EXPECT_EQ(e.what, EvKeyDown);
  EXPECT_EQ(e.keyDown.keyCode, 'a');
  // With nothing pending the fetch runs the idle work and gives an empty event.
  const int idle = app.idleTurns;
  app.getEvent(e);
  EXPECT_EQ(e.what, EvNothing);
  EXPECT_EQ(app.idleTurns, idle + 1);
}

TEST_F(FrameworkFixture, TerminalInputBecomesFrameworkEvents) {
  InputEvent paste;
  paste.kind = InputKind::Paste;
  paste.text = "ab\rc";
  InputEvent wheel;
  wheel.kind = InputKind::MouseWheel;
  wheel.x = 7;
  wheel.y = 9;
  wheel.wheel = 1;
  terminal.pushKey(kKeyLeft, kModShift);
  terminal.pushEvent(paste);
  terminal.pushEvent(wheel);
  Event e;
  app.getEvent(e);
  EXPECT_EQ(e.what, EvKeyDown);
  EXPECT_EQ(e.keyDown.keyCode, kKeyLeft);
  EXPECT_EQ(e.keyDown.modifiers, kModShift);
  app.getEvent(e);
  EXPECT_EQ(e.what, EvKeyDown);
  EXPECT_EQ(e.keyDown.keyCode, 0);
  EXPECT_EQ(e.keyDown.text, "ab\rc");
  app.getEvent(e);
  EXPECT_EQ(e.what, EvMouseWheel);
  EXPECT_EQ(e.mouse.where, (Point{7, 9}));
  EXPECT_EQ(e.mouse.wheel, 1);
}

// The wheel goes by position, like a press, and only to a view that asks for it.
TEST_F(FrameworkFixture, TheWheelReachesTheViewUnderTheMouseThatAsksForIt) {
  std::vector<std::string> log;
  auto* window = new Window({0, 0, 40, 10}, "w", 0);
  auto* asking = new Recorder({1, 1, 20, 9}, &log, "asking");
  auto* deaf = new Recorder({20, 1, 39, 9}, &log, "deaf");
  deaf->eventMask &= static_cast<std::uint16_t>(~EvMouseWheel);
  window->insert(asking);
  window->insert(deaf);
  app.desktop->insert(window);
  for (const int x : {5, 25}) terminal.pushWheel(x, 4, -1);
  drain();
  EXPECT_EQ(log, (std::vector<std::string>{"asking:wheel-1"}));
}

TEST_F(FrameworkFixture, CursorOfTheFocusedViewShowsWhereTheViewShows) {
  std::vector<std::string> log;
  Recorder* v = openRecordingWindow(app, &log, {10, 5, 40, 15});  // view at screen (11, 7)
  v->setCursor(3, 2);
  app.flushScreen();
  EXPECT_FALSE(terminal.shownCursor().visible);
  v->showCursor();
  app.flushScreen();
  EXPECT_EQ(terminal.shownCursor(), (CursorState{14, 9, true, CursorShape::Underline}));
  v->blockCursor();
  app.flushScreen();
  EXPECT_EQ(terminal.shownCursor().shape, CursorShape::Block);
  // Outside the view, or under a view in front, the cursor is hidden.
  v->setCursor(40, 2);
  app.flushScreen();
  EXPECT_FALSE(terminal.shownCursor().visible);
  v->setCursor(3, 2);
  auto* cover = new View({12, 6, 20, 9});  // not selectable: the focus stays with `v`
  app.desktop->insert(cover);
  app.flushScreen();
  EXPECT_FALSE(terminal.shownCursor().visible);
  app.desktop->destroy(cover);
  app.flushScreen();
  EXPECT_TRUE(terminal.shownCursor().visible);
}

TEST_F(FrameworkFixture, CommandSetChangesAreBroadcastOnceAtIdle) {
  std::vector<std::string> log;
  openRecordingWindow(app, &log)->logCommandSets = true;
  Event settle;
  app.getEvent(settle);  // settles the changes of the window's opening
  log.clear();
  View::disableCommands({CmdCut, CmdCopy});
  EXPECT_FALSE(View::commandEnabled(CmdCut));
  EXPECT_TRUE(View::commandEnabled(CmdPaste));
  Event e;
  app.getEvent(e);
  EXPECT_EQ(log, std::vector<std::string>{"view:bc52"});
  // No change, no broadcast; commands from 256 up cannot be disabled.
  log.clear();
  View::disableCommands({CmdCut, 300});
  app.getEvent(e);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(View::commandEnabled(300));
  View::enableCommand(CmdCut);
  app.getEvent(e);
  EXPECT_EQ(log, std::vector<std::string>{"view:bc52"});
}

// A window whose interior answers the validity query as told.
class Answering : public View {
 public:
  Answering(bool* ok, std::vector<std::uint16_t>* asked)
      : View({1, 1, 5, 3}), ok_(ok), asked_(asked) {}
  bool valid(std::uint16_t command) override {
    asked_->push_back(command);
    return *ok_;
  }

 private:
  bool* ok_;
  std::vector<std::uint16_t>* asked_;
};

TEST_F(FrameworkFixture, ValidViewRefusesNullInvalidAndLowMemory) {
  struct Reporting : TestApplication {
    using TestApplication::TestApplication;
    void reportOutOfMemory() override { ++reports; }
    int reports = 0;
  };
  HeadlessTerminal t(80, 25);
  Reporting r(t, {});
  bool ok = false;
  std::vector<std::uint16_t> asked;
  const std::size_t before = objectHeap().freeBytes();

  auto invalid = std::make_unique<Window>(Rect{0, 0, 20, 8}, "", 0);
  invalid->insert(new Answering(&ok, &asked));
  EXPECT_EQ(r.insertWindow(std::move(invalid)), nullptr);
  EXPECT_EQ(asked, std::vector<std::uint16_t>{CmdValidityCheck});
  EXPECT_EQ(r.reports, 0);
  EXPECT_EQ(objectHeap().freeBytes(), before);  // destroyed

  // Fill the heap to just below the reserve: the next view is refused and reported.
  void* filler = objectHeap().allocate(objectHeap().freeBytes() - ObjectHeap::kLowMemoryReserve);
  ASSERT_NE(filler, nullptr);
  ASSERT_TRUE(objectHeap().lowMemory());
  EXPECT_EQ(r.validView(std::make_unique<View>(Rect{0, 0, 1, 1})), nullptr);
  EXPECT_EQ(r.reports, 1);
  objectHeap().release(filler);
  EXPECT_EQ(objectHeap().freeBytes(), before);

  EXPECT_EQ(r.validView(std::unique_ptr<View>()), nullptr);
  EXPECT_EQ(r.reports, 2);
  ok = true;
  auto fineWindow = std::make_unique<Window>(Rect{0, 0, 20, 8}, "", 0);
  Window* fine = fineWindow.get();
  fine->insert(new Answering(&ok, &asked));
  EXPECT_EQ(r.insertWindow(std::move(fineWindow)), fine);
  EXPECT_EQ(r.desktop->current, fine);

  // When the active window cannot give up the focus, a new window is refused.
  struct Clinging : Window {
    using Window::Window;
    bool valid(std::uint16_t command) override { return command != CmdReleasedFocus; }
  };
  r.desktop->insert(new Clinging({0, 0, 20, 8}, "", 0));
  const std::size_t free = objectHeap().freeBytes();
  EXPECT_EQ(r.insertWindow(std::make_unique<Window>(Rect{0, 0, 20, 8}, "", 0)), nullptr);
  EXPECT_EQ(objectHeap().freeBytes(), free);
}

TEST_F(FrameworkFixture, ExecViewRunsModallyAndEndsWithItsCommand) {
  struct Ender : View {
    Ender() : View({1, 1, 5, 2}) { options |= OptionSelectable; }
    void handleEvent(Event& e) override {
      if (e.what == EvKeyDown && e.keyDown.keyCode == kKeyEnter) endModal(CmdOk);
      if (e.what == EvKeyDown && e.keyDown.keyCode == kKeyEsc) endModal(CmdCancel);
    }
  };
  std::vector<std::string> log;
  openRecordingWindow(app, &log, {40, 10, 70, 20});
  for (auto [key, expected] : {std::pair{kKeyEnter, CmdOk}, std::pair{kKeyEsc, CmdCancel}}) {
    auto* dialog = new Window({10, 5, 40, 15}, "", 0);
    dialog->insert(new Ender);
    terminal.pushKey('x');  // goes to the modal view only, not to the window behind
    terminal.pushKey(key);
    EXPECT_EQ(app.desktop->execView(dialog), expected);
    EXPECT_EQ(app.desktop->indexOf(dialog), -1);
    EXPECT_FALSE(dialog->getState(StateModal));
    delete dialog;
  }
  EXPECT_TRUE(log.empty());
  EXPECT_NE(app.desktop->current, nullptr);  // the window behind is current again
}

TEST(ApplicationRun, ExitAsksEveryWindowWithCommandOne) {
  std::vector<std::string> log;
  FrameworkHarness h(80, 25, recordingLines(&log));
  bool ok = false;
  std::vector<std::uint16_t> asked;
  for (int i = 0; i < 3; ++i) {
    auto* w = new Window({i * 20, 0, i * 20 + 20, 8}, "", 0);
    w->insert(new Answering(&ok, &asked));
    h.app.desktop->insert(w);
  }
  // The first Alt-X is refused (the loop goes on); the second, agreed, ends the loop.
  h.terminal.pushKey(keyAlt('x'));
  h.app.idleHook = [&] {
    if (asked.size() == 1 && !h.terminal.inputPending()) {
      ok = true;
      h.terminal.pushKey(keyAlt('x'));
    }
  };
  h.app.run();
  // Refused by the front window at once; then every window says yes to command 1.
  EXPECT_EQ(asked, (std::vector<std::uint16_t>{CmdExit, CmdExit, CmdExit, CmdExit}));
}

TEST(ApplicationRun, LostTerminalEndsTheLoopWithoutAsking) {
  for (InputKind kind : {InputKind::HangUp, InputKind::Terminate}) {
    FrameworkHarness h;
    bool ok = false;
    std::vector<std::uint16_t> asked;
    auto* w = new Window({0, 0, 20, 8}, "", 0);
    w->insert(new Answering(&ok, &asked));
    h.app.desktop->insert(w);
    InputEvent gone;
    gone.kind = kind;
    h.terminal.pushEvent(gone);
    h.app.run();
    EXPECT_TRUE(asked.empty());
  }
}

TEST(ApplicationRun, LostTerminalEndsAModalLoopToo) {
  struct Saving : TestApplication {
    using TestApplication::TestApplication;
    void onTerminalLost(InputKind kind) override { told.push_back(kind); }
    std::vector<InputKind> told;
  };
  HeadlessTerminal terminal(80, 25);
  Saving app(terminal, {});
  auto* dialog = new Window({10, 5, 40, 15}, "", 0);
  InputEvent gone;
  gone.kind = InputKind::HangUp;
  terminal.pushEvent(gone);
  terminal.pushEvent(gone);  // told once only
  EXPECT_FALSE(app.terminalLost());
  EXPECT_EQ(app.desktop->execView(dialog), CmdQuit);
  EXPECT_TRUE(app.terminalLost());
  delete dialog;
  app.run();  // the main loop ends at once
  EXPECT_EQ(app.told, std::vector<InputKind>{InputKind::HangUp});
}

TEST(ApplicationRun, LostTerminalEndsAWindowDragWhoseButtonIsStillHeld) {
  HeadlessTerminal terminal(80, 25);
  TestApplication app(terminal, {});
  auto* window = app.insertWindow(std::make_unique<Window>(Rect{10, 5, 40, 15}, "Drag", 0));
  ASSERT_NE(window, nullptr);
  // The desktop starts below the menu bar's row: the title bar is on screen row 6.
  terminal.pushMouse(InputKind::MousePress, 20, 6, kButtonLeft);
  terminal.pushMouse(InputKind::MouseMove, 25, 8, kButtonLeft);
  InputEvent gone;
  gone.kind = InputKind::HangUp;
  terminal.pushEvent(gone);
  app.run();  // the drag and then the main loop end, though no release ever comes
  EXPECT_TRUE(app.terminalLost());
  EXPECT_EQ(window->origin, (Point{15, 7}));
}

// Every loop that follows the user by itself ends once the terminal is gone: a window moved by
// keys, a press held on the status line. An application that feeds Esc after many
// empty fetches turns a loop that would wait for ever into a failure.
TEST(ApplicationRun, LostTerminalEndsEveryLoopThatFollowsTheUser) {
  struct Bounded : TestApplication {
    using TestApplication::TestApplication;
    void fetchEvent(Event& event) override {
      TestApplication::fetchEvent(event);
      if (!terminalLost() || ++emptyFetches < 1000) return;
      ADD_FAILURE() << "a loop waits for input after the terminal went away";
      event = Event::key(kKeyEsc);
    }
    int emptyFetches = 0;
  };
  struct Case {
    const char* name;
    std::vector<InputEvent> before;  // what the user did before the terminal went away
  };
  auto key = [](std::uint16_t code) {
    InputEvent e;
    e.kind = InputKind::Key;
    e.keyCode = code;
    return e;
  };
  const auto press = [](int x, int y) {
    return TestApplication::mouse(InputKind::MousePress, x, y, kButtonLeft);
  };
  for (const Case& c : {Case{"keyboard move", {key(keyCtrlF(5)), key(kKeyLeft)}},
                        Case{"press on the status line", {press(2, 24)}}}) {
    HeadlessTerminal terminal(80, 25);
    Bounded app(terminal,
                {[](const Rect& r) -> View* {
                   return new StatusLine(
                       r, {new StatusDef(0, 0xFFFF,
                                         {new StatusItem("~Alt-X~ Exit", keyAlt('x'), CmdExit),
                                          new StatusItem("", keyCtrlF(5), CmdSizeMove)})});
                 },
                 {}});
    Window* window = app.insertWindow(std::make_unique<Window>(Rect{10, 5, 40, 15}, "Moved", 0));
    ASSERT_NE(window, nullptr);
    for (const InputEvent& e : c.before) terminal.pushEvent(e);
    InputEvent gone;
    gone.kind = InputKind::HangUp;
    terminal.pushEvent(gone);
    app.run();
    EXPECT_LT(app.emptyFetches, 1000) << c.name;
    EXPECT_FALSE(window->getState(StateDragging)) << c.name;
  }
}

TEST_F(FrameworkFixture, DosShellLeavesTheScreenRunsTheShellAndRedraws) {
  ASSERT_EQ(setenv("SHELL", "/bin/true", 1), 0);
  auto* w = new Window({10, 5, 40, 15}, "T", 0);
  app.desktop->insert(w);
  app.flushScreen();
  const ScreenBuffer before = terminal.shown();
  // What the shell leaves on the screen is gone after the redraw.
  terminal.screen().fill(Cell{'#', 0x07});
  ::testing::internal::CaptureStdout();
  command(CmdDosShell);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "Type EXIT to return...\n");
  EXPECT_EQ(terminal.suspendCount(), 1);
  EXPECT_EQ(terminal.resumeCount(), 1);
  EXPECT_EQ(terminal.shown(), before);
}

TEST(ApplicationResize, EveryPartFollowsTheTerminal) {
  std::vector<std::string> log;
  FrameworkHarness h(80, 25, recordingLines(&log));
  auto* w = new Window({20, 4, 60, 16}, "", 0);  // GrowAll | GrowRel: keeps its proportions
  h.app.desktop->insert(w);
  h.terminal.pushResize(120, 30);
  h.drain();
  EXPECT_EQ(h.app.getBounds(), Rect(0, 0, 120, 30));
  EXPECT_EQ(h.app.desktop->getBounds(), Rect(0, 1, 120, 29));
  EXPECT_EQ(h.app.menuBar->getBounds(), Rect(0, 0, 120, 1));
  EXPECT_EQ(h.app.statusLine->getBounds(), Rect(0, 29, 120, 30));
  EXPECT_EQ(h.app.desktop->background->getBounds(), Rect(0, 0, 120, 28));
  EXPECT_EQ(w->getBounds(), Rect(30, 5, 90, 19));
  // Redrawn at the new size: the background reaches the last column, the frame its new place.
  EXPECT_EQ(h.cell(119, 27).ch, kDesktopPattern);
  EXPECT_EQ(h.cell(30, 6).ch, 0xC9);
  // Shrinking keeps a window within its minimum size.
  h.terminal.pushResize(40, 10);
  h.drain();
  EXPECT_GE(w->size.x, kMinWindowSize.x);
  EXPECT_GE(w->size.y, kMinWindowSize.y);
  EXPECT_EQ(h.app.statusLine->getBounds(), Rect(0, 9, 40, 10));
}

// Windows keep their proportions through any series of sizes: back at the first size, each is
// where it was, however tiny the terminal was on the way or however many steps it took.
TEST(ApplicationResize, WindowsComeBackWhereTheyWereAfterAnySeriesOfSizes) {
  struct Case {
    const char* name;
    std::vector<Point> sizes;  // the terminal's sizes on the way, before 80x25 again
  };
  std::vector<Point> gradual;  // a terminal edge dragged in and out one cell at a time
  for (int i = 1; i <= 30; ++i) gradual.push_back({80 - i, 25 - i / 3});
  for (int i = 29; i >= 1; --i) gradual.push_back({80 - i, 25 - i / 3});
  for (const Case& c : {Case{"1x1", {{1, 1}}}, Case{"20x2", {{20, 2}}}, Case{"3x5", {{3, 5}}},
                        Case{"2x1 then 10x3", {{2, 1}, {10, 3}}}, Case{"300x100", {{300, 100}}},
                        Case{"gradual", gradual}}) {
    std::vector<std::string> log;
    FrameworkHarness h(80, 25, recordingLines(&log));
    const Rect placed[] = {{20, 4, 60, 16}, {13, 4, 47, 17}, {0, 0, 80, 23}};
    std::vector<Window*> windows;
    for (const Rect& r : placed) {
      windows.push_back(new Window(r, "", 0));
      h.app.desktop->insert(windows.back());
    }
    for (Point size : c.sizes) {
      h.terminal.pushResize(size.x, size.y);
      h.drain();
    }
    h.terminal.pushResize(80, 25);
    h.drain();
    EXPECT_EQ(h.app.desktop->getBounds(), Rect(0, 1, 80, 24)) << c.name;
    EXPECT_EQ(h.app.statusLine->getBounds(), Rect(0, 24, 80, 25)) << c.name;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      const Rect b = windows[i]->getBounds();
      EXPECT_EQ(b, placed[i]) << c.name << " window " << i << ": " << b.a.x << "," << b.a.y << " "
                              << b.b.x << "," << b.b.y;
    }
    // The front window's frame is on the screen again.
    EXPECT_EQ(h.cell(0, 1).ch, 0xC9) << c.name;
  }
}

// A view that keeps its place when its owner resizes (a dialog) is moved back into sight when
// the terminal shrinks under it while it runs, its top-left corner first where it does not fit,
// and goes back to its place once the terminal is large again; it stays where it is otherwise.
// It keeps its size all the while, so that the controls laid out in it keep their places and
// none is pushed onto its frame.
TEST(ApplicationResize, AModalViewStaysInSightWhenTheTerminalShrinks) {
  struct Case {
    Point terminal;  // the size the terminal takes while the view runs
    Rect after;      // the view's bounds in the desktop then
  };
  for (const Case& c : {Case{{40, 12}, {10, 0, 40, 10}}, Case{{20, 6}, {0, 0, 30, 10}},
                        Case{{50, 8}, {20, 0, 50, 10}}, Case{{120, 40}, {40, 8, 70, 18}},
                        Case{{80, 25}, {40, 8, 70, 18}}}) {
    AppBuilders b;
    b.statusLine = [](const Rect& r) -> View* {
      return new HotKeyLine(r, {{keyAltF(4), CmdClose}});
    };
    FrameworkHarness h(80, 25, b);
    auto* dialog = new Window({40, 8, 70, 18}, "Asking", 0);
    dialog->growMode = 0;
    // A control on the dialog's last row inside the frame.
    const Rect controlPlace{2, 8, 28, 9};
    auto* control = new View(controlPlace);
    dialog->insert(control);
    const auto resize = [](Point size) {
      InputEvent e;
      e.kind = InputKind::Resize;
      e.width = static_cast<std::int16_t>(size.x);
      e.height = static_cast<std::int16_t>(size.y);
      return e;
    };
    h.app.schedule(100, resize(c.terminal));
    h.app.schedule(400, resize({80, 25}));
    Rect seen;
    Rect controlSeen;
    h.app.idleHook = [&] {
      if (h.app.terminal().nowMs() == 300) {
        seen = dialog->getBounds();
        controlSeen = control->getBounds();
      }
      if (h.app.terminal().nowMs() == 500) h.terminal.pushKey(keyAltF(4));
    };
    EXPECT_EQ(h.app.desktop->execView(dialog), CmdCancel);
    EXPECT_EQ(seen, c.after) << c.terminal.x << "x" << c.terminal.y;
    EXPECT_EQ(controlSeen, controlPlace) << c.terminal.x << "x" << c.terminal.y;
    EXPECT_EQ(dialog->getBounds(), Rect(40, 8, 70, 18)) << c.terminal.x << "x" << c.terminal.y;
    delete dialog;
  }
}

// A window moved while the terminal is small is placed anew: it keeps its new place from then on.
TEST(ApplicationResize, AWindowMovedWhileSmallKeepsItsNewPlace) {
  FrameworkHarness h(80, 25);
  auto* w = new Window({20, 4, 60, 16}, "", 0);
  h.app.desktop->insert(w);
  h.terminal.pushResize(40, 13);
  h.drain();
  w->locate({0, 0, 20, 6});
  h.terminal.pushResize(80, 25);
  h.drain();
  EXPECT_EQ(w->getBounds(), Rect(0, 0, 40, 13));
}

TEST(ApplicationPalette, DesktopAttributeFollowsTheDisplay) {
  struct Case {
    PaletteKind kind;
    std::uint8_t desktop;
  };
  for (const Case& c : {Case{PaletteKind::Color, 0x71}, Case{PaletteKind::BlackWhite, 0x70},
                        Case{PaletteKind::Monochrome, 0x70}}) {
    FrameworkHarness h(80, 25, {}, c.kind);
    EXPECT_EQ(h.cell(0, 1), (Cell{kDesktopPattern, c.desktop}));
    EXPECT_EQ(h.app.mapColor(2), c.kind == PaletteKind::Monochrome ? 0x07 : 0x70);
  }
}

}  // namespace
}  // namespace quorlane::testing
