// The data of a menu: a list of items, each a command with its title, key label and hot key, a
// separator line, or a submenu. A title marks its hot letter between tildes ("~O~pen...").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "framework/core/heap_containers.h"
#include "framework/core/object.h"

namespace quorlane {

class Menu;

class MenuItem : public Object {
 public:
  // A command item. `keyLabel` is shown at the right edge of the box; `keyCode` (0: none) works
  // as a hot key from anywhere, with or without a label.
  MenuItem(std::string_view title, std::uint16_t command, std::uint16_t keyCode,
           std::string_view keyLabel = {}, std::uint16_t helpCtx = 0);
  // A submenu item; it owns `subMenu`.
  MenuItem(std::string_view title, Menu* subMenu, std::uint16_t keyCode = 0,
           std::uint16_t helpCtx = 0);
  // A separator line.
  MenuItem() = default;
  ~MenuItem() override;

  bool isSeparator() const { return title.empty(); }
  // True when the item can be chosen: a submenu always, a command while it is enabled.
  bool enabled() const { return !isSeparator() && !disabled; }

  MenuItem* next = nullptr;         // the item below (to the right in a menu bar), or none
  HeapString title{viewHeap()};     // the title with its tilde-marked hot letter; empty: separator
  HeapString keyLabel{viewHeap()};  // the key shown at the right, or empty
  std::uint16_t command = 0;        // the command it issues (0 for a submenu or separator)
  std::uint16_t keyCode = 0;        // its hot key, or 0
  std::uint16_t helpCtx = 0;        // help context while it is highlighted
  bool disabled = false;            // its command is disabled: drawn dimmed, does not react
  Menu* subMenu = nullptr;          // the submenu it opens, or none (owned)
};

class Menu : public Object {
 public:
  // Links `items` in the order given (null ones, refused by a full heap, are left out) and
  // takes them over. The first selectable item is the default.
  Menu(std::initializer_list<MenuItem*> items);
  explicit Menu(std::span<MenuItem* const> items);
  ~Menu() override;

  // The first item, searching submenus too, whose hot key is `keyCode`; null when none.
  MenuItem* findHotKey(std::uint16_t keyCode) const;
  // Sets each command item's disabled mark from the program's command set, in submenus too.
  // True when any mark changed.
  bool updateCommands();

  MenuItem* items = nullptr;        // the first item, or none
  MenuItem* defaultItem = nullptr;  // the item highlighted when the menu opens, or none
};

}  // namespace quorlane
