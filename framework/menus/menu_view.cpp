/*
 * Runs menus as nested modal loops: runMenu calls execute, and openSubmenu calls execute on a new
 * MenuBox from within its parent's loop. The event handlers do not open or close anything
 * themselves; they set `openPending_`, `exit_` and `chosen_`, and the loop acts on these in its
 * next pass. When a box ends, openSubmenu turns its `exit_` into the parent's state, so a choice
 * or a full cancel climbs through the levels while Back closes one. runMenu posts the chosen
 * command once the loops have ended.
 */
#include "framework/menus/menu_view.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/core/hot_key.h"
#include "framework/menus/menu_box.h"
#include "terminal/key_codes.h"

namespace quorlane {

namespace {

using namespace std::string_view_literals;
constexpr std::string_view kMenuPalette = "\x02\x03\x04\x05\x06\x07"sv;

}  // namespace

MenuView::MenuView(const Rect& bounds, Menu* items, MenuView* parent)
    : View(bounds), menu(items), parentMenu(parent) {
  // Without this the view would miss CmdCommandSetChanged and show old disabled marks.
  eventMask |= EvBroadcast;
}

Palette MenuView::getPalette() const {
  return Palette{kMenuPalette};
}

// Each value packs two palette entries: the low byte for the plain text, the high byte for the
// marked letter. For a disabled item both are the same, so its letter does not stand out.
std::uint16_t MenuView::itemColors(const MenuItem* item) const {
  const bool selected = item == current;
  if (item->disabled) return getColor(selected ? 0x0505 : 0x0202);
  return getColor(selected ? 0x0604 : 0x0301);
}

MenuItem* MenuView::itemAt(Point local) const {
  for (MenuItem* item = menu->items; item != nullptr; item = item->next)
    if (!item->isSeparator() && getItemRect(item).contains(local)) return item;
  return nullptr;
}

MenuItem* MenuView::findLetter(const KeyEvent& key) const {
  // The bare letter is allowed here, so a caller that wants only Alt presses must check the key
  // itself.
  for (MenuItem* item = menu->items; item != nullptr; item = item->next)
    if (!item->isSeparator() && hotKeyPressed(key, hotKey(item->title), true)) return item;
  return nullptr;
}

void MenuView::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case EvKeyDown: {
      menu->updateCommands();
      const MenuItem* item = menu->findHotKey(event.keyDown.keyCode);
      // The key of a disabled item is left uncleared and can still be handled elsewhere.
      if (item != nullptr && item->subMenu == nullptr && item->enabled()) {
        putEvent(Event::command(item->command));
        event.clear();
      }
      break;
    }
    case EvBroadcast:
      if (event.message.command == CmdCommandSetChanged && menu->updateCommands()) drawView();
      break;
    default:
      break;
  }
}

void MenuView::runMenu(MenuItem* start, bool drop) {
  current = start;
  // With `drop` set, the submenu of `start` opens in the loop's first pass, before any event is
  // read.
  dropped_ = drop;
  openPending_ = drop;
  const std::uint16_t command = execute();
  if (command != 0 && commandEnabled(command)) putEvent(Event::command(command));
}

std::uint16_t MenuView::execute() {
  exit_ = Exit::Running;
  chosen_ = 0;
  menu->updateCommands();
  // A box starts on its default item, while the bar may start with nothing highlighted, as after a
  // click.
  if (current == nullptr && !horizontal()) current = menu->defaultItem;
  drawView();
  while (exit_ == Exit::Running) {
    if (openPending_) {
      // Cleared before the submenu runs, so that a closed box does not open again at once. The
      // `continue` tests `exit_` again, which openSubmenu may have set.
      openPending_ = false;
      if (current != nullptr && current->subMenu != nullptr) openSubmenu();
      continue;
    }
    Event event;
    getEvent(event);
    // The program is ending (its terminal is gone): no input will close the menus.
    if (terminalLost()) {
      exit_ = Exit::CancelAll;
      break;
    }
    switch (event.what) {
      case EvMouseDown:
      case EvMouseAuto:
        trackMouse(event);
        break;
      case EvMouseMove:
        // Moving the mouse without a button held does not change the highlight.
        if (event.mouse.buttons != 0) trackMouse(event);
        break;
      case EvMouseUp:
        releaseMouse(event);
        break;
      case EvKeyDown:
        handleKey(event);
        break;
      case EvCommand:
        // F9 while open changes nothing; any other command (a status-line key) closes the
        // menus and is handled once they are gone.
        if (event.message.command != CmdOpenMenu) {
          putEvent(event);
          exit_ = Exit::CancelAll;
        }
        break;
      default:
        break;
    }
  }
  const std::uint16_t result = exit_ == Exit::Chosen ? chosen_ : 0;
  dropped_ = false;
  openPending_ = false;
  // A box is destroyed by its parent after this, so only the bar has to take its highlight away.
  if (horizontal()) {
    current = nullptr;
    drawView();
  }
  return result;
}

