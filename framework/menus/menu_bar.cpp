/*
 * Lays the titles out in one row and turns a click, a key without a character or CmdOpenMenu into
 * a modal run of the menus through runMenu. Drawing takes its columns from getItemRect, as mouse
 * hits do, so the two agree. Keys that open no title go on to MenuView::handleEvent, which looks
 * for the hot keys of the items.
 */
#include "framework/menus/menu_bar.h"

#include "framework/core/commands.h"
#include "framework/core/draw_buffer.h"

namespace quorlane {

MenuBar::MenuBar(const Rect& bounds, Menu* items) : MenuView(bounds, items, nullptr) {
  growMode = GrowHiX;
  options |= OptionPreProcess;
}

MenuBar::~MenuBar() {
  delete menu;
}

void MenuBar::draw() {
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', static_cast<std::uint8_t>(getColor(kNormal)), size.x);
  for (const MenuItem* item = menu->items; item != nullptr; item = item->next) {
    if (item->isSeparator()) continue;
    const Rect r = getItemRect(item);
    // A title that does not fit whole is left out, along with those after it.
    if (r.b.x > size.x) break;
    const std::uint16_t colors = itemColors(item);
    b.moveChar(r.a.x, ' ', static_cast<std::uint8_t>(colors & 0xFF), r.width());
    b.moveCStr(r.a.x + 1, item->title, colors);
  }
  writeLine(0, 0, size.x, 1, b);
}

Rect MenuBar::getItemRect(const MenuItem* item) const {
  int x = 1;
  for (const MenuItem* p = menu->items; p != nullptr; p = p->next) {
    if (p->isSeparator()) continue;
    // Titles of 4 and 5 cells take columns 1 to 6 and 7 to 13.
    const int width = cstrLength(p->title) + 2;
    if (p == item) return {x, 0, x + width, 1};
    x += width;
  }
  return {};
}

void MenuBar::handleEvent(Event& event) {
  switch (event.what) {
    case EvMouseDown:
      if (!containsMouse(event)) return;
      // The press itself is the first thing the open menu handles.
      putEvent(event);
      event.clear();
      runMenu(nullptr, false);
      return;
    case EvKeyDown:
      // findLetter also accepts a bare letter, so keys that give a character are kept from it here
      // and stay free for typing.
      if (event.keyDown.charCode() == 0) {
        // The marks must be current before enabled() is asked below.
        menu->updateCommands();
        if (MenuItem* title = findLetter(event.keyDown)) {
          event.clear();
          if (title->subMenu != nullptr)
            runMenu(title, true);
          else if (title->enabled())
            putEvent(Event::command(title->command));
          return;
        }
      }
      break;
    case EvCommand:
      if (event.message.command == CmdOpenMenu) {
        event.clear();
        // The default title is only highlighted; its box stays closed until a key or the mouse
        // opens it.
        runMenu(menu->defaultItem, false);
        return;
      }
      break;
    default:
      break;
  }
  MenuView::handleEvent(event);
}

}  // namespace quorlane
