// Views and groups without an application (each test sets up a program state of its own):
// drawing with clipping and shadows, colour lookup through the owner chain, grow modes, the
// focus chain and the order in which events travel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/windows/frame.h"
#include "framework/windows/standard_palettes.h"
#include "framework/windows/window.h"
#include "system/program_state.h"

namespace quorlane::testing {
namespace {

using namespace std::string_view_literals;

// A root group that draws into its own small screen and maps colours through a palette whose
// entry i is i, so an attribute shows which application position a lookup reached.
class Root : public Group {
 public:
  Root(int w, int h) : Group({0, 0, w, h}), screen(w, h) {
    for (int i = 1; i <= 127; ++i) identity.push_back(static_cast<char>(i));
    state |= StateFocused | StateSelected;
    updateExposed();
  }
  Palette getPalette() const override { return Palette{identity}; }

  mutable ScreenBuffer screen;
  std::string identity;

 protected:
  ScreenBuffer* rootScreen() const override { return &screen; }
};

// Fills itself with one character in colour index 1, and records the events it gets.
class Filler : public View {
 public:
  Filler(const Rect& r, char ch, std::vector<std::string>* log = nullptr, std::string name = "")
      : View(r), fill(static_cast<std::uint8_t>(ch)), log_(log), name_(std::move(name)) {}
  void draw() override { writeChar(0, 0, fill, 1, size.x), writeLineRest(); }
  void handleEvent(Event& e) override {
    View::handleEvent(e);
    if (log_ != nullptr && e.what != EvNothing) log_->push_back(name_);
    if (e.what == EvKeyDown && consumeKeys) e.clear();
  }
  std::uint8_t fill;
  bool consumeKeys = false;

 private:
  void writeLineRest() {
    DrawBuffer b(size.x);
    b.moveChar(0, fill, mapColor(1), size.x);
    writeLine(0, 1, size.x, size.y - 1, b);
  }
  std::vector<std::string>* log_;
  std::string name_;
};

std::string screenRow(const Root& root, int y) {
  return root.screen.rowText(y);
}

TEST(ViewDrawing, ClippedByOwnersAndByViewsInFront) {
  ProgramState state;
  Root root(12, 4);
  auto* back = new Filler({0, 0, 12, 4}, '.');
  root.insert(back);
  auto* group = new Group({2, 1, 8, 3});  // a 6x2 group; its subview sticks out on every side
  root.insert(group);
  auto* inner = new Filler({-1, -1, 9, 5}, 'x');
  group->insert(inner);
  auto* front = new Filler({4, 0, 6, 4}, 'F');
  root.insert(front);
  root.redraw();
  EXPECT_EQ(screenRow(root, 0), "....FF......");
  EXPECT_EQ(screenRow(root, 1), "..xxFFxx....");
  EXPECT_EQ(screenRow(root, 2), "..xxFFxx....");
  EXPECT_EQ(screenRow(root, 3), "....FF......");
  // Redrawing the covered view alone changes nothing outside what it shows.
  inner->fill = 'y';
  inner->drawView();
  EXPECT_EQ(screenRow(root, 1), "..yyFFyy....");
  // A hidden view in front no longer clips, and what it covered is redrawn.
  front->hide();
  EXPECT_EQ(screenRow(root, 0), "............");
  EXPECT_EQ(screenRow(root, 1), "..yyyyyy....");
}

TEST(ViewDrawing, ShadowKeepsCharactersInTheShadowAttribute) {
  ProgramState state;
  Root root(10, 5);
  root.insert(new Filler({0, 0, 10, 5}, '.'));
  auto* box = new Filler({1, 1, 4, 3}, 'B');
  box->state |= StateShadow;
  root.insert(box);
  root.redraw();
  std::string shadowMap;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 10; ++x)
      shadowMap += root.screen.at(x, y).attr == kShadowAttribute ? 's' : '-';
    shadowMap += '|';
  }
  EXPECT_EQ(shadowMap, "----------|----------|----ss----|---sss----|----------|");
  EXPECT_EQ(root.screen.at(4, 2).ch, '.');
  EXPECT_EQ(screenRow(root, 1), ".BBB......");
}