void MenuView::trackMouse(const Event& event) {
  const Point where = event.mouse.where;
  if (mouseInView(where)) {
    MenuItem* item = itemAt(makeLocal(where));
    // A press opens the title even when it is already current, but a drag does so only on reaching
    // another title; otherwise each further movement would open the box again. In a box a drag
    // only highlights.
    if (horizontal() && item != nullptr && (event.what == EvMouseDown || item != current)) {
      dropped_ = true;
      openPending_ = true;
    }
    // Over a separator or the frame `item` is null, which removes the highlight.
    highlight(item);
  } else if (inParentMenus(where)) {
    // Moving back onto the title or item that dropped this menu keeps it open.
    if (event.what == EvMouseDown || !onOpener(where)) passUp(event);
  } else if (event.what == EvMouseDown) {
    // A press outside the menus closes them all, whereas dragging out of a box only removes its
    // highlight.
    exit_ = Exit::CancelAll;
  } else if (!horizontal()) {
    highlight(nullptr);
  }
}

void MenuView::releaseMouse(const Event& event) {
  const Point where = event.mouse.where;
  if (mouseInView(where)) {
    MenuItem* item = itemAt(makeLocal(where));
    if (item == nullptr) {
      // Releasing on an empty part of the bar closes the menus; on a box's frame or a separator it
      // leaves the box open.
      if (horizontal()) exit_ = Exit::CancelAll;
      return;
    }
    highlight(item);
    choose(item);
  } else if (inParentMenus(where)) {
    if (!onOpener(where)) passUp(event);
  } else {
    exit_ = Exit::CancelAll;
  }
}

void MenuView::handleKey(const Event& event) {
  const KeyEvent& key = event.keyDown;
  const bool across = horizontal();
  switch (key.keyCode) {
    case kKeyUp:
    case kKeyDown:
      if (!across)
        moveTo(key.keyCode == kKeyDown ? 1 : -1);
      else if (key.keyCode == kKeyDown && current != nullptr)
        choose(current);
      return;
    case kKeyLeft:
    case kKeyRight:
      if (across) {
        moveTo(key.keyCode == kKeyRight ? 1 : -1);
        // The next title opens by itself only when a menu was already dropped; after Esc the
        // arrows just move the highlight.
        openPending_ = dropped_;
      } else if (key.keyCode == kKeyRight && current != nullptr && current->subMenu != nullptr) {
        openPending_ = true;
      } else if (parentMenu != nullptr && parentMenu->horizontal()) {
        // The box closes and the bar reads the same arrow again. Its `dropped_` is still set, so
        // it moves to the neighbouring title and opens that menu.
        passUp(event);
      } else if (key.keyCode == kKeyLeft && parentMenu != nullptr) {
        // In a deeper box Left closes one level, while Right on an item without a submenu does
        // nothing.
        exit_ = Exit::Back;
      }
      return;
    case kKeyHome:
    case kKeyPgUp:
    case kKeyEnd:
    case kKeyPgDn:
      // A delta of 0 asks for the first or last item instead of a step.
      moveTo(0, key.keyCode == kKeyEnd || key.keyCode == kKeyPgDn);
      openPending_ = across && dropped_;
      return;
    case kKeyEnter:
      if (current != nullptr) choose(current);
      return;
    case kKeyEsc:
      exit_ = Exit::Back;
      return;
    default:
      break;
  }
  // Alt with a letter gives no character. In a box it never chooses an item: with a title's
  // letter it goes up to the menu bar, which opens that title's menu.
  const bool altLetter = key.charCode() == 0;
  if (altLetter && !across) {
    // The whole chain is searched because the bar may be several levels up. passUp closes one
    // level, and each box above repeats this test on the same key until the bar has it.
    for (const MenuView* p = parentMenu; p != nullptr; p = p->parentMenu)
      if (p->horizontal() && p->findLetter(key) != nullptr) {
        passUp(event);
        return;
      }
  } else if (MenuItem* item = findLetter(key)) {
    highlight(item);
    choose(item);
    return;
  }
  // The hot key of any item works while the menus are open, too.
  const MenuView* top = this;
  while (top->parentMenu != nullptr) top = top->parentMenu;
  // The search starts at the outermost menu, since the key may belong to an item in a menu that is
  // not open.
  const MenuItem* item = top->menu->findHotKey(key.keyCode);
  if (item != nullptr && item->subMenu == nullptr && item->enabled()) {
    chosen_ = item->command;
    exit_ = Exit::Chosen;
  }
}

