// Text from outside the program (a file name, an argument) made safe to print on a terminal: a
// control byte in it would otherwise act instead of showing (retitle or clear the terminal, write
// its clipboard), as it never does on the program's own screen, which draws every byte as a glyph.
#pragma once

#include <string>
#include <string_view>

namespace quorlane {

// `text` with every control character (C0, DEL and C1, the last as UTF-8 too) and every byte that
// is no part of a well-formed UTF-8 character written as \xHH, and a backslash doubled so that the
// escapes stay unambiguous; other characters as they are.
std::string escapeControlBytes(std::string_view text);

}  // namespace quorlane
