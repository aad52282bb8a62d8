/*
 * Builds the find and replace dialogs from framework controls and hands them to the caller without
 * running them. Both start from a centred dialog and add the text lines, the check boxes and the
 * buttons in that order, then select the search text. Insertion order fixes the layout of the data
 * record, so controls that carry data can't be reordered on their own.
 */
#include "app/search_dialogs.h"

#include <string_view>

#include "framework/controls/button.h"
#include "framework/controls/check_boxes.h"
#include "framework/controls/history_button.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/core/commands.h"
#include "framework/dialogs/dialog.h"
#include "system/cp866.h"

namespace quorlane {

namespace {

// The texts' room: the editor keeps at most 80 characters of each.
constexpr int kTextRoom = 80;

// Both dialogs pass this id for the search text; the replacement text has its own.
constexpr std::uint8_t kSearchHistory = 10;
constexpr std::uint8_t kReplaceHistory = 11;

// An input line with its label and history button; returns the input line.
InputLine* addTextLine(Dialog& dialog, const Rect& line, const Rect& label, std::string_view text,
                       const Rect& history, std::uint8_t historyId) {
  // The input line comes first because the label and the history button are both built with a
  // pointer to it.
  auto* input = new InputLine(line, kTextRoom);
  dialog.insert(input);
  dialog.insert(new Label(label, text, input));
  dialog.insert(new HistoryButton(history, input, historyId));
  return input;
}

// The OK (default) and cancel buttons. The cancel button of these two dialogs reads "Сyксь",
// with a Latin y.
void addButtons(Dialog& dialog, const Rect& ok, const Rect& cancel) {
  dialog.insert(new Button(ok, "O~K~"_cp866, CmdOk, ButtonDefault));
  dialog.insert(new Button(cancel, "Сyксь"_cp866, CmdCancel, ButtonNormal));
}

Dialog* centredDialog(const Rect& bounds, std::string_view title) {
  auto* dialog = new Dialog(bounds, title);
  // A null dialog is passed on, so both callers test the result before dereferencing it.
  if (dialog != nullptr) dialog->options |= OptionCentered;
  return dialog;
}

}  // namespace

Dialog* createFindDialog() {
  Dialog* dialog = centredDialog({0, 0, 38, 12}, "Поиск..."_cp866);
  if (dialog == nullptr) return nullptr;
  InputLine* text = addTextLine(*dialog, {3, 3, 32, 4}, {2, 2, 15, 3}, "~T~ext to find"_cp866,
                                {32, 3, 35, 4}, kSearchHistory);
  dialog->insert(new CheckBoxes({3, 5, 35, 7}, {std::string("~C~ase sensitive"_cp866),
                                                std::string("~W~hole words only"_cp866)}));
  addButtons(*dialog, {14, 9, 24, 11}, {26, 9, 36, 11});
  // Selected after every insert, so the dialog opens on the search text whatever the inserts left
  // current.
  if (text != nullptr) text->select();
  return dialog;
}

Dialog* createReplaceDialog() {
  Dialog* dialog = centredDialog({0, 0, 40, 16}, "Замена..."_cp866);
  if (dialog == nullptr) return nullptr;
  InputLine* text = addTextLine(*dialog, {3, 3, 34, 4}, {2, 2, 15, 3}, "~T~ext to find"_cp866,
                                {34, 3, 37, 4}, kSearchHistory);
  addTextLine(*dialog, {3, 6, 34, 7}, {2, 5, 12, 6}, "~N~ew text"_cp866, {34, 6, 37, 7},
              kReplaceHistory);
  // One row per box: 12 - 8 = 4.
  dialog->insert(new CheckBoxes(
      {3, 8, 37, 12},
      {std::string("~C~ase sensitive"_cp866), std::string("~W~hole words only"_cp866),
       std::string("~P~rompt on replace"_cp866), std::string("~R~eplace all"_cp866)}));
  addButtons(*dialog, {17, 13, 27, 15}, {28, 13, 38, 15});
  if (text != nullptr) text->select();
  return dialog;
}

}  // namespace quorlane