TEST(ViewColours, LookupThroughWindowAndDialogPalettes) {
  ProgramState state;
  struct Dialogish : Window {
    using Window::Window;
    Palette getPalette() const override { return dialogPalette(colorsOfDialog); }
    WindowColors colorsOfDialog = WindowColors::Gray;
  };
  struct Case {
    const char* what;
    WindowColors colors;
    bool dialog;
    std::uint8_t index;
    std::uint8_t expected;  // the application position reached, or the error attribute
  };
  const Case cases[] = {
      {"blue window, first", WindowColors::Blue, false, 1, 8},
      {"blue window, last", WindowColors::Blue, false, 8, 15},
      {"cyan window", WindowColors::Cyan, false, 2, 17},
      {"gray window", WindowColors::Gray, false, 8, 31},
      {"gray dialog, first", WindowColors::Gray, true, 1, 32},
      {"gray dialog, last", WindowColors::Gray, true, 32, 63},
      {"blue dialog", WindowColors::Blue, true, 5, 68},
      {"cyan dialog, last", WindowColors::Cyan, true, 32, 127},
      {"past a window's palette", WindowColors::Blue, false, 9, kErrorAttribute},
      {"index 0", WindowColors::Blue, false, 0, kErrorAttribute},
  };
  for (const Case& c : cases) {
    Root root(80, 25);
    Window* w = c.dialog ? new Dialogish({0, 0, 20, 10}, "", 0) : new Window({0, 0, 20, 10}, "", 0);
    if (c.dialog)
      static_cast<Dialogish*>(w)->colorsOfDialog = c.colors;
    else
      w->colors = c.colors;
    root.insert(w);
    auto* plain = new Filler({1, 1, 5, 5}, ' ');
    w->insert(plain);
    EXPECT_EQ(plain->mapColor(c.index), c.expected) << c.what;
  }
}

TEST(ViewColours, FrameColoursGoThroughItsOwnPaletteFirstAndPairsMapBothHalves) {
  ProgramState state;
  Root root(80, 25);
  auto* w = new Window({0, 0, 20, 10}, "", 0);
  root.insert(w);
  ASSERT_NE(w->frame, nullptr);
  // Frame index 3 (active line) is window entry 2, application position 9; 5 (icons) gives 10.
  EXPECT_EQ(w->frame->mapColor(3), 9);
  EXPECT_EQ(w->frame->getColor(0x0503), 0x0A09);
  // Without a palette anywhere the index is the attribute.
  Filler loose({0, 0, 1, 1}, ' ');
  EXPECT_EQ(loose.mapColor(0x4E), 0x4E);
}

TEST(ViewGeometry, GrowModesFollowTheOwner) {
  ProgramState state;
  struct Case {
    std::uint8_t growMode;
    Rect start;   // in an owner of 40x20
    Point delta;  // the owner's change of size
    Rect expected;
  };
  const Case cases[] = {
      {0, {5, 5, 15, 10}, {10, 4}, {5, 5, 15, 10}},
      {GrowHiX | GrowHiY, {0, 1, 40, 19}, {10, 4}, {0, 1, 50, 23}},               // a desktop
      {GrowLoY | GrowHiX | GrowHiY, {0, 19, 40, 20}, {-10, 5}, {0, 24, 30, 25}},  // status line
      {GrowAll, {5, 5, 15, 10}, {2, 3}, {7, 8, 17, 13}},
      {GrowAll | GrowRel, {10, 5, 20, 10}, {40, 20}, {20, 10, 40, 20}},  // twice the owner
      {GrowHiX | GrowRel, {0, 0, 20, 5}, {-20, 0}, {0, 0, 10, 5}},
  };
  for (const Case& c : cases) {
    Group owner({0, 0, 40, 20});
    auto* v = new View(c.start);
    v->growMode = c.growMode;
    owner.insert(v);
    owner.changeBounds({Point{0, 0}, Point{40, 20} + c.delta});
    EXPECT_EQ(v->getBounds(), c.expected) << int{c.growMode};
  }
}

