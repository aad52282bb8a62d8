// Readers of what a program shows on the emulator's screen: characters and PC attributes of
// cells, text found on it, and the whole screen for failure messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/rect.h"
#include "tests/e2e/virtual_screen.h"

namespace quorlane::testing {

// The PC attribute (background in the high nibble) a cell is drawn in, or -1 when one of its
// colours is not one of the sixteen or it is drawn reversed.
int pcAttribute(const ScreenCell& cell);

// The characters of `count` cells of row y from column x.
std::u32string textAt(const VirtualScreen& screen, int x, int y, int count);
// The same as UTF-8, trailing blanks cut.
std::string textAtUtf8(const VirtualScreen& screen, int x, int y, int count);
// The attributes of `count` cells of row y from column x (pcAttribute of each).
std::vector<int> attributesAt(const VirtualScreen& screen, int x, int y, int count);
// Where `text` (UTF-8, one character a cell) first shows, row by row from the top; none when
// it shows nowhere.
std::optional<Point> findText(const VirtualScreen& screen, std::string_view text);
// Every row of the screen, for failure messages.
std::string dump(const VirtualScreen& screen);

}  // namespace quorlane::testing
