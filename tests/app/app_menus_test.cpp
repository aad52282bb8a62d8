// The menu bar and the status line as the user meets them: what they show, which keys reach
// which commands, and the items dimmed while their commands are disabled.
#include "app/app_menus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "app/app_commands.h"
#include "editor/editor_commands.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/menu_test_views.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {
namespace {

// Colours of the menus on the colour display: normal, hot letter, selected, dimmed.
const ColourKey kMenuColours{{'n', 0x70}, {'h', 0x74}, {'s', 0x20}, {'d', 0x78}, {'H', 0x24}};

class AppMenusTest : public ::testing::Test {
 protected:
  AppMenusTest() {
    // A window whose focused view takes every command that gets through to it.
    auto* window = new Window({0, 0, 40, 10}, "", 0);
    recorder = new FocusedRecorder({1, 1, 39, 9});
    window->insert(recorder);
    harness.app.desktop->insert(window);
    harness.drain();
  }

  // The screen once `keys` are handled and the program has waited twice (the first idle turn
  // announces changed commands, the second shows them); Esc twice then ends any menu.
  ScreenBuffer shownAfter(std::initializer_list<std::uint16_t> keys) {
    std::optional<ScreenBuffer> shot;
    int quiet = 0;
    harness.app.idleHook = [&] {
      if (shot || harness.terminal.inputPending() || ++quiet < 2) return;
      shot = harness.terminal.shown();
      harness.terminal.pushKey(kKeyEsc);
      harness.terminal.pushKey(kKeyEsc);
    };
    for (std::uint16_t key : keys) harness.terminal.pushKey(key);
    for (int turn = 0; !shot && turn < 1000; ++turn) harness.app.step();
    harness.drain();
    harness.app.idleHook = nullptr;
    EXPECT_TRUE(shot.has_value());
    return shot.value_or(harness.terminal.shown());
  }
  // The commands that reach the focused view after `keys`.
  std::vector<std::uint16_t> commandsAfter(std::initializer_list<std::uint16_t> keys) {
    recorder->commands.clear();
    for (std::uint16_t key : keys) harness.terminal.pushKey(key);
    harness.drain();
    return recorder->commands;
  }

