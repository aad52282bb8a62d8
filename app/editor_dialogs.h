// How the program answers the editor: every message and question the editor asks through its
// dialog hook is shown here as a message box or a dialog, and the answer is the command of the
// button that ended it.
#pragma once

#include <cstdint>

#include "framework/core/rect.h"
#include "system/program_state.h"

namespace quorlane {

class Group;

// Where the program's dialogs and messages run: the application's desktop, set while the
// application lives, in the program state's part for the application.
struct DialogPlace : ProgramState::Part {
  Group* desktop = nullptr;  // the group dialogs run in; none before and after the application
};

// The hook the application installs: (kind, the data that kind comes with) -> the answer. It
// shows nothing and answers CmdCancel while there is no desktop to show things in.
std::uint16_t showEditorDialog(std::uint16_t kind, void* info);

// Where the replace question stands in a desktop of `desktopSize` whose first row is screen row
// `desktopTop`: 40 by 7, centred across, near the top unless that would hide the cursor's screen
// row `cursorRow`, then near the bottom. In desktop coordinates.
Rect replaceQuestionBounds(Point desktopSize, int desktopTop, int cursorRow);

}  // namespace quorlane
