// The menu data, and the menu bar with its boxes on the headless terminal: drawing (cells and
// attributes), keyboard and mouse navigation, hot keys, and dimmed items.
#include "framework/menus/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/menus/menu_bar.h"
#include "framework/menus/menu_box.h"
#include "framework/menus/status_line.h"
#include "framework/windows/desktop.h"
#include "system/cp866.h"
#include "system/object_heap.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/menu_test_views.h"
#include "tests/framework/sample_commands.h"

namespace quorlane::testing {
namespace {

// Three menus: File with a separator and key labels, Edit with a hot key but no label, and
// Windows with a submenu.
Menu* sampleMenu() {
  return new Menu({
      new MenuItem("~F~ile", new Menu({
                                 new MenuItem("~N~ew", CmdNew, 0),
                                 new MenuItem("~O~pen...", CmdOpen, keyF(3), "F3"),
                                 new MenuItem(),
                                 new MenuItem("~S~ave", CmdSave, keyF(2), "F2"),
                                 new MenuItem("S~a~ve as...", CmdSaveAs, 0),
                                 new MenuItem("~C~hange dir...", CmdChangeDir, 0),
                             })),
      new MenuItem("~E~dit", new Menu({
                                 new MenuItem("~U~ndo", CmdUndo, kKeyAltBackspace),
                                 new MenuItem("~C~opy", CmdCopy, kKeyCtrlIns, "Ctrl+Ins"),
                             })),
      new MenuItem("~W~indows",
                   new Menu({
                       new MenuItem("~F~ind", CmdFind, 0),
                       new MenuItem("~M~ore", new Menu({
                                                  new MenuItem("~R~eplace", CmdReplace, 0),
                                              })),
                   })),
  });
}

// --- The menu data ---

TEST(MenuData, FindHotKeySearchesSubmenusAndIgnoresNone) {
  FreshCommands fresh;
  Menu* menu = sampleMenu();
  struct Case {
    std::uint16_t key;
    std::uint16_t command;  // of the item found; 0: none found
  };
  for (const Case& c : {Case{keyF(3), CmdOpen}, Case{kKeyCtrlIns, CmdCopy},
                        Case{kKeyAltBackspace, CmdUndo}, Case{keyF(4), 0}, Case{0, 0}}) {
    const MenuItem* item = menu->findHotKey(c.key);
    EXPECT_EQ(item == nullptr ? 0 : item->command, c.command) << "key " << c.key;
  }
  delete menu;
}

TEST(MenuData, LinksGivenItemsAndDefaultsToTheFirstSelectable) {
  FreshCommands fresh;
  auto* separator = new MenuItem();
  auto* item = new MenuItem("~N~ew", CmdNew, 0);
  Menu menu({nullptr, separator, nullptr, item});
  EXPECT_EQ(menu.items, separator);
  EXPECT_EQ(separator->next, item);
  EXPECT_EQ(item->next, nullptr);
  EXPECT_EQ(menu.defaultItem, item);
}

TEST(MenuData, UpdateCommandsFollowsTheCommandSetIntoSubmenus) {
  FreshCommands fresh;
  Menu* menu = sampleMenu();
  const MenuItem* replace = menu->items->next->next->subMenu->items->next->subMenu->items;
  ASSERT_EQ(replace->command, CmdReplace);
  EXPECT_FALSE(menu->updateCommands());
  View::disableCommand(CmdReplace);
  EXPECT_TRUE(menu->updateCommands());
  EXPECT_TRUE(replace->disabled);
  EXPECT_FALSE(replace->enabled());
  EXPECT_FALSE(menu->updateCommands());
  View::enableCommand(CmdReplace);
  EXPECT_TRUE(menu->updateCommands());
  EXPECT_FALSE(replace->disabled);
  delete menu;
}

TEST(MenuData, TextsLiveInTheObjectHeap) {
  FreshCommands fresh;
  const std::size_t before = objectHeap().freeBytes();
  {
    const std::unique_ptr<MenuItem> item(
        new MenuItem("~S~how clipboard and more", CmdCopy, 0, "Shift-Ctrl-Ins or so"));
    const std::unique_ptr<StatusItem> status(
        new StatusItem("~Alt-X~ Exit the program", keyAlt('x'), CmdCopy));
    EXPECT_EQ(item->title, "~S~how clipboard and more");
    EXPECT_TRUE(objectHeap().owns(item->title.data()));
    EXPECT_TRUE(objectHeap().owns(item->keyLabel.data()));
    EXPECT_TRUE(objectHeap().owns(status->text.data()));
  }
  EXPECT_EQ(objectHeap().freeBytes(), before);
}

TEST(MenuData, BoxPlacementStaysWithinTheLimits) {
  FreshCommands fresh;
  Menu menu({new MenuItem("~O~pen...", CmdOpen, keyF(3), "F3"), new MenuItem()});
  // "Open..." and "F3" with a gap of two: 11 cells, plus frame and spaces: 15 by 4.
  struct Case {
    const char* name;
    Point where;
    Rect expected;
  };
  const Case cases[] = {
      {"fits", {5, 1}, {5, 1, 20, 5}},
      {"past the right edge", {70, 1}, {65, 1, 80, 5}},
      {"past the bottom", {5, 23}, {5, 21, 20, 25}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MenuBox::placement(menu, c.where, {0, 0, 80, 25}), c.expected) << c.name;
}

// --- The menu bar on the screen ---

class MenuBarTest : public ::testing::Test, public FreshCommands, public FrameworkHarness {
 protected:
  MenuBarTest() : FrameworkHarness(80, 25, builders()) {
    recorder = new FocusedRecorder({60, 10, 70, 12});
    app.desktop->insert(recorder);
    app.redraw();
    app.flushScreen();
    for (int y = 0; y < 12; ++y) rest.push_back(row(y));
  }

  // A status line with F9 (hidden) and F7, which answers the probe key with a snapshot.
  AppBuilders builders() {
    return {
        [this](const Rect& r) -> View* {
          return new ProbeStatusLine(
              r,
              {new StatusDef(0, 0xFFFF,
                             {
                                 new StatusItem("", keyF(9), CmdOpenMenu),
                                 new StatusItem("~F7~ Find", keyF(7), CmdFind),
                             })},
              [this] {
                app.flushScreen();
                shots.push_back(terminal.shown());
              });
        },
        [](const Rect& r) -> View* { return new MenuBar(r, sampleMenu()); },
    };
  }

  void keys(const std::vector<std::uint16_t>& codes) {
    for (std::uint16_t code : codes) terminal.pushKey(code);
    drain();
  }
  // The menus are closed: no title highlighted, the rows below the bar as they were.
  void expectClosed(const std::string& context) {
    for (int x = 0; x < 80; ++x)
      ASSERT_NE(cell(x, 0).attr, 0x20) << context << ": title still highlighted at " << x;
    for (int y = 1; y < 12; ++y)
      EXPECT_EQ(row(y), rest[static_cast<std::size_t>(y)]) << context << " row " << y;
  }

  static constexpr std::uint16_t kProbe = ProbeStatusLine::kProbeKey;
  FocusedRecorder* recorder = nullptr;
  std::vector<std::string> rest;    // rows 0 to 11 with every menu closed
  std::vector<ScreenBuffer> shots;  // the screen at each probe
};

TEST_F(MenuBarTest, BarShowsTitlesWithHotLetters) {
  EXPECT_TRUE(screenShows(terminal.shown(), 0, 0, {{"  File  Edit  Windows  ", "NNKNNNNNKNNNN"}},
                          kMenuColours));
  EXPECT_TRUE(screenShows(terminal.shown(), 79, 0, {{" ", "N"}}, kMenuColours));
}

TEST_F(MenuBarTest, DroppedBoxWithDimmedItemAndShadow) {
  View::disableCommand(CmdSave);
  // Open, look; highlight the dimmed item, look; try to choose it three ways, look; leave.
  keys({keyAlt('f'), kProbe, kKeyDown, kKeyDown, kProbe, kKeyEnter, typed('s'), keyF(2), kProbe,
        kKeyEsc, kKeyEsc});
  ASSERT_EQ(shots.size(), 3u);
  const ScreenBuffer& open = shots[0];
  // The File title is selected, space included; the hot letter in the selected hot colour.
  EXPECT_TRUE(screenShows(open, 1, 0, {{" File  E", "SHSSSS K"}}, kMenuColours));
  // The box: frame, items, key labels right-aligned one space from the frame, separator. The
  // first item is highlighted, the frame in the normal colour; Open... in the normal colours
  // with its hot letter; Save dimmed, its hot letter too.
  const std::vector<GoldenRow> box = {
      {"┌───────────────┐"},
      {"│ New           │", "NSHSSSSSSSSSSSSSN"},
      {"│ Open...    F3 │", "NNKNNNNNNNNNNNNNN"},
      {"├───────────────┤"},
      {"│ Save       F2 │", "NDDDDDDDDDDDDDDDN"},
      {"│ Save as...    │"},
      {"│ Change dir... │"},
      {"└───────────────┘"},
  };
  EXPECT_TRUE(screenShows(open, 1, 1, box, kMenuColours));
  // Shadow: two columns at the right from the second row, one row below from the third column;
  // the characters under it stay.
  for (int y = 2; y <= 8; ++y) {
    EXPECT_EQ(open.at(18, y).attr, 0x08) << y;
    EXPECT_EQ(open.at(19, y).attr, 0x08) << y;
  }
  EXPECT_NE(open.at(18, 1).attr, 0x08);
  EXPECT_TRUE(screenShows(open, 3, 9, {{cp866ToUtf8(rest[9].substr(3, 17)), std::string(17, 's')}},
                          {{'s', 0x08}}));
  EXPECT_NE(open.at(2, 9).attr, 0x08);

  // Highlighted while dimmed: the selected-disabled colour.
  const GoldenRow saveSelected = {"│ Save       F2 │", "NXXXXXXXXXXXXXXXN"};
  EXPECT_TRUE(screenShows(shots[1], 1, 5, {saveSelected}, kMenuColours));
  // Inert: neither Enter, nor its letter, nor its hot key chose it; the box is still open.
  EXPECT_TRUE(screenShows(shots[2], 1, 5, {saveSelected}, kMenuColours));
  EXPECT_TRUE(screenShows(shots[2], 1, 1, {box.front()}, kMenuColours));
  expectClosed("after Esc Esc");
  EXPECT_TRUE(recorder->commands.empty());
}

TEST_F(MenuBarTest, KeyboardNavigation) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::vector<std::uint16_t> commands;
  };
  const Case cases[] = {
      {"Alt+title letter drops the box, Enter takes the first item",
       {keyAlt('f'), kKeyEnter},
       {CmdNew}},
      {"Down steps over the separator", {keyAlt('f'), kKeyDown, kKeyDown, kKeyEnter}, {CmdSave}},
      {"Up from the first item wraps to the last",
       {keyAlt('f'), kKeyUp, kKeyEnter},
       {CmdChangeDir}},
      {"End and Home", {keyAlt('f'), kKeyEnd, kKeyHome, kKeyDown, kKeyEnter}, {CmdOpen}},
      {"Right drops the next menu", {keyAlt('f'), kKeyRight, kKeyEnter}, {CmdUndo}},
      {"Left from the first title wraps to the last",
       {keyAlt('f'), kKeyLeft, kKeyEnter},
       {CmdFind}},
      {"a hot letter in the box chooses", {keyAlt('f'), typed('a')}, {CmdSaveAs}},
      {"a Cyrillic letter on the hot letter's key is no hot letter",
       {keyAlt('f'), 0x18E9, kKeyEsc, kKeyEsc},
       {}},
      {"Alt with another title's letter changes boxes",
       {keyAlt('f'), keyAlt('e'), typed('c')},
       {CmdCopy}},
      // Windows holds "Find": Alt-F still opens File, and only the bare letter chooses.
      {"Alt with a title's letter opens it though the box has an item of that letter",
       {keyAlt('w'), keyAlt('f'), kKeyEnter},
       {CmdNew}},
      {"the same from a submenu", {keyAlt('w'), typed('m'), keyAlt('f'), kKeyEnter}, {CmdNew}},
      {"the bare letter chooses that item", {keyAlt('w'), typed('f')}, {CmdFind}},
      {"Alt with an item's letter chooses nothing in the box",
       {keyAlt('f'), keyAlt('s'), keyAlt('a'), kKeyEsc, kKeyEsc},
       {}},
      {"F9 highlights the first title, Enter drops it", {keyF(9), kKeyEnter, kKeyEnter}, {CmdNew}},
      {"F9, Right moves along the bar, Down drops",
       {keyF(9), kKeyRight, kKeyDown, kKeyDown, kKeyEnter},
       {CmdCopy}},
      {"Esc closes only the box",
       {keyAlt('f'), kKeyEsc, kKeyRight, kKeyEnter, kKeyEnter},
       {CmdUndo}},
      {"Esc twice leaves the bar", {keyAlt('f'), kKeyEsc, kKeyEsc}, {}},
      {"a submenu opens with Enter", {keyAlt('w'), kKeyDown, kKeyEnter, kKeyEnter}, {CmdReplace}},
      {"Esc in a submenu goes back to its box",
       {keyAlt('w'), typed('m'), kKeyEsc, kKeyUp, kKeyEnter},
       {CmdFind}},
      {"Left in a submenu goes back to its box",
       {keyAlt('w'), typed('m'), kKeyLeft, kKeyUp, kKeyEnter},
       {CmdFind}},
      {"Right in a box with a submenu item highlighted opens it",
       {keyAlt('w'), kKeyDown, kKeyRight, kKeyEnter},
       {CmdReplace}},
      {"an item's hot key works while a menu is open", {keyAlt('e'), keyF(2)}, {CmdSave}},
      {"a status-line key closes the menus and then acts", {keyAlt('f'), keyF(7)}, {CmdFind}},
  };
  for (const Case& c : cases) {
    recorder->commands.clear();
    keys(c.keys);
    EXPECT_EQ(recorder->commands, c.commands) << c.name;
    expectClosed(c.name);
    EXPECT_TRUE(recorder->keys.empty()) << c.name;
    recorder->keys.clear();
  }
}

TEST_F(MenuBarTest, HotKeysWorkFromAnywhereBeforeTheFocusedView) {
  struct Case {
    const char* name;
    std::uint16_t key;
    std::vector<std::uint16_t> commands;
    std::vector<std::uint16_t> keysToView;  // what reaches the focused view
  };
  const Case cases[] = {
      {"F3 of an item with a label", keyF(3), {CmdOpen}, {}},
      {"Alt+Backspace of an item without a label", kKeyAltBackspace, {CmdUndo}, {}},
      {"a key of an item in a submenu's box", kKeyCtrlIns, {CmdCopy}, {}},
      {"a key no item has goes on", keyF(4), {}, {keyF(4)}},
      {"Alt with a letter no title has goes on", keyAlt('z'), {}, {keyAlt('z')}},
  };
  for (const Case& c : cases) {
    recorder->commands.clear();
    recorder->keys.clear();
    keys({c.key});
    EXPECT_EQ(recorder->commands, c.commands) << c.name;
    EXPECT_EQ(recorder->keys, c.keysToView) << c.name;
    expectClosed(c.name);
  }
}

TEST_F(MenuBarTest, DisabledItemsDoNotReactToTheirHotKeys) {
  View::disableCommand(CmdSave);
  keys({keyF(2)});
  EXPECT_TRUE(recorder->commands.empty());
  View::enableCommand(CmdSave);
  keys({keyF(2)});
  EXPECT_EQ(recorder->commands, std::vector<std::uint16_t>{CmdSave});
}

TEST_F(MenuBarTest, MenusCloseWhenTheTerminalGoesAway) {
  app.setState(StateModal, true);  // as while the main loop runs
  InputEvent gone;
  gone.kind = InputKind::HangUp;
  terminal.pushKey(keyAlt('w'));
  terminal.pushKey(typed('m'));  // a submenu open in its box
  terminal.pushEvent(gone);
  drain();
  expectClosed("after the hang-up");
  EXPECT_TRUE(recorder->commands.empty());
}

TEST_F(MenuBarTest, MouseNavigation) {
  struct Step {
    InputKind kind;
    int x;
    int y;
  };
  constexpr InputKind Press = InputKind::MousePress;
  constexpr InputKind Move = InputKind::MouseMove;
  constexpr InputKind Release = InputKind::MouseRelease;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::uint16_t> keysAfter;  // keys after the mouse, to close what it left open
    std::vector<std::uint16_t> commands;
  };
  // Titles: File at columns 1-6, Edit 7-12, Windows 13-21. The File box spans columns 1-17
  // (items from row 2, separator on row 4); the Edit box starts at column 7.
  const Case cases[] = {
      {"a click on a title keeps its box open; a click on an item chooses it",
       {{Press, 8, 0}, {Release, 8, 0}, {Press, 10, 3}, {Release, 10, 3}},
       {},
       {CmdCopy}},
      {"dragging down from a title and releasing on an item",
       {{Press, 3, 0}, {Move, 3, 2}, {Move, 4, 3}, {Release, 4, 3}},
       {},
       {CmdOpen}},
      {"dragging along the bar drops the other box",
       {{Press, 3, 0}, {Move, 9, 0}, {Move, 9, 3}, {Release, 9, 3}},
       {},
       {CmdCopy}},
      {"a click outside the menus closes them",
       {{Press, 3, 0}, {Release, 3, 0}, {Press, 50, 15}, {Release, 50, 15}},
       {},
       {}},
      {"a release on the separator leaves the box open",
       {{Press, 3, 0}, {Move, 5, 4}, {Release, 5, 4}},
       {kKeyEsc, kKeyEsc},
       {}},
      {"a click on the blank bar opens nothing", {{Press, 40, 0}, {Release, 40, 0}}, {}, {}},
      {"a click on a submenu item opens it",
       {{Press, 16, 0},
        {Release, 16, 0},
        {Press, 16, 3},
        {Release, 16, 3},
        {Press, 18, 5},
        {Release, 18, 5}},
       {},
       {CmdReplace}},
  };
  for (const Case& c : cases) {
    recorder->commands.clear();
    SCOPED_TRACE(c.name);
    for (const Step& s : c.steps)
      terminal.pushMouse(s.kind, s.x, s.y, s.kind == Release ? 0 : kButtonLeft);
    keys(c.keysAfter);
    EXPECT_EQ(recorder->commands, c.commands) << c.name;
    expectClosed(c.name);
  }
}

}  // namespace
}  // namespace quorlane::testing