  FrameworkHarness harness{80, 25,
                           AppBuilders{[](const Rect& r) { return buildAppStatusLine(r); },
                                       [](const Rect& r) { return buildAppMenuBar(r); }}};
  FocusedRecorder* recorder = nullptr;
};

TEST_F(AppMenusTest, TheBarAndTheStatusLineShowTheirTitlesAndKeys) {
  const ScreenBuffer shown = shownAfter({});
  EXPECT_TRUE(screenShows(
      shown, 1, 0, {{" Tuv  File  Edit  Search  Windows ", "nhnnnnhnnnnnhnnnnnhnnnnnnnhnnnnnnn"}},
      kMenuColours));
  EXPECT_TRUE(
      screenShows(shown, 0, 24,
                  {{" AltX Выход  F3 Откpыть  AltF4 Закpыть  F5 Размеp  F7 Поиск  F8 Замена ",
                    "nhhhhnnnnnnnnhhnnnnnnnnnnhhhhhnnnnnnnnnnhhnnnnnnnnnhhnnnnnnnnhhnnnnnnnn"}},
                  kMenuColours));
}

struct BoxCase {
  std::uint16_t key;                   // the Alt key that opens it
  int left;                            // its left column
  std::vector<std::string_view> rows;  // its rows, frame included
};

TEST_F(AppMenusTest, EachAltTitleLetterDropsItsBox) {
  const BoxCase cases[] = {
      {keyAlt('t'),
       1,
       {"┌────────────┐", "│ About      │", "├────────────┤", "│ Calendar   │", "│ Calculator │",
        "└────────────┘"}},
      {keyAlt('f'),
       6,
       {"┌───────────────┐", "│ New           │", "│ Open...    F3 │", "│ Save       F2 │",
        "│ Save as...    │", "│ Save all      │", "├───────────────┤", "│ Change dir... │",
        "│ DOS shell     │", "│ Exit    Alt+X │", "└───────────────┘"}},
      {keyAlt('e'),
       12,
       {"┌──────────────────┐", "│ Undo             │", "├──────────────────┤",
        "│ Cut    Shift+Del │", "│ Copy    Ctrl+Ins │", "│ Paste  Shift+Ins │",
        "│ Clear   Ctrl+Del │", "├──────────────────┤", "│ Show clipboard   │",
        "└──────────────────┘"}},
      {keyAlt('s'),
       18,
       {"┌──────────────┐", "│ Find...      │", "│ Replace...   │", "│ Search again │",
        "└──────────────┘"}},
      {keyAlt('w'),
       26,
       {"┌────────────────────┐", "│ Tile               │", "│ Cascade            │",
        "│ Close all          │", "├────────────────────┤", "│ Size/Move  Ctrl+F5 │",
        "│ Zoom            F5 │", "│ Next            F6 │", "│ Previous  Shift+F6 │",
        "│ Close       Alt+F4 │", "└────────────────────┘"}},
  };
  for (const BoxCase& c : cases) {
    std::vector<GoldenRow> rows;
    for (std::string_view row : c.rows) rows.push_back({row});
    EXPECT_TRUE(screenShows(shownAfter({c.key}), c.left, 1, rows)) << c.key;
  }
}

// Every key of the status line and every hot key of the menus, shown or not, with the command
// it issues; F9 opens the bar and Enter then takes the first title's first item.
TEST_F(AppMenusTest, EveryKeyReachesItsCommand) {
  struct Case {
    std::vector<std::uint16_t> keys;
    std::uint16_t command;
  };
  const Case cases[] = {
      {{keyAlt('x')}, CmdExit},
      {{keyF(10)}, CmdExit},
      {{keyF(1)}, CmdQuickHelp},
      {{keyAltF(1)}, CmdConvertFromWin},
      {{keyAltF(2)}, CmdConvertFromKoi8},
      {{keyAltF(3)}, CmdFixKeyboardLayout},
      {{keyF(2)}, CmdSave},
      {{keyF(3)}, CmdOpen},
      {{keyF(7)}, CmdFind},
      {{keyF(8)}, CmdReplace},
      {{keyF(5)}, CmdZoom},
      {{keyCtrlF(5)}, CmdSizeMove},
      {{keyF(6)}, CmdNextWindow},
      {{keyShiftF(6)}, CmdPrevWindow},
      {{keyAltF(4)}, CmdClose},
      {{kKeyAltBackspace}, CmdUndo},
      {{kKeyShiftDel}, CmdCut},
      {{kKeyCtrlIns}, CmdCopy},
      {{kKeyShiftIns}, CmdPaste},
      {{kKeyCtrlDel}, CmdClear},
      {{keyF(9), kKeyEnter, kKeyEnter}, CmdAbout},
      {{keyAlt('f'), typed('l')}, CmdSaveAll},
      {{keyAlt('w'), typed('o')}, CmdCloseAll},
      {{keyAlt('e'), typed('s')}, CmdShowClipboard},
      {{keyAlt('t'), typed('l')}, CmdCalendar},
      {{keyAlt('t'), typed('c')}, CmdCalculator},
      {{keyAlt('s'), typed('s')}, CmdSearchAgain},
      {{keyAlt('f'), typed('c')}, CmdChangeDir},
      {{keyAlt('f'), typed('n')}, CmdNew},
      {{keyAlt('f'), typed('a')}, CmdSaveAs},
  };
  for (const Case& c : cases) {
    recorder->commands.clear();
    for (std::uint16_t key : c.keys) harness.terminal.pushKey(key);
    harness.drain();
    EXPECT_EQ(recorder->commands, std::vector<std::uint16_t>{c.command}) << c.keys.front();
  }
}

TEST_F(AppMenusTest, DisabledCommandsDimTheirItemsAndTheirKeysDoNothing) {
  View::disableCommands({CmdSave, CmdUndo});
  harness.drain();
  EXPECT_TRUE(commandsAfter({keyF(2), kKeyAltBackspace}).empty());
  EXPECT_TRUE(screenShows(shownAfter({keyAlt('f')}), 6, 4,
                          {{"│ Save       F2 │", "ndddddddddddddddn"}}, kMenuColours));
}

}  // namespace
}  // namespace quorlane::testing
