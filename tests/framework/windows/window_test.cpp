// Windows on the desktop: moving and resizing by mouse and by keys (past the screen's edges and
// through a terminal resize too), zoom, close through the validity check, the window commands'
// enabled state, Alt+digit, tile, cascade, next and previous, and the object heap's figure.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/core/commands.h"
#include "framework/windows/frame.h"
#include "system/object_heap.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/hot_key_line.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {
namespace {

// The status line's window keys.
testing::AppBuilders windowKeys() {
  testing::AppBuilders b;
  b.statusLine = [](const Rect& r) -> View* {
    return new HotKeyLine(r, {{keyF(5), CmdZoom},
                              {keyAltF(4), CmdClose},
                              {keyCtrlF(5), CmdSizeMove},
                              {keyF(6), CmdNextWindow},
                              {keyShiftF(6), CmdPrevWindow}});
  };
  return b;
}

// A window that answers the validity query as told and counts the questions.
class AskedWindow : public Window {
 public:
  AskedWindow(const Rect& r, std::vector<std::uint16_t>* asked) : Window(r, "", 0), asked_(asked) {}
  bool valid(std::uint16_t command) override {
    if (asked_ != nullptr) asked_->push_back(command);
    return command != refuse && Window::valid(command);
  }
  std::uint16_t refuse = 0xFFFF;  // the command answered with false

 private:
  std::vector<std::uint16_t>* asked_;
};

class WindowTest : public ::testing::Test, public FrameworkHarness {
 protected:
  WindowTest() : FrameworkHarness(80, 25, windowKeys()) {}

  // Opens a window at desktop coordinates `r`.
  Window* open(const Rect& r, int number = 0) {
    auto* w = new Window(r, "", number);
    app.desktop->insert(w);
    app.flushScreen();
    return w;
  }
  // Screen rectangle of a window (the desktop starts at screen row 1).
  static Rect onScreen(const View* w) {
    Rect r = w->getBounds();
    return r.move(0, 1);
  }
};

TEST_F(WindowTest, MouseMovesByTheTopLineAndResizesByTheCorner) {
  Window* w = open({10, 5, 40, 15});
  // Press on the top line at screen (20, 6), move to (25, 9): the window follows by (5, 3).
  drag({20, 6}, {{22, 7}, {25, 9}});
  EXPECT_EQ(w->getBounds(), Rect(15, 8, 45, 18));
  EXPECT_EQ(cell(15, 9).ch, 0xC9);             // drawn at the new place, active again
  EXPECT_EQ(cell(10, 6).ch, kDesktopPattern);  // the old place shows the desktop
  // Moving it above the desktop's top is refused: the top line stays reachable.
  drag({20, 9}, {{20, 0}});
  EXPECT_EQ(w->origin.y, 0);
  // The corner (the last two cells of the bottom line) resizes, within the minimum size.
  const Rect s = onScreen(w);
  drag({s.b.x - 1, s.b.y - 1}, {{s.b.x + 4, s.b.y + 1}});
  EXPECT_EQ(w->size, (Point{35, 12}));
  drag({w->origin.x + 34, w->origin.y + 12}, {{0, 0}});
  EXPECT_EQ(w->size, kMinWindowSize);
}

// The mouse reported past the screen's edges, at negative places too, while a window is moved
// or resized: the window keeps some of itself on the desktop, its top line on a desktop row, and
// a press off the screen does nothing.
TEST(WindowDragPastTheEdges, SomeOfTheWindowStaysOnTheDesktop) {
  struct Case {
    Point to;       // where the pointer was reported last
    Point movedTo;  // the window's place after the move
    Point grown;    // its size after the corner was dragged there from the first place
  };
  for (const Case& c :
       {Case{{-100, -100}, {-29, 0}, {16, 6}}, Case{{1000, 1000}, {79, 22}, {80, 23}},
        Case{{-1, 500}, {-11, 22}, {16, 23}}, Case{{500, -7}, {79, 0}, {80, 6}}}) {
    FrameworkHarness h(80, 25, windowKeys());
    auto* w = new Window({10, 5, 40, 15}, "Edge", 1);
    h.app.desktop->insert(w);
    h.click(-5, -5);
    h.click(c.to.x, c.to.y);
    EXPECT_EQ(w->getBounds(), Rect(10, 5, 40, 15)) << c.to.x << "," << c.to.y;
    h.drag({39, 15}, {c.to});  // the resize corner
    EXPECT_EQ(w->size, c.grown) << c.to.x << "," << c.to.y;
    w->locate({10, 5, 40, 15});
    h.drag({20, 6}, {{25, 9}, c.to});  // the top line
    EXPECT_EQ(w->origin, c.movedTo) << c.to.x << "," << c.to.y;
    EXPECT_FALSE(w->getState(StateDragging));
  }
}

TEST_F(WindowTest, FrameIsDrawnSingleInTheDragColourWhileDraggedAndKeepsItsIcons) {
  open({10, 5, 40, 15});
  // Hold the top line for a while; look at the screen while the drag loop waits. The lines are
  // single and, like the icons, in the dragging colour; the icons and the resize corner stay.
  std::string top = "┌─[■]", bottom = "└";
  for (int i = 0; i < 20; ++i) top += "─";
  top += "[↑]─┐";
  for (int i = 0; i < 28; ++i) bottom += "─";
  bottom += "┘";
  const std::string colours(30, 'd');
  const std::vector<GoldenRow> dragged = {{top, colours}, {bottom, colours}};
  const ColourKey key = {{'d', 0x1A}};
  std::vector<::testing::AssertionResult> seen;
  app.idleHook = [&] {
    seen.push_back(screenShows(terminal.shown(), 10, 6, {dragged[0]}, key));
    seen.push_back(screenShows(terminal.shown(), 10, 15, {dragged[1]}, key));
  };
  terminal.pushMouse(InputKind::MousePress, 20, 6, kButtonLeft);
  app.schedule(terminal.nowMs() + 100, app.mouse(InputKind::MouseRelease, 20, 6, 0));
  drain();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[1]);
  // Active again after the release: double lines in the active colour, the close icon.
  EXPECT_TRUE(screenShows(terminal.shown(), 10, 6, {{"╔═[■]", "A"}}, {{'A', 0x1F}}));
}

