// Whether a program left the keyboard as it found it, read from the bytes it wrote: xterm's
// modifyOtherKeys back to the terminal's own setting after it was set, and each push of the
// keyboard protocol's flags popped while the alternate screen it was pushed on was still shown.
#pragma once

#include <string>

namespace quorlane::testing {

// What is left wrong, each followed by ';'; empty when nothing is.
std::string keyboardModesLeftOn(const std::string& out);

}  // namespace quorlane::testing