// A disabled command changes nothing here, so the menu stays open.
void MenuView::choose(MenuItem* item) {
  if (item->subMenu != nullptr) {
    dropped_ = true;
    openPending_ = true;
  } else if (item->enabled()) {
    chosen_ = item->command;
    exit_ = Exit::Chosen;
  }
}

void MenuView::moveTo(int delta, bool last) {
  std::vector<MenuItem*> items;
  for (MenuItem* item = menu->items; item != nullptr; item = item->next)
    if (!item->isSeparator()) items.push_back(item);
  if (items.empty()) return;
  const auto at = std::find(items.begin(), items.end(), current);
  // With nothing highlighted, a step down starts at the first item and a step up at the last.
  if (delta == 0 || at == items.end()) {
    highlight(last || delta < 0 ? items.back() : items.front());
    return;
  }
  const auto n = static_cast<std::ptrdiff_t>(items.size());
  // Adding n keeps the index from going negative. With 4 items, a step of -1 from index 0 gives (0
  // - 1 + 4) % 4 = 3, and +1 from index 3 gives 8 % 4 = 0.
  const std::ptrdiff_t index = ((at - items.begin()) + delta % n + n) % n;
  highlight(items[static_cast<std::size_t>(index)]);
}

void MenuView::highlight(MenuItem* item) {
  if (item == current) return;
  current = item;
  drawView();
}

void MenuView::openSubmenu() {
  if (owner == nullptr) return;
  // The rectangle is in this view's coordinates, and adding `origin` below turns it into the
  // owner's, where the box is placed.
  const Rect item = getItemRect(current);
  // Below a title of the bar; one row down and a little to the right of an item of a box.
  const Point where =
      horizontal() ? origin + Point{item.a.x, item.b.y} : origin + Point{item.a.x + 2, item.b.y};
  auto* box = new MenuBox(MenuBox::placement(*current->subMenu, where, owner->getExtent()),
                          current->subMenu, this);
  if (box == nullptr) return;
  owner->insert(box);
  const std::uint16_t command = box->execute();
  // Read before the box is destroyed in the next line.
  const Exit how = box->exit_;
  owner->destroy(box);
  switch (how) {
    case Exit::Chosen:
      chosen_ = command;
      exit_ = Exit::Chosen;
      break;
    case Exit::CancelAll:
      exit_ = Exit::CancelAll;
      break;
    case Exit::Back:
      // The menu counts as closed from here on, so moving along the bar no longer opens each
      // title.
      dropped_ = false;
      break;
    case Exit::Running:
    case Exit::PassUp:
      // After PassUp this loop keeps running with `dropped_` unchanged and reads the event that
      // the box put back.
      break;
  }
}

void MenuView::passUp(const Event& event) {
  // The outermost menu has no loop above it to read the event.
  if (parentMenu == nullptr) return;
  putEvent(event);
  exit_ = Exit::PassUp;
}

bool MenuView::inParentMenus(Point where) const {
  for (const MenuView* p = parentMenu; p != nullptr; p = p->parentMenu)
    if (p->mouseInView(where)) return true;
  return false;
}

bool MenuView::onOpener(Point where) const {
  if (parentMenu == nullptr || parentMenu->current == nullptr) return false;
  // The parent's current item is the one this box was opened from, so its rectangle is the
  // opener's place.
  return parentMenu->getItemRect(parentMenu->current).contains(parentMenu->makeLocal(where));
}

}  // namespace quorlane