TEST_F(WindowTest, KeyboardSizeMoveArrowsShiftArrowsEnterAndEsc) {
  Window* w = open({10, 5, 40, 15});
  struct Step {
    std::uint16_t key;
    std::uint8_t modifiers;
  };
  // Ctrl-F5, then Right Right Down, Shift-Right (one wider), Shift-Up (one shorter), Enter.
  terminal.pushKey(keyCtrlF(5));
  for (Step s : {Step{kKeyRight, 0}, Step{kKeyRight, 0}, Step{kKeyDown, 0},
                 Step{kKeyRight, kModShift}, Step{kKeyUp, kModShift}, Step{kKeyEnter, 0}})
    terminal.pushKey(s.key, s.modifiers);
  drain();
  EXPECT_EQ(w->getBounds(), Rect(12, 6, 43, 15));
  EXPECT_FALSE(w->getState(StateDragging));
  // Esc puts the window back where the keyboard drag started.
  terminal.pushKey(keyCtrlF(5));
  terminal.pushKey(kKeyLeft);
  terminal.pushKey(kKeyHome);
  terminal.pushKey(kKeyEsc);
  drain();
  EXPECT_EQ(w->getBounds(), Rect(12, 6, 43, 15));
}

// One key of a move by keys, from the same place each time: the arrows move by a cell or, with
// Shift where the window may grow, resize; Ctrl with Left and Right moves by eight columns;
// Home, End, Page Up and Page Down move to the desktop's edges. In a window that may not move,
// only the resizes act; in one that may not grow, Shift changes nothing.
TEST_F(WindowTest, EachKeyOfAMoveByKeysTakesItsOwnStep) {
  struct Case {
    const char* name;
    std::uint16_t key;
    std::uint8_t modifiers;
    std::uint8_t flags;  // Window* bits
    Rect after;
  };
  constexpr std::uint8_t both = WindowMove | WindowGrow;
  const Rect start{10, 5, 40, 15};
  for (const Case& c : {
           Case{"Left", kKeyLeft, 0, both, {9, 5, 39, 15}},
           Case{"Right", kKeyRight, 0, both, {11, 5, 41, 15}},
           Case{"Up", kKeyUp, 0, both, {10, 4, 40, 14}},
           Case{"Down", kKeyDown, 0, both, {10, 6, 40, 16}},
           Case{"Shift-Left", kKeyLeft, kModShift, both, {10, 5, 39, 15}},
           Case{"Shift-Down", kKeyDown, kModShift, both, {10, 5, 40, 16}},
           Case{"Ctrl-Left", kKeyCtrlLeft, 0, both, {2, 5, 32, 15}},
           Case{"Ctrl-Right", kKeyCtrlRight, 0, both, {18, 5, 48, 15}},
           Case{"Shift-Ctrl-Left", kKeyCtrlLeft, kModShift, both, {2, 5, 32, 15}},
           Case{"Home", kKeyHome, 0, both, {0, 5, 30, 15}},
           Case{"End", kKeyEnd, 0, both, {50, 5, 80, 15}},
           Case{"PgUp", kKeyPgUp, 0, both, {10, 0, 40, 10}},
           Case{"PgDn", kKeyPgDn, 0, both, {10, 13, 40, 23}},
           Case{"Shift-End", kKeyEnd, kModShift, both, {50, 5, 80, 15}},
           Case{"a letter", 'x', 0, both, start},
           Case{"Right, not movable", kKeyRight, 0, WindowGrow, start},
           Case{"Home, not movable", kKeyHome, 0, WindowGrow, start},
           Case{"Shift-Right, not movable", kKeyRight, kModShift, WindowGrow, {10, 5, 41, 15}},
           Case{"Shift-Right, not resizable", kKeyRight, kModShift, WindowMove, {11, 5, 41, 15}},
       }) {
    Window* w = open(start);
    w->flags = c.flags;
    terminal.pushKey(keyCtrlF(5));
    terminal.pushKey(c.key, c.modifiers);
    terminal.pushKey(kKeyEnter);
    drain();
    EXPECT_EQ(w->getBounds(), c.after) << c.name;
    app.desktop->destroy(w);
  }
}

