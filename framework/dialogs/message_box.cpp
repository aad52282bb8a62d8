/*
 * Builds a dialog from a text and a set of option bits, runs it in the group and returns what
 * execView answers. All the overloads end in the span form of messageBoxRect: the list forms wrap
 * their arguments in a span, and messageBox first works out a centred rectangle. The unique_ptr
 * keeps the dialog alive through execView and destroys it on return.
 */
#include "framework/dialogs/message_box.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/static_text.h"
#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog.h"
#include "system/cp866.h"

namespace quorlane {

namespace {

struct ButtonChoice {
  std::uint16_t bit;
  std::string_view title;
  std::uint16_t command;
};

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

}  // namespace

std::uint16_t messageBoxRect(Group& group, const Rect& bounds, std::string_view text,
                             std::span<const FormatArg> params, std::uint16_t options) {
  static constexpr std::array<std::string_view, 4> kTitles = {"Внимание"_cp866, "Ошибка"_cp866,
                                                              "Информация"_cp866, "Подпись"_cp866};
  // The table's order is the order of the buttons from left to right, and it decides which one is
  // the default.
  static constexpr std::array<ButtonChoice, 4> kButtons = {{
      {MessageYesButton, "~Y~es"_cp866, CmdYes},
      {MessageNoButton, "~N~o"_cp866, CmdNo},
      {MessageOkButton, "O~K~"_cp866, CmdOk},
      {MessageCancelButton, "Суксь"_cp866, CmdCancel},
  }};
  // The mask keeps the index within the four titles, whose order must follow the values of the
  // type constants.
  const std::unique_ptr<Dialog> dialog(new Dialog(bounds, kTitles[options & 3]));
  if (dialog == nullptr) return CmdCancel;
  const int width = dialog->size.x;
  const int height = dialog->size.y;
  dialog->insert(new StaticText({3, 2, width - 2, height - 3}, formatString(text, params)));

  // The buttons are collected first and placed afterwards, since the row can be centred only when
  // their number is known.
  std::vector<Button*> buttons;
  for (const auto& choice : kButtons) {
    if (!(options & choice.bit)) continue;
    auto* button = new Button({0, 0, kButtonWidth, 2}, choice.title, choice.command,
                              buttons.empty() ? ButtonDefault : ButtonNormal);
    if (button != nullptr) buttons.push_back(button);
  }
  // The last button has no gap after it. Two buttons take 2 * 12 - 2 = 22 cells, so in a box 40
  // wide they start at columns 9 and 21.
  const int total = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  int x = (width - total) / 2;
  for (Button* button : buttons) {
    button->moveTo(x, height - 3);
    dialog->insert(button);
    x += kButtonWidth + kButtonGap;
  }
  // The focus starts on the first button.
  if (!buttons.empty()) buttons.front()->select();
  return group.execView(dialog.get());
}

std::uint16_t messageBoxRect(Group& group, const Rect& bounds, std::string_view text,
                             std::initializer_list<FormatArg> params, std::uint16_t options) {
  return messageBoxRect(group, bounds, text,
                        std::span<const FormatArg>(params.begin(), params.size()), options);
}

std::uint16_t messageBox(Group& group, std::string_view text, std::span<const FormatArg> params,
                         std::uint16_t options) {
  Rect bounds{{0, 0}, kMessageBoxSize};
  // In a group of 80 by 25 the box moves to (20, 8).
  bounds.move((group.size.x - kMessageBoxSize.x) / 2, (group.size.y - kMessageBoxSize.y) / 2);
  return messageBoxRect(group, bounds, text, params, options);
}

std::uint16_t messageBox(Group& group, std::string_view text,
                         std::initializer_list<FormatArg> params, std::uint16_t options) {
  return messageBox(group, text, std::span<const FormatArg>(params.begin(), params.size()),
                    options);
}

}  // namespace quorlane
