#include "app/info_boxes.h"

#include <memory>

#include "framework/controls/button.h"
#include "framework/controls/static_text.h"
#include "framework/core/commands.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/run_dialog.h"
#include "system/cp866.h"

namespace quorlane {

namespace {

// Its first line is empty and the version stands on the second.
constexpr std::string_view kAboutText =
    "\r"
    "\x03"
    "Quorlane v1.5.1\r"
    "\x03"
    "Редактор текстов в коде CP866\r"
    "\x03"
    "(c) 2026 Velmar\r"
    "\x03"
    "Все права защищены\r"
    "\x03"
    "Москва, Россия"_cp866;

// Nine centred lines of 26 characters each, so that they line up.
constexpr std::string_view kQuickHelpText =
    "\r"
    "\x03"
    "^O   - Табyляция          \r"
    "\x03"
    "^I   - Aбзац              \r"
    "\x03"
    "^Y   - Удалить стpокy     \r"
    "\x03"
    "Del  - Удалить символ     \r"
    "\x03"
    "^T   - Удалить Слово      \r"
    "\x03"
    "Ins  - Замена/вставка     \r"
    "\x03"
    "AltF1- Конвертор из Win   \r"
    "\x03"
    "AltF2- Конвертор из Koi8  \r"
    "\x03"
    "AltF3- Привести к регистру"_cp866;

// A box of `size` titled `title`: the text over the interior less one cell on each side and
// three rows at the bottom, and the OK button under it.
void showInfoBox(Group& desktop, Point size, std::string_view title, std::string_view text) {
  std::unique_ptr<Dialog> dialog(new Dialog({0, 0, size.x, size.y}, title));
  if (dialog == nullptr) return;
  dialog->options |= OptionCentered;
  dialog->insert(new StaticText({1, 1, size.x - 1, size.y - 4}, text));
  dialog->insert(new Button({15, size.y - 3, 25, size.y - 1}, "O~K"_cp866, CmdOk, ButtonDefault));
  (void)runDialog(desktop, std::move(dialog), nullptr);
}

}  // namespace

std::string_view aboutText() {
  return kAboutText;
}

std::string_view quickHelpText() {
  return kQuickHelpText;
}

void showAboutBox(Group& desktop) {
  showInfoBox(desktop, {40, 11}, "Веpсия: "_cp866, kAboutText);
}

void showQuickHelp(Group& desktop) {
  showInfoBox(desktop, {40, 15}, "Быстpая помощь: "_cp866, kQuickHelpText);
}

}  // namespace quorlane