// The terminal shrinks while a window is being moved: the move keeps to the desktop's new size,
// so the window does not end up out of sight.
TEST(WindowDragResize, TheMoveFollowsTheDesktopResizedMidway) {
  struct Case {
    const char* name;
    std::vector<InputEvent> moves;  // after Ctrl-F5 or the press, once the terminal shrank
    bool byKeys;
  };
  auto key = [](std::uint16_t code) {
    InputEvent e;
    e.kind = InputKind::Key;
    e.keyCode = code;
    return e;
  };
  for (const Case& c : {Case{"End, then Enter", {key(kKeyEnd), key(kKeyEnter)}, true},
                        Case{"PgDn, then Enter", {key(kKeyPgDn), key(kKeyEnter)}, true},
                        Case{"the pointer far right and down",
                             {TestApplication::mouse(InputKind::MouseMove, 200, 100, kButtonLeft),
                              TestApplication::mouse(InputKind::MouseRelease, 200, 100, 0)},
                             false}}) {
    FrameworkHarness h(80, 25, windowKeys());
    auto* w = new Window({10, 5, 30, 11}, "Moved", 1);
    h.app.desktop->insert(w);
    if (c.byKeys)
      h.terminal.pushKey(keyCtrlF(5));
    else
      h.terminal.pushMouse(InputKind::MousePress, 15, 6, kButtonLeft);
    h.terminal.pushResize(40, 12);
    for (const InputEvent& e : c.moves) h.terminal.pushEvent(e);
    h.drain();
    const Rect b = w->getBounds();
    EXPECT_LT(b.a.x, 40) << c.name;
    EXPECT_LT(b.a.y, 10) << c.name;
    EXPECT_EQ(h.cell(b.a.x, b.a.y + 1).ch, 0xC9) << c.name;
  }
}

TEST_F(WindowTest, ZoomByF5AndByTheZoomIconAndByADoubleClick) {
  Window* w = open({10, 5, 40, 15});
  key(keyF(5));
  EXPECT_EQ(w->getBounds(), Rect(0, 0, 80, 23));
  key(keyF(5));
  EXPECT_EQ(w->getBounds(), Rect(10, 5, 40, 15));
  // The zoom icon at columns W-5 to W-3 of the top line.
  click(10 + 30 - 4, 6);
  EXPECT_EQ(w->getBounds(), Rect(0, 0, 80, 23));
  // A double click on the top line restores it.
  click(40, 1);
  click(40, 1);
  EXPECT_EQ(w->getBounds(), Rect(10, 5, 40, 15));
  // A press on the icon that is released elsewhere does nothing.
  terminal.pushMouse(InputKind::MousePress, 36, 6, kButtonLeft);
  terminal.pushMouse(InputKind::MouseRelease, 50, 12, 0);
  drain();
  EXPECT_EQ(w->getBounds(), Rect(10, 5, 40, 15));
}

