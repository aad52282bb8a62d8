// The menu bar and the status line of the program: every title, key label, key and command,
// as constant tables, and the builders that make the framework's views of them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/core/rect.h"

namespace quorlane {

class MenuBar;
class StatusLine;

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

// The menu bar's titles from left to right, and the status line's items in order.
std::span<const MenuTitle> menuBarTitles();
std::span<const StatusEntry> statusLineEntries();

// The framework's views of the tables, with the bounds the application gives them.
MenuBar* buildAppMenuBar(const Rect& bounds);
StatusLine* buildAppStatusLine(const Rect& bounds);

}  // namespace quorlane