TEST(ViewGeometry, LocateKeepsToTheSizeLimits) {
  ProgramState state;
  Root root(80, 25);
  auto* w = new Window({0, 0, 30, 10}, "", 0);
  root.insert(w);
  w->locate({5, 5, 8, 7});  // smaller than 16x6
  EXPECT_EQ(w->getBounds(), Rect(5, 5, 21, 11));
  w->locate({0, 0, 200, 100});  // larger than the owner
  EXPECT_EQ(w->getBounds(), Rect(0, 0, 80, 25));
}

TEST(ViewGeometry, CentringOptionsPlaceTheViewOnInsert) {
  ProgramState state;
  struct Case {
    std::uint16_t options;
    Point origin;  // of a 10x4 view first placed at (1, 1) in a 41x21 group
  };
  for (const Case& c : {Case{0, {1, 1}}, Case{OptionCenterX, {15, 1}}, Case{OptionCenterY, {1, 8}},
                        Case{OptionCentered, {15, 8}}}) {
    Group g({0, 0, 41, 21});
    auto* v = new View({1, 1, 11, 5});
    v->options = c.options;
    g.insert(v);
    EXPECT_EQ(v->origin, c.origin) << c.options;
    EXPECT_EQ(v->size, (Point{10, 4}));
  }
}

// A view holds its drawing back until it is told that it is on screen, as an editor holds its
// redraw lock, and notes each change of its exposed state.
class WaitsForTheScreen : public Filler {
 public:
  WaitsForTheScreen(const Rect& r, std::vector<std::string>* log) : Filler(r, 'w'), log_(log) {}
  void setState(std::uint16_t bits, bool enable) override {
    Filler::setState(bits, enable);
    if (bits != StateExposed) return;
    log_->push_back(enable ? "shown" : "gone");
    if (enable) {
      waiting = false;
      drawView();
    }
  }
  void draw() override {
    if (!waiting) Filler::draw();
  }
  bool waiting = true;

 private:
  std::vector<std::string>* log_;
};

TEST(ViewExposure, AViewIsToldThroughSetStateWhenItComesOnScreenAndLeaves) {
  ProgramState state;
  Root root(20, 4);
  std::vector<std::string> log;
  auto* g = new Group({0, 0, 20, 4});
  g->hide();
  root.insert(g);
  auto* v = new WaitsForTheScreen({1, 1, 4, 2}, &log);
  g->insert(v);  // inside a hidden group: not on screen yet
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(v->exposed());
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> told;
  };
  const Step steps[] = {
      {"its owner is shown", [&] { g->show(); }, {"shown"}},
      {"its owner is hidden", [&] { g->hide(); }, {"gone"}},
      {"shown again", [&] { g->show(); }, {"shown"}},
      {"hidden itself", [&] { v->hide(); }, {"gone"}},
      {"shown itself", [&] { v->show(); }, {"shown"}},
      {"taken out", [&] { g->remove(v); }, {"gone"}},
      {"put back", [&] { g->insert(v); }, {"shown"}},
  };
  for (const Step& step : steps) {
    log.clear();
    root.screen.fill(Cell{});
    step.act();
    EXPECT_EQ(log, step.told) << step.name;
    const bool shown = step.told.back() == "shown";
    EXPECT_EQ(v->exposed(), shown) << step.name;
    // Told at once, the view that held its drawing back is drawn.
    if (shown) {
      EXPECT_EQ(root.screen.at(1, 1).ch, 'w') << step.name;
    }
  }
}

