// How the program answers the editor: every message and question the editor asks through its
// dialog hook is shown here as a message box or a dialog, and the answer is the command of the
// button that ended it.
#pragma once

#include <cstdint>

#include "framework/core/rect.h"

namespace quorlane {

// The hook the application installs: (kind, the data that kind comes with) -> the answer.
std::uint16_t showEditorDialog(std::uint16_t kind, void* info);

// Where the replace question stands in a desktop of `desktopSize` whose first row is screen row
// `desktopTop`: 40 by 7, centred across, near the top unless that would hide the cursor's screen
// row `cursorRow`, then near the bottom. In desktop coordinates.
Rect replaceQuestionBounds(Point desktopSize, int desktopTop, int cursorRow);

}  // namespace quorlane
