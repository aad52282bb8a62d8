// The version box and the key summary box of the first menu and F1: a centred dialog with a
// static text and an OK button, shown modally when the framework accepts it.
#pragma once

#include <string_view>

namespace quorlane {

class Group;

// The static texts of the two boxes: lines end at CR, a line starting with 3 is centred.
std::string_view aboutText();
std::string_view quickHelpText();

// Each runs its box modally in `desktop`.
void showAboutBox(Group& desktop);
void showQuickHelp(Group& desktop);

}  // namespace quorlane
