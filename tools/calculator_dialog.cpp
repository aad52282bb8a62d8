#include "tools/calculator_dialog.h"

#include <array>
#include <string_view>

#include "framework/controls/button.h"
#include "framework/core/commands.h"
#include "system/cp866.h"
#include "tools/calculator_display.h"
#include "tools/tools_commands.h"

namespace quorlane {

namespace {

using namespace std::string_view_literals;

// The captions, row by row: clear, delete (a left arrow), percent, sign (ё); then the digits
// and the operators. The display acts on a caption's character as on the key.
constexpr std::array<std::string_view, CalculatorDialog::kButtonCount> kCaptions = {
    "C"sv, "\x1B"sv, "%"sv, "ё"_cp866,  //
    "7"sv, "8"sv,    "9"sv, "/"sv,      //
    "4"sv, "5"sv,    "6"sv, "*"sv,      //
    "1"sv, "2"sv,    "3"sv, "-"sv,      //
    "0"sv, "."sv,    "="sv, "+"sv,
};

constexpr int kGridColumns = 4;
constexpr Point kButtonSize{5, 2};  // the face and, below and beside it, its shadow

}  // namespace

CalculatorDialog::CalculatorDialog() : Dialog({5, 3, 29, 18}, "Калькулятор"_cp866) {
  options |= OptionFirstClick;
  for (int i = 0; i < kButtonCount; ++i) {
    const Point at{(i % kGridColumns) * kButtonSize.x + 2, (i / kGridColumns) * kButtonSize.y + 4};
    auto* button = new Button({at, at + kButtonSize}, kCaptions[static_cast<std::size_t>(i)],
                              CmdCalculatorKey, ButtonNormal | ButtonBroadcast);
    if (button == nullptr) continue;
    button->options &= static_cast<std::uint16_t>(~OptionSelectable);
    insert(button);
    ++buttonsMade;
  }
  display = new CalculatorDisplay({3, 2, 21, 3});
  insert(display);
}

bool CalculatorDialog::valid(std::uint16_t command) {
  if (command == CmdValidityCheck && (display == nullptr || buttonsMade != kButtonCount))
    return false;
  return Dialog::valid(command);
}

}  // namespace quorlane