// A window zoomed, then the terminal resized, then unzoomed: it stays zoomed through the resize
// and comes back at its old size, moved inside the desktop when the desktop shrank under it.
TEST(WindowZoomResize, UnzoomAfterAResizeComesBackOnTheDesktop) {
  struct Case {
    Rect before;     // the window's bounds before the zoom
    Point terminal;  // the terminal's size while zoomed
    Rect after;      // its bounds once unzoomed
  };
  for (const Case& c : {Case{{50, 12, 78, 22}, {40, 10}, {12, 0, 40, 8}},
                        Case{{2, 1, 30, 9}, {40, 10}, {2, 0, 30, 8}},
                        Case{{10, 5, 40, 15}, {120, 30}, {10, 5, 40, 15}},
                        Case{{10, 5, 40, 15}, {80, 25}, {10, 5, 40, 15}},
                        // A desktop smaller than the smallest window: zoomed is as large as it
                        // can be, and F5 still knows to unzoom.
                        Case{{50, 12, 78, 22}, {20, 6}, {0, 0, 20, 6}}}) {
    FrameworkHarness h(80, 25, windowKeys());
    auto* w = new Window(c.before, "Z", 1);
    h.app.desktop->insert(w);
    h.key(keyF(5));
    ASSERT_TRUE(w->zoomed());
    h.terminal.pushResize(c.terminal.x, c.terminal.y);
    h.drain();
    EXPECT_TRUE(w->zoomed()) << c.terminal.x << "x" << c.terminal.y;
    h.key(keyF(5));
    EXPECT_EQ(w->getBounds(), c.after) << c.terminal.x << "x" << c.terminal.y;
    // Its frame's top-left corner is on the screen.
    EXPECT_EQ(h.cell(c.after.a.x, c.after.a.y + 1).ch, 0xC9) << c.terminal.x << "x" << c.terminal.y;
  }
}

TEST_F(WindowTest, CloseAsksTheWindowWithCmdClose) {
  std::vector<std::uint16_t> asked;
  auto* w = new AskedWindow({10, 5, 40, 15}, &asked);
  app.desktop->insert(w);
  w->refuse = CmdClose;
  key(keyAltF(4));
  EXPECT_EQ(asked, std::vector<std::uint16_t>{CmdClose});
  EXPECT_EQ(app.desktop->indexOf(w), 0);  // refused: still there
  w->refuse = 0xFFFF;
  click(13, 6);  // the close icon
  EXPECT_EQ(app.desktop->current, nullptr);
  EXPECT_EQ(app.desktop->subviews().size(), 1u);  // only the background is left
  EXPECT_EQ(cell(13, 6).ch, kDesktopPattern);
}

TEST_F(WindowTest, WindowCommandsAreEnabledOnlyWhileAWindowIsActive) {
  const CommandSet windowCommands{CmdClose, CmdZoom, CmdSizeMove, CmdNextWindow, CmdPrevWindow};
  auto enabled = [] {
    std::vector<bool> out;
    for (std::uint16_t c : {CmdClose, CmdZoom, CmdSizeMove, CmdNextWindow, CmdPrevWindow})
      out.push_back(View::commandEnabled(c));
    return out;
  };
  EXPECT_EQ(enabled(), std::vector<bool>(5, false));
  EXPECT_TRUE(View::commandEnabled(CmdTile));
  Window* w = open({10, 5, 40, 15});
  EXPECT_EQ(enabled(), std::vector<bool>(5, true));
  // A window without zoom leaves CmdZoom off; the commands follow the active window.
  auto* fixed = new Window({0, 0, 20, 8}, "", 0);
  fixed->flags = WindowMove | WindowClose;
  app.desktop->insert(fixed);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true, true, true}));
  fixed->close();
  EXPECT_EQ(enabled(), std::vector<bool>(5, true));
  // A disabled CmdZoom makes F5 do nothing.
  View::disableCommand(CmdZoom);
  key(keyF(5));
  EXPECT_EQ(w->getBounds(), Rect(10, 5, 40, 15));
  w->close();
  EXPECT_EQ(enabled(), std::vector<bool>(5, false));
}

