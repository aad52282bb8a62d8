// The status line on the headless terminal: items drawn with their keys highlighted, hidden
// items whose keys work, dimmed items that do not react, clicks, and help-context definitions.
#include "framework/menus/status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/menus/menu_bar.h"
#include "framework/windows/desktop.h"
#include "system/cp866.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/menu_test_views.h"
#include "tests/framework/sample_commands.h"

namespace quorlane::testing {
namespace {

// Drives a status line on an 80x25 headless terminal and checks both the cells it paints and the
// events it lets through. Each test queues keys or mouse reports, lets the harness dispatch them,
// then compares the bottom row and what a focused recorder on the desktop received. The recorder
// keeps commands and keys apart, which shows whether a key was translated or passed on. The last
// test builds its own harness, since it needs two definitions with overlapping help-context
// ranges.
class StatusLineTest : public ::testing::Test, public FreshCommands, public FrameworkHarness {
 protected:
  // builders() runs while the harness base is being constructed, before recorder and shots are
  // initialised. It may capture this, but must not touch those members itself.
  StatusLineTest() : FrameworkHarness(80, 25, builders()) {
    recorder = new FocusedRecorder({60, 10, 70, 12});
    app.desktop->insert(recorder);
    app.redraw();
    app.flushScreen();
  }

  // Shown: "~AltX~ Выход", "~F3~ Откpыть", "~F8~ Замена"; hidden: F1 and Alt+F1. A menu bar
  // whose item also has F3.
  AppBuilders builders() {
    return {
        [this](const Rect& r) -> View* {
          return new ProbeStatusLine(
              r,
              {new StatusDef(0, 0xFFFF,
                             {
                                 new StatusItem("~AltX~ Выход"_cp866, keyAlt('x'), CmdExit),
                                 new StatusItem("", keyF(1), CmdQuickHelp),
                                 new StatusItem("~F3~ Откpыть"_cp866, keyF(3), CmdOpen),
                                 new StatusItem("~F8~ Замена"_cp866, keyF(8), CmdReplace),
                                 new StatusItem("", keyAltF(1), CmdConvertFromWin),
                             })},
              [this] {
                // Flushes first so that the copy holds what the status line has drawn up to this
                // moment, in the middle of a held press.
                app.flushScreen();
                shots.push_back(terminal.shown());
              });
        },
        [](const Rect& r) -> View* {
          return new MenuBar(
              r, new Menu({new MenuItem("~F~ile", new Menu({
                                                      new MenuItem("~N~ew", CmdNew, keyF(3), "F3"),
                                                  }))}));
        },
    };
  }

  // Starts a case of a table: Replace disabled or enabled, and nothing recorded yet.
  void startCase(bool replaceDisabled) {
    // Sets the state both ways, so a case that disabled Replace cannot affect the one after it.
    if (replaceDisabled)
      View::disableCommand(CmdReplace);
    else
      View::enableCommand(CmdReplace);
    recorder->commands.clear();
    recorder->keys.clear();
  }

