// The framework's format routine for message texts and the file dialog's information pane:
// "%s" takes a string parameter, "%d" a number, "%c" a character code, "%%" is one "%"; a
// "-" flag left-aligns, a "0" flag pads numbers with zeros, and a width pads to that many
// columns. Parameters are data: their bytes are copied as they are and never read as a format.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quorlane {

// One parameter: a string or a number.
using FormatArg = std::variant<std::string_view, std::int64_t>;

// `format` with its directives filled from `args` in order. A directive with no parameter left,
// or with one of the other kind, shows nothing; an unknown directive is copied as it is.
std::string formatString(std::string_view format, std::span<const FormatArg> args);
std::string formatString(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace quorlane