TEST_F(WindowTest, AltDigitSelectsTheNumberedWindow) {
  Window* one = open({0, 0, 30, 10}, 1);
  Window* zero = open({5, 5, 35, 15}, 0);
  Window* two = open({10, 10, 40, 20}, 2);
  struct Case {
    char digit;
    Window* active;  // the active window afterwards
    bool consumed;   // whether the key was taken
  };
  for (const Case& c : {Case{'1', one, true}, Case{'2', two, true}, Case{'3', two, false}}) {
    Event e = Event::key(keyAltDigit(c.digit));
    app.handleEvent(e);
    EXPECT_EQ(app.desktop->current, c.active) << c.digit;
    EXPECT_EQ(e.what == EvNothing, c.consumed) << c.digit;
  }
  EXPECT_NE(app.desktop->current, zero);
}

TEST_F(WindowTest, NextBringsTheBackWindowForwardPreviousSendsTheFrontBack) {
  Window* a = open({0, 0, 30, 10});
  Window* b = open({5, 5, 35, 15});
  Window* c = open({10, 10, 40, 20});
  auto order = [&] {
    std::vector<Window*> out;
    for (View* v : app.desktop->subviews())
      if (auto* w = dynamic_cast<Window*>(v)) out.push_back(w);
    return out;
  };
  key(keyF(6));
  EXPECT_EQ(order(), (std::vector<Window*>{a, c, b}));
  EXPECT_TRUE(a->getState(StateActive));
  EXPECT_FALSE(c->getState(StateActive));
  key(keyShiftF(6));
  EXPECT_EQ(order(), (std::vector<Window*>{c, b, a}));
  EXPECT_TRUE(c->getState(StateActive));
  // A hidden window is stepped over.
  b->hide();
  key(keyF(6));
  EXPECT_EQ(app.desktop->current, a);
}

TEST_F(WindowTest, TileThreeWindowsOn80x25) {
  std::vector<Window*> w;
  for (int i = 0; i < 3; ++i) {
    w.push_back(open({i, i, 30 + i, 10 + i}));
    w.back()->options |= OptionTileable;
  }
  auto* untileable = open({50, 15, 70, 22});
  untileable->select();
  w[2]->select();
  app.tile();
  app.flushScreen();
  // The front window takes the left half; the next two share the right half.
  EXPECT_EQ(w[2]->getBounds(), Rect(0, 0, 40, 23));
  EXPECT_EQ(w[1]->getBounds(), Rect(40, 0, 80, 11));
  EXPECT_EQ(w[0]->getBounds(), Rect(40, 11, 80, 23));
  EXPECT_EQ(untileable->getBounds(), Rect(50, 15, 70, 22));
  // The screen: the active frame double, in the active colour (A), its resize corner in the
  // icons' (I); the others single, in the passive colour (P).
  const ColourKey key = {{'A', 0x1F}, {'I', 0x1A}, {'P', 0x17}};
  const ScreenBuffer& screen = terminal.shown();
  EXPECT_TRUE(screenShows(screen, 0, 1, {{"╔", "A"}}, key));
  EXPECT_TRUE(screenShows(screen, 38, 23, {{"─┘", "I"}}, key));
  EXPECT_TRUE(screenShows(screen, 40, 1, {{"┌", "P"}}, key));
  EXPECT_TRUE(screenShows(screen, 79, 11, {{"┘"}}));
  EXPECT_TRUE(screenShows(screen, 40, 12, {{"┌"}}));
  EXPECT_TRUE(screenShows(screen, 79, 23, {{"┘"}}));
}

TEST_F(WindowTest, CascadeThreeWindowsOn80x25) {
  std::vector<Window*> w;
  for (int i = 0; i < 3; ++i) {
    w.push_back(open({20, 5, 50, 15}));
    w.back()->options |= OptionTileable;
  }
  app.cascade();
  app.flushScreen();
  EXPECT_EQ(w[0]->getBounds(), Rect(0, 0, 80, 23));
  EXPECT_EQ(w[1]->getBounds(), Rect(1, 1, 80, 23));
  EXPECT_EQ(w[2]->getBounds(), Rect(2, 2, 80, 23));
  // Each window's top-left corner shows in front of the one behind it: the front one active
  // (A), the others passive (P).
  EXPECT_TRUE(screenShows(terminal.shown(), 0, 1, {{"┌──"}, {"│┌─", " P"}, {"││╔", "  A"}},
                          {{'A', 0x1F}, {'P', 0x17}}));
}