TEST(GroupFocus, CurrentViewFocusChainAndTabOrder) {
  ProgramState state;
  Root root(40, 10);
  auto* g = new Group({0, 0, 40, 10});
  root.insert(g);
  std::vector<View*> views;
  for (int i = 0; i < 3; ++i) {
    auto* v = new Filler({i * 5, 0, i * 5 + 4, 1}, 'a');
    v->options |= OptionSelectable;
    g->insert(v);
    views.push_back(v);
  }
  // The first inserted became current; the focus runs down from the root to it.
  EXPECT_EQ(g->current, views[0]);
  EXPECT_TRUE(views[0]->getState(StateSelected | StateFocused));
  EXPECT_FALSE(views[1]->getState(StateSelected));
  // Forwards goes in insertion order and wraps; backwards goes the other way.
  g->selectNext(true);
  EXPECT_EQ(g->current, views[1]);
  EXPECT_FALSE(views[0]->getState(StateFocused));
  g->selectNext(true);
  g->selectNext(true);
  EXPECT_EQ(g->current, views[0]);
  g->selectNext(false);
  EXPECT_EQ(g->current, views[2]);
  // Hidden and disabled views are stepped over; hiding the current one moves the focus.
  views[0]->state |= StateDisabled;
  views[1]->hide();
  EXPECT_EQ(g->current, views[2]);
  g->selectNext(true);
  EXPECT_EQ(g->current, views[2]);
  views[2]->hide();
  EXPECT_EQ(g->current, nullptr);
}

TEST(GroupEvents, FocusedEventsPassPreProcessFocusedPostProcess) {
  ProgramState state;
  Root root(40, 10);
  std::vector<std::string> log;
  auto* post = new Filler({0, 0, 5, 1}, 'a', &log, "post");
  post->options |= OptionPostProcess;
  auto* focus = new Filler({5, 0, 10, 1}, 'b', &log, "focus");
  focus->options |= OptionSelectable;
  auto* pre = new Filler({10, 0, 15, 1}, 'c', &log, "pre");
  pre->options |= OptionPreProcess;
  auto* other = new Filler({15, 0, 20, 1}, 'd', &log, "other");
  root.insert(post);
  root.insert(focus);
  root.insert(pre);
  root.insert(other);
  Event key = Event::key('x');
  root.handleEvent(key);
  EXPECT_EQ(log, (std::vector<std::string>{"pre", "focus", "post"}));

  // A view that takes the key stops it there.
  log.clear();
  pre->consumeKeys = true;
  key = Event::key('y');
  root.handleEvent(key);
  EXPECT_EQ(log, (std::vector<std::string>{"pre"}));
  EXPECT_EQ(key.what, EvNothing);

  // A broadcast reaches every view that takes broadcasts.
  log.clear();
  for (View* v : root.subviews()) v->eventMask |= EvBroadcast;
  Event b = Event::broadcast(CmdCommandSetChanged);
  root.handleEvent(b);
  EXPECT_EQ(log.size(), 4u);

  // A press goes to the front-most view under it; a disabled view takes no keys or mouse.
  log.clear();
  auto* cover = new Filler({0, 0, 3, 1}, 'e', &log, "cover");
  root.insert(cover);
  Event press;
  press.what = EvMouseDown;
  press.mouse.where = {1, 0};
  root.handleEvent(press);
  EXPECT_EQ(log, (std::vector<std::string>{"cover"}));
  log.clear();
  focus->state |= StateDisabled;
  pre->consumeKeys = false;
  key = Event::key('z');
  root.handleEvent(key);
  EXPECT_EQ(log, (std::vector<std::string>{"pre", "post"}));
}

TEST(GroupEvents, MessageReturnsTheResponder) {
  ProgramState state;
  struct Responder : View {
    using View::View;
    void handleEvent(Event& e) override {
      if (e.what == EvBroadcast && e.message.command == CmdSelectWindowNum) {
        e.clear();
        e.message.info = this;
      }
    }
  };
  Root root(10, 2);
  auto* r = new Responder({0, 0, 1, 1});
  r->eventMask |= EvBroadcast;
  root.insert(r);
  EXPECT_EQ(message(&root, EvBroadcast, CmdSelectWindowNum, nullptr), r);
  EXPECT_EQ(message(&root, EvBroadcast, CmdReleasedFocus, nullptr), nullptr);
  EXPECT_EQ(message(nullptr, EvBroadcast, CmdSelectWindowNum, nullptr), nullptr);
}

}  // namespace
}  // namespace quorlane::testing
