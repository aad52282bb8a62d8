#include "app/app_menus.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/app_commands.h"
#include "editor/editor_commands.h"
#include "framework/core/commands.h"
#include "framework/menus/menu.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"
#include "system/cp866.h"
#include "terminal/key_codes.h"

namespace quorlane {

namespace {

// One item of a menu box; an empty title is a separator line.
struct MenuEntry {
  std::string_view title;     // with the hot letter between tildes
  std::string_view keyLabel;  // shown at the right edge, or empty
  std::uint16_t keyCode;      // a hot key from anywhere, or 0
  std::uint16_t command;
};

// One title of the menu bar with the items of its box, top to bottom.
struct MenuTitle {
  std::string_view title;
  std::span<const MenuEntry> items;
};

// One item of the status line; an empty text is not shown but its key works.
struct StatusEntry {
  std::string_view text;  // the part between tildes is highlighted
  std::uint16_t keyCode;
  std::uint16_t command;
};

constexpr MenuEntry kSeparator{{}, {}, 0, 0};

constexpr MenuEntry kTuvMenu[] = {
    {"~A~bout"_cp866, {}, 0, CmdAbout},
    kSeparator,
    {"Ca~l~endar"_cp866, {}, 0, CmdCalendar},
    {"~C~alculator"_cp866, {}, 0, CmdCalculator},
};

constexpr MenuEntry kFileMenu[] = {
    {"~N~ew"_cp866, {}, 0, CmdNew},
    {"~O~pen..."_cp866, "F3"_cp866, keyF(3), CmdOpen},
    {"~S~ave"_cp866, "F2"_cp866, keyF(2), CmdSave},
    {"S~a~ve as..."_cp866, {}, 0, CmdSaveAs},
    {"Save a~l~l"_cp866, {}, 0, CmdSaveAll},
    kSeparator,
    {"~C~hange dir..."_cp866, {}, 0, CmdChangeDir},
    {"~D~OS shell"_cp866, {}, 0, CmdDosShell},
    {"E~x~it"_cp866, "Alt+X"_cp866, keyAlt('x'), CmdExit},
};

// Undo has a hot key but shows no label for it.
constexpr MenuEntry kEditMenu[] = {
    {"~U~ndo"_cp866, {}, kKeyAltBackspace, CmdUndo},
    kSeparator,
    {"Cu~t~"_cp866, "Shift+Del"_cp866, kKeyShiftDel, CmdCut},
    {"~C~opy"_cp866, "Ctrl+Ins"_cp866, kKeyCtrlIns, CmdCopy},
    {"~P~aste"_cp866, "Shift+Ins"_cp866, kKeyShiftIns, CmdPaste},
    {"C~l~ear"_cp866, "Ctrl+Del"_cp866, kKeyCtrlDel, CmdClear},
    kSeparator,
    {"~S~how clipboard"_cp866, {}, 0, CmdShowClipboard},
};

constexpr MenuEntry kSearchMenu[] = {
    {"~F~ind..."_cp866, {}, 0, CmdFind},
    {"~R~eplace..."_cp866, {}, 0, CmdReplace},
    {"~S~earch again"_cp866, {}, 0, CmdSearchAgain},
};

constexpr MenuEntry kWindowsMenu[] = {
    {"~T~ile"_cp866, {}, 0, CmdTile},
    {"C~a~scade"_cp866, {}, 0, CmdCascade},
    {"Cl~o~se all"_cp866, {}, 0, CmdCloseAll},
    kSeparator,
    {"~S~ize/Move"_cp866, "Ctrl+F5"_cp866, keyCtrlF(5), CmdSizeMove},
    {"~Z~oom"_cp866, "F5"_cp866, keyF(5), CmdZoom},
    {"~N~ext"_cp866, "F6"_cp866, keyF(6), CmdNextWindow},
    {"~P~revious"_cp866, "Shift+F6"_cp866, keyShiftF(6), CmdPrevWindow},
    {"~C~lose"_cp866, "Alt+F4"_cp866, keyAltF(4), CmdClose},
};

constexpr MenuTitle kMenuBar[] = {
    {"~T~uv"_cp866, kTuvMenu},       {"~F~ile"_cp866, kFileMenu},       {"~E~dit"_cp866, kEditMenu},
    {"~S~earch"_cp866, kSearchMenu}, {"~W~indows"_cp866, kWindowsMenu},
};

// F9 opens the menu bar; F10 leaves the program (the exit command, not the menu's).
constexpr StatusEntry kStatusLine[] = {
    {"~AltX~ Выход"_cp866, keyAlt('x'), CmdExit},
    {{}, keyF(1), CmdQuickHelp},
    {{}, keyAltF(3), CmdFixKeyboardLayout},
    {"~F3~ Откpыть"_cp866, keyF(3), CmdOpen},
    {"~AltF4~ Закpыть"_cp866, keyAltF(4), CmdClose},
    {"~F5~ Размеp"_cp866, keyF(5), CmdZoom},
    {{}, keyF(9), CmdOpenMenu},
    {{}, keyF(10), CmdExit},
    {{}, keyCtrlF(5), CmdSizeMove},
    {"~F7~ Поиск"_cp866, keyF(7), CmdFind},
    {"~F8~ Замена"_cp866, keyF(8), CmdReplace},
    {{}, keyAltF(1), CmdConvertFromWin},
    {{}, keyAltF(2), CmdConvertFromKoi8},
};

// The framework's item for one entry.
MenuItem* buildItem(const MenuEntry& entry) {
  if (entry.title.empty()) return new MenuItem();
  return new MenuItem(entry.title, entry.command, entry.keyCode, entry.keyLabel);
}

Menu* buildMenu(std::span<const MenuEntry> entries) {
  std::vector<MenuItem*> items;
  for (const MenuEntry& entry : entries) items.push_back(buildItem(entry));
  return new Menu(std::span<MenuItem* const>(items));
}

}  // namespace

MenuBar* buildAppMenuBar(const Rect& bounds) {
  std::vector<MenuItem*> titles;
  for (const MenuTitle& title : kMenuBar)
    titles.push_back(new MenuItem(title.title, buildMenu(title.items)));
  return new MenuBar(bounds, new Menu(std::span<MenuItem* const>(titles)));
}

StatusLine* buildAppStatusLine(const Rect& bounds) {
  std::vector<StatusItem*> items;
  for (const StatusEntry& entry : kStatusLine)
    items.push_back(new StatusItem(entry.text, entry.keyCode, entry.command));
  // One definition for every help context, so the same items show at all times.
  return new StatusLine(bounds, {new StatusDef(0, 0xFFFF, std::span<StatusItem* const>(items))});
}

}  // namespace quorlane