// Cascading more windows than the desktop has steps for would push the front ones out of sight
// (below their minimum size): then every window stays where it was.
TEST(WindowCascade, MoreWindowsThanStepsLeavesThemWhereTheyWere) {
  struct Case {
    int windows;
    bool arranged;  // the desktop of 80x23 has room for the steps
  };
  for (const Case& c : {Case{18, true}, Case{19, false}, Case{40, false}}) {
    FrameworkHarness h(80, 25, windowKeys());
    std::vector<Rect> placed;
    std::vector<Window*> w;
    for (int i = 0; i < c.windows; ++i) {
      placed.push_back(Rect(i % 30, i % 10, i % 30 + 30, i % 10 + 10));
      w.push_back(new Window(placed.back(), "", 0));
      w.back()->options |= OptionTileable;
      h.app.desktop->insert(w.back());
    }
    h.app.cascade();
    h.app.flushScreen();
    const Window* front = w.back();
    const int step = c.windows - 1;
    EXPECT_EQ(front->getBounds(), c.arranged ? Rect(step, step, 80, 23) : placed.back())
        << c.windows;
    EXPECT_EQ(w.front()->getBounds(), c.arranged ? Rect(0, 0, 80, 23) : placed.front())
        << c.windows;
    // The front window is whole on the desktop either way, its frame on the screen.
    const Rect b = front->getBounds();
    EXPECT_TRUE(b.b.x <= 80 && b.b.y <= 23) << c.windows;
    EXPECT_EQ(h.cell(b.a.x, b.a.y + 1).ch, 0xC9) << c.windows;
  }
}

TEST_F(WindowTest, DesktopCountsHiddenTileableViews) {
  EXPECT_FALSE(app.desktop->hasTileable());
  Window* w = open({0, 0, 20, 8});
  EXPECT_FALSE(app.desktop->hasTileable());
  w->options |= OptionTileable;
  w->hide();
  EXPECT_TRUE(app.desktop->hasTileable());
  // Tile leaves a hidden window where it was.
  app.tile();
  EXPECT_EQ(w->getBounds(), Rect(0, 0, 20, 8));
}

// The object heap's free figure comes back to the same number once the windows are closed,
// whatever was done with them on the way.
TEST(WindowHeap, FreeFigureReturnsOnceTheWindowsAreClosed) {
  struct Case {
    const char* name;
    int windows;
    std::function<void(FrameworkHarness&)> use;  // what is done with the open windows
  };
  const auto resize = [](FrameworkHarness& h, int w, int ht) {
    h.terminal.pushResize(w, ht);
    h.drain();
  };
  for (const Case& c : {Case{"one window", 1, [](FrameworkHarness&) {}},
                        Case{"thirty tiled and cascaded", 30,
                             [](FrameworkHarness& h) {
                               h.app.tile();
                               h.app.cascade();
                             }},
                        Case{"zoomed through resizes", 12,
                             [&](FrameworkHarness& h) {
                               h.key(keyF(5));
                               resize(h, 1, 1);
                               resize(h, 300, 100);
                               resize(h, 80, 25);
                               h.key(keyF(5));
                             }},
                        Case{"moved and stepped through", 10, [](FrameworkHarness& h) {
                               h.drag({20, 2}, {{-5, -5}, {200, 200}, {30, 10}});
                               h.key(keyF(6));
                               h.key(keyShiftF(6));
                             }}}) {
    FrameworkHarness h(80, 25, windowKeys());
    const std::size_t before = objectHeap().freeBytes();
    for (int i = 0; i < c.windows; ++i) {
      auto window =
          std::make_unique<Window>(Rect{i % 40, i % 15, i % 40 + 30, i % 15 + 8}, "Heap", i + 1);
      window->options |= OptionTileable;
      Window* w = window.get();
      ASSERT_EQ(h.app.insertWindow(std::move(window)), w) << c.name;
    }
    EXPECT_LT(objectHeap().freeBytes(), before) << c.name;
    c.use(h);
    for (int i = 0; i < c.windows; ++i) h.key(keyAltF(4));
    EXPECT_EQ(h.app.desktop->current, nullptr) << c.name;
    EXPECT_EQ(objectHeap().freeBytes(), before) << c.name;
  }
}

}  // namespace
}  // namespace quorlane::testing
