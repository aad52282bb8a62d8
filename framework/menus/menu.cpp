/*
 * Builds, searches and frees a tree in which a menu owns a linked list of items and an item may
 * own a further menu, so deleting the root frees it all. The disabled marks are copies of the
 * command set taken at construction, and updateCommands must run to bring them up to date.
 */
#include "framework/menus/menu.h"

#include "framework/core/view.h"

namespace quorlane {

MenuItem::MenuItem(std::string_view text, std::uint16_t cmd, std::uint16_t key,
                   std::string_view label, std::uint16_t context)
    : title(text, viewHeap()),
      keyLabel(label, viewHeap()),
      command(cmd),
      keyCode(key),
      helpCtx(context),
      disabled(!View::commandEnabled(cmd)) {}

MenuItem::MenuItem(std::string_view text, Menu* menu, std::uint16_t key, std::uint16_t context)
    : title(text, viewHeap()), keyCode(key), helpCtx(context), subMenu(menu) {}

MenuItem::~MenuItem() {
  delete subMenu;
}

Menu::Menu(std::initializer_list<MenuItem*> list) : Menu(std::span<MenuItem* const>(list)) {}

Menu::Menu(std::span<MenuItem* const> list) {
  // `link` points at the pointer to fill next, first `items` and then the last item's `next`, so
  // order is kept and the first item needs no special case.
  MenuItem** link = &items;
  for (MenuItem* item : list) {
    if (item == nullptr) continue;
    *link = item;
    link = &item->next;
    if (defaultItem == nullptr && !item->isSeparator()) defaultItem = item;
  }
}

Menu::~Menu() {
  while (items != nullptr) {
    MenuItem* following = items->next;
    delete items;
    items = following;
  }
}

MenuItem* Menu::findHotKey(std::uint16_t keyCode) const {
  // Items without a hot key hold 0, so a search for 0 would find one of them.
  if (keyCode == 0) return nullptr;
  for (MenuItem* item = items; item != nullptr; item = item->next) {
    if (item->isSeparator()) continue;
    if (item->keyCode == keyCode) return item;
    if (item->subMenu != nullptr)
      if (MenuItem* found = item->subMenu->findHotKey(keyCode)) return found;
  }
  return nullptr;
}

bool Menu::updateCommands() {
  bool changed = false;
  for (MenuItem* item = items; item != nullptr; item = item->next) {
    if (item->subMenu != nullptr) {
      // The call stands before the || so that it runs even after a change was found; otherwise
      // later submenus would keep old marks.
      changed = item->subMenu->updateCommands() || changed;
    } else if (!item->isSeparator()) {
      const bool disabled = !View::commandEnabled(item->command);
      changed = changed || disabled != item->disabled;
      item->disabled = disabled;
    }
  }
  return changed;
}

}  // namespace quorlane
