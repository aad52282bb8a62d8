// The menu bar and the status line of the program, built from constant tables of every title,
// key label, key and command.
#pragma once

#include "framework/core/rect.h"

namespace quorlane {

class MenuBar;
class StatusLine;

// The framework's views of the program's menu bar and status line, with the bounds the
// application gives them.
MenuBar* buildAppMenuBar(const Rect& bounds);
StatusLine* buildAppStatusLine(const Rect& bounds);

}  // namespace quorlane
