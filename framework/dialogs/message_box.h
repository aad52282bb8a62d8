// Message boxes: a dialog titled by its type, with the formatted text in its upper part and a
// row of buttons chosen by the option bits, centred near the bottom. The box is run at once in
// the group given (the desktop), with no validity check, and answers with the command of the
// button pressed; Esc answers cancel.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "framework/core/format_string.h"
#include "framework/core/rect.h"

namespace quorlane {

class Group;

// Types (the low two bits of the options), which give the title.
inline constexpr std::uint16_t MessageWarning = 0x0000;
inline constexpr std::uint16_t MessageError = 0x0001;
inline constexpr std::uint16_t MessageInformation = 0x0002;
inline constexpr std::uint16_t MessageConfirmation = 0x0003;
// Buttons, in the order they stand.
inline constexpr std::uint16_t MessageYesButton = 0x0100;
inline constexpr std::uint16_t MessageNoButton = 0x0200;
inline constexpr std::uint16_t MessageOkButton = 0x0400;
inline constexpr std::uint16_t MessageCancelButton = 0x0800;

// The size of a box placed in the middle of its group.
inline constexpr Point kMessageBoxSize{40, 9};

// A 40 by 9 box centred in `group`; `text` is formatted with `params` first. CmdCancel when
// the heap had no room for the box.
std::uint16_t messageBox(Group& group, std::string_view text, std::span<const FormatArg> params,
                         std::uint16_t options);
std::uint16_t messageBox(Group& group, std::string_view text,
                         std::initializer_list<FormatArg> params, std::uint16_t options);
// The same box at `bounds` in `group`'s coordinates.
std::uint16_t messageBoxRect(Group& group, const Rect& bounds, std::string_view text,
                             std::span<const FormatArg> params, std::uint16_t options);
std::uint16_t messageBoxRect(Group& group, const Rect& bounds, std::string_view text,
                             std::initializer_list<FormatArg> params, std::uint16_t options);

}  // namespace quorlane