  static constexpr int kRow = 24;
  FocusedRecorder* recorder = nullptr;
  std::vector<ScreenBuffer> shots;  // the screen at each probe
};

TEST_F(StatusLineTest, ShowsItemsWithHighlightedKeysAndSkipsHidden) {
  // Each item takes its text plus a blank on either side: "F3 Откpыть" is 10 characters and fills
  // 12 columns. The three items fill 12 + 12 + 11 = 35 columns, and the hidden ones take none. The
  // second string gives one colour letter per cell.
  EXPECT_TRUE(screenShows(
      terminal.shown(), 0, kRow,
      {{" AltX Выход  F3 Откpыть  F8 Замена  ", "NKKKKNNNNNNNNKKNNNNNNNNNNKKNNNNNNNNN"}},
      kMenuColours));
  // The rest of the line is empty, in the normal colour.
  EXPECT_TRUE(screenShows(terminal.shown(), 36, kRow,
                          {{std::string(44, ' '), std::string(44, 'N')}}, kMenuColours));
}

TEST_F(StatusLineTest, DisabledItemIsDimmedWholeAfterTheCommandSetChanges) {
  View::disableCommand(CmdReplace);
  app.onIdle();  // announces the changed set
  app.flushScreen();
  EXPECT_TRUE(
      screenShows(terminal.shown(), 24, kRow, {{" F8 Замена ", "DDDDDDDDDDD"}}, kMenuColours));
  // Column 13 is the F of F3: the neighbouring item keeps its key colour.
  EXPECT_TRUE(screenShows(terminal.shown(), 13, kRow, {{"F", "K"}}, kMenuColours));
}

TEST_F(StatusLineTest, KeysBecomeCommandsBeforeAnyViewSeesThem) {
  struct Case {
    const char* name;
    std::uint16_t key;
    bool replaceDisabled;
    std::vector<std::uint16_t> commands;
    std::vector<std::uint16_t> keysToView;
  };
  // F3 also belongs to the menu's New item, so getting CmdOpen and not CmdNew proves that the
  // status line is offered the key first.
  const Case cases[] = {
      {"a shown item's key, also a menu item's", keyF(3), false, {CmdOpen}, {}},
      {"a hidden item's key", keyF(1), false, {CmdQuickHelp}, {}},
      {"another hidden item's key", keyAltF(1), false, {CmdConvertFromWin}, {}},
      {"a disabled item's key goes on", keyF(8), true, {}, {keyF(8)}},
      {"an enabled item's key", keyF(8), false, {CmdReplace}, {}},
      {"a key no item has goes on", keyF(5), false, {}, {keyF(5)}},
  };
  for (const Case& c : cases) {
    startCase(c.replaceDisabled);
    key(c.key);
    // Both lists are compared, so a key that arrived as a command and also as a key would fail.
    EXPECT_EQ(recorder->commands, c.commands) << c.name;
    EXPECT_EQ(recorder->keys, c.keysToView) << c.name;
  }
}

TEST_F(StatusLineTest, ClicksOnItems) {
  struct Step {
    InputKind kind;
    int x;
  };
  constexpr InputKind Press = InputKind::MousePress;
  constexpr InputKind Move = InputKind::MouseMove;
  constexpr InputKind Release = InputKind::MouseRelease;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // The buttons held during the press and the moves; a release is sent with 0.
    std::uint8_t buttons;
    bool replaceDisabled;
    std::vector<std::uint16_t> commands;
  };
  // Items at columns 0-11 (Alt+X), 12-23 (F3) and 24-34 (F8).
  const Case cases[] = {
      {"a click on an item", {{Press, 15}, {Release, 15}}, kButtonLeft, false, {CmdOpen}},
      {"a right-button click works too",
       {{Press, 15}, {Release, 15}},
       kButtonRight,
       false,
       {CmdOpen}},
      {"released on another item",
       {{Press, 15}, {Move, 20}, {Move, 27}, {Release, 27}},
       kButtonLeft,
       false,
       {CmdReplace}},
      {"released off the items", {{Press, 15}, {Move, 50}, {Release, 50}}, kButtonLeft, false, {}},
      {"a click on a disabled item", {{Press, 27}, {Release, 27}}, kButtonLeft, true, {}},
      {"a click past the items", {{Press, 60}, {Release, 60}}, kButtonLeft, false, {}},
  };
  for (const Case& c : cases) {
    startCase(c.replaceDisabled);
    // The whole gesture is queued before anything is dispatched, so the moves and the release are
    // already waiting when the press is handled.
    for (const Step& s : c.steps)
      terminal.pushMouse(s.kind, s.x, kRow, s.kind == Release ? 0 : c.buttons);
    drain();
    EXPECT_EQ(recorder->commands, c.commands) << c.name;
    // Whatever the outcome, F3 must be back in its normal colours, with no highlight left behind.
    EXPECT_TRUE(screenShows(terminal.shown(), 12, kRow, {{" F3", "NKK"}}, kMenuColours)) << c.name;
  }
}

TEST_F(StatusLineTest, HeldItemIsHighlighted) {
  terminal.pushMouse(InputKind::MousePress, 15, kRow, kButtonLeft);
  // The probe key sits between mouse reports, so each picture is taken while the button is still
  // down: first over F3, then at column 50, beyond the last item's column 34.
  terminal.pushKey(ProbeStatusLine::kProbeKey);
  terminal.pushMouse(InputKind::MouseMove, 50, kRow, kButtonLeft);
  terminal.pushKey(ProbeStatusLine::kProbeKey);
  terminal.pushMouse(InputKind::MouseRelease, 50, kRow, 0);
  drain();
  // An assertion that stops the test, because the lines below index both pictures.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(screenShows(shots[0], 12, kRow, {{" F3 Откpыть ", "SHHSSSSSSSSS"}}, kMenuColours));
  EXPECT_TRUE(screenShows(shots[0], 0, kRow, {{" A", "NK"}}, kMenuColours));
  // The highlight goes as soon as the mouse leaves the item, before the release.
  EXPECT_TRUE(screenShows(shots[1], 12, kRow, {{" F3", "NKK"}}, kMenuColours));
  EXPECT_TRUE(recorder->commands.empty());
}

// --- Definitions for ranges of help contexts ---

TEST(StatusLineDefinitions, ShowsTheFirstDefinitionHoldingTheFocusedContext) {
  // Declared before the harness, so it is constructed first and destroyed last.
  FreshCommands fresh;
  FrameworkHarness h(
      80, 25,
      {[](const Rect& r) -> View* {
         return new StatusLine(
             r, {new StatusDef(0, 9, {new StatusItem("~F2~ Low", keyF(2), CmdSave)}),
                 new StatusDef(5, 0xFFFF, {new StatusItem("~F2~ High", keyF(2), CmdSaveAs)})});
       },
       nullptr});
  // The cast is unchecked and relies on the builder above returning a StatusLine.
  auto* line = static_cast<StatusLine*>(h.app.statusLine);
  auto* recorder = new FocusedRecorder({60, 10, 70, 12});
  h.app.desktop->insert(recorder);
  struct Case {
    const char* name;
    std::uint16_t desktopContext;
    std::uint16_t viewContext;
    const char* shown;
    std::uint16_t command;
  };
  // The ranges 0-9 and 5-0xFFFF overlap at 5-9, so 7 tests the order of definitions and 12 fits
  // just the second. In the last case the view's 3 overrides the desktop's 12 and selects the
  // first; a view context of 0 leaves the desktop's in force.
  const Case cases[] = {
      {"no context is 0", 0, 0, " F2 Low ", CmdSave},
      {"the first definition wins where both hold", 7, 0, " F2 Low ", CmdSave},
      {"past the first range", 12, 0, " F2 High ", CmdSaveAs},
      {"the focused view's own context wins", 12, 3, " F2 Low ", CmdSave},
  };
  for (const Case& c : cases) {
    h.app.desktop->helpCtx = c.desktopContext;
    recorder->helpCtx = c.viewContext;
    // The contexts are plain fields, so the line is told to look at them again before the screen
    // and the key are checked.
    line->update();
    h.app.flushScreen();
    EXPECT_EQ(h.row(24).substr(0, std::string(c.shown).size()), c.shown) << c.name;
    recorder->commands.clear();
    // Both definitions bind F2, so the command received tells whether the keys changed along with
    // the text.
    h.key(keyF(2));
    EXPECT_EQ(recorder->commands, std::vector<std::uint16_t>{c.command}) << c.name;
  }
}

}  // namespace
}  // namespace quorlane::testing
