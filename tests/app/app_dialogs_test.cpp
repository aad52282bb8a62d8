// The find and replace dialogs and the two information boxes: their geometry and texts as
// drawn, the focus they start with, and the data records they exchange; and the messages that
// name a copy of a text.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>

#include "app/editor_dialogs.h"
#include "app/info_boxes.h"
#include "app/search_dialogs.h"
#include "editor/editor_dialog_hook.h"
#include "framework/controls/input_line.h"
#include "framework/controls/static_text.h"
#include "framework/dialogs/dialog.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {
namespace {

// Creates each dialog or box and compares it with its expected screen text, bounds, focus or data
// record. The find and replace tests insert a dialog into the desktop through the fixture, flush,
// and read what the terminal shows; no modal loop runs, so they can inspect the dialog directly.
// The record test sends bytes in with setData and expects the same bytes from getData. Quick help
// is also run modally, where an idle hook has to take the picture and press the key, because the
// call returns only once the box closes.
class AppDialogsTest : public FrameworkFixture {
 protected:
  // Shows `dialog` in the desktop, without running it.
  Dialog* show(Dialog* dialog) {
    app.desktop->insert(dialog);
    // Inserting the dialog is not enough for the tests that read terminal.shown(): the flush sends
    // the drawn cells to the terminal first.
    app.flushScreen();
    return dialog;
  }
};

TEST_F(AppDialogsTest, TheFindDialogIsCentredWithItsControlsInPlace) {
  Dialog* dialog = show(createFindDialog());
  // 38 by 12, centred in the desktop of rows 1 to 23.
  EXPECT_EQ(dialog->getBounds(), (Rect{21, 5, 59, 17}));
  // The bounds count from the desktop's top, which is screen row 1, so the dialog's row 5 is drawn
  // on screen row 6. Centring rounds down: (80 - 38) / 2 = 21 and (23 - 12) / 2 = 5.
  EXPECT_TRUE(screenShows(terminal.shown(), 21, 6,
                          {{"╔═[■]═════════ Поиск... ═════════════╗"},
                           {"║                                    ║"},
                           {"║  Text to find                      ║"},
                           {"║                               ▐↓▌  ║"},
                           {"║                                    ║"},
                           {"║   [ ] Case sensitive               ║"},
                           {"║   [ ] Whole words only             ║"},
                           {"║                                    ║"},
                           {"║                                    ║"},
                           {"║                OK    ▄    Сyксь  ▄ ║"},
                           {"║              ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀ ║"},
                           {"╚════════════════════════════════════╝"}}));
  // The focus must start in the text field, so that typing goes there without a Tab first.
  EXPECT_NE(dynamic_cast<InputLine*>(dialog->current), nullptr);
}

TEST_F(AppDialogsTest, TheReplaceDialogIsCentredWithItsControlsInPlace) {
  Dialog* dialog = show(createReplaceDialog());
  // 40 by 16 gives column (80 - 40) / 2 = 20 and row (23 - 16) / 2 = 3, drawn on screen row 4.
  EXPECT_EQ(dialog->getBounds(), (Rect{20, 3, 60, 19}));
  EXPECT_TRUE(screenShows(terminal.shown(), 20, 4,
                          {{"╔═[■]═════════ Замена... ══════════════╗"},
                           {"║                                      ║"},
                           {"║  Text to find                        ║"},
                           {"║                                 ▐↓▌  ║"},
                           {"║                                      ║"},
                           {"║  New text                            ║"},
                           {"║                                 ▐↓▌  ║"},
                           {"║                                      ║"},
                           {"║   [ ] Case sensitive                 ║"},
                           {"║   [ ] Whole words only               ║"},
                           {"║   [ ] Prompt on replace              ║"},
                           {"║   [ ] Replace all                    ║"},
                           {"║                                      ║"},
                           {"║                   OK    ▄   Сyксь  ▄ ║"},
                           {"║                 ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀ ║"},
                           {"╚══════════════════════════════════════╝"}}));
  EXPECT_NE(dynamic_cast<InputLine*>(dialog->current), nullptr);
}

// The records: a length byte and 80 characters per text, then the 16-bit options word, whose
// bits without a box come back as they went in.
TEST_F(AppDialogsTest, TheRecordsCarryTheTextsAndTheWholeOptionsWord) {
  struct Case {
    Dialog* (*create)();
    std::size_t texts;
  };
  for (const Case& c : {Case{createFindDialog, 1}, Case{createReplaceDialog, 2}}) {
    Dialog* dialog = show(c.create());
    // One text gives 81 + 2 = 83 bytes and two give 2 * 81 + 2 = 164, the size of the arrays
    // below. A larger record would overrun them, so a wrong size ends the test here.
    ASSERT_EQ(dialog->dataSize(), c.texts * 81 + 2);
    // Both arrays start as zeros because the comparison also covers the unused tail of a short
    // text, such as the 77 bytes after "new".
    std::array<unsigned char, 164> in{}, out{};
    const std::string longest(80, 'x');
    // A text of the full 80 characters leaves no spare byte in its field, so a limit one too short
    // would show up.
    in[0] = 80;
    std::memcpy(&in[1], longest.data(), 80);
    // The second text's length byte follows the first field's 81 bytes, at index 81, and its
    // characters start at 82.
    if (c.texts == 2) in[81] = 3, std::memcpy(&in[82], "new", 3);
    const std::uint16_t options = 0xF0F3;  // boxes set and clear, and bits with no box
    // The options word comes straight after the last text: at byte 81 for find, at 162 for
    // replace.
    std::memcpy(&in[c.texts * 81], &options, 2);
    dialog->setData(in.data());
    dialog->getData(out.data());
    EXPECT_EQ(0, std::memcmp(in.data(), out.data(), dialog->dataSize()));
  }
}

TEST_F(AppDialogsTest, TheQuickHelpBoxShowsNineAlignedLines) {
  const std::vector<StaticTextLine> lines = layoutStaticText(quickHelpText(), 38);
  // The nine lines of help follow an empty first one; the check also keeps lines[0] within range.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_TRUE(lines[0].text.empty());
  // Equal lengths keep the columns aligned when the lines are centred: each starts (38 - 26) / 2 =
  // 6 columns into the box, as the drawing in the next test shows.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].text.size(), 26u) << i;
}

// Shown modally, centred, and closed by Enter on its OK button.
TEST_F(AppDialogsTest, TheQuickHelpBoxRunsUntilItsButtonIsPressed) {
  std::optional<ScreenBuffer> shot;
  // The hook must be set before the box opens, since showQuickHelp does not return until the box
  // is closed.
  app.idleHook = [&] {
    // Later idle turns must neither replace the picture nor push another Enter.
    if (shot) return;
    shot = terminal.shown();
    terminal.pushKey(kKeyEnter);
  };
  showQuickHelp(*app.desktop);
  // The hook refers to the local picture, while the application belongs to the fixture and
  // outlives it.
  app.idleHook = nullptr;
  ASSERT_TRUE(shot.has_value());
  EXPECT_TRUE(screenShows(*shot, 20, 5,
                          {{"╔═[■]══════ Быстpая помощь:  ══════════╗"},
                           {"║                                      ║"},
                           {"║      ^O   - Табyляция                ║"},
                           {"║      ^I   - Aбзац                    ║"},
                           {"║      ^Y   - Удалить стpокy           ║"},
                           {"║      Del  - Удалить символ           ║"},
                           {"║      ^T   - Удалить Слово            ║"},
                           {"║      Ins  - Замена/вставка           ║"},
                           {"║      AltF1- Конвертор из Win         ║"},
                           {"║      AltF2- Конвертор из Koi8        ║"},
                           {"║      AltF3- Привести к регистру      ║"},
                           {"║                                      ║"},
                           {"║                 OK    ▄              ║"},
                           {"║               ▀▀▀▀▀▀▀▀▀              ║"},
                           {"╚══════════════════════════════════════╝"}}));
  // The closed box must no longer be the desktop's current view; an empty desktop passes too, as
  // the cast of null gives null.
  EXPECT_EQ(dynamic_cast<Dialog*>(app.desktop->current), nullptr);
}

TEST_F(AppDialogsTest, TheAboutBoxHasAnEmptyFirstLineAndTheVersionSecond) {
  const std::vector<StaticTextLine> lines = layoutStaticText(aboutText(), 38);
  // Guards the reads of the first two lines; further lines may follow them.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines[0].text.empty());
  EXPECT_EQ(lines[1].text, "Quorlane v1.5.1");
}

// The messages that name a copy of a text: a copy beside the file goes by its own name, one
// elsewhere by its whole name, and a copy that could not be made is said to be lost.
TEST_F(AppDialogsTest, TheMessagesThatNameACopySayWhereTheTextIs) {
  const struct {
    std::uint16_t kind;
    FileCopyNote note;
    const char* frame;              // the box's top row, with its title
    std::vector<std::string> rows;  // the box's text rows
    int left = 20;                  // where the box stands on the screen
    int top = 8;
    int width = 40;
  } cases[] = {
      {DlgInterruptedSave,
       {"/home/u/t.txt", "/home/u/t.txt.saving"},
       "╔═[■]═════════ Информация ═════════════╗",
       {"║  Сохpанение /home/u/t.txt было       ║", "║  пpеpвано. Hовый текст целиком в     ║",
        "║  t.txt.saving.                       ║"}},
      {DlgSaveDamaged,
       {"/home/u/t.txt", "/tmp/t.txt.old"},
       "╔═[■]═══════════ Ошибка ═══════════════╗",
       {"║  Файл /home/u/t.txt мог быть         ║", "║  испоpчен. Пpежний текст в           ║",
        "║  /tmp/t.txt.old.                     ║"}},
      {DlgSaveDamaged,
       {"/home/u/t.txt", ""},
       "╔═[■]═══════════ Ошибка ═══════════════╗",
       {"║  Файл /home/u/t.txt мог быть         ║", "║  испоpчен. Пpежний текст потеpян.    ║",
        "║                                      ║"}},
      // Names the standard box would cut: the box is as wide as the screen allows.
      {DlgSaveDamaged,
       {"/home/user/letters/t.txt", "/var/tmp/a-long-temporary-directory/of-one-user/t.txt.old"},
       "╔═[■]══════════════════════════════ Ошибка ══════════════════════════════════╗",
       {"║  Файл /home/user/letters/t.txt мог быть испоpчен. Пpежний текст в          ║",
        "║  /var/tmp/a-long-temporary-directory/of-one-user/t.txt.old.                ║"},
       1,
       8,
       78},
  };
  ProgramState::current().part<DialogPlace>().desktop = app.desktop;
  for (const auto& c : cases) {
    std::optional<ScreenBuffer> shot;
    app.idleHook = [&] {
      if (shot) return;
      shot = terminal.shown();
      terminal.pushKey(kKeyEnter);
    };
    FileCopyNote note = c.note;
    EXPECT_EQ(showEditorDialog(c.kind, &note), CmdOk);
    app.idleHook = nullptr;
    ASSERT_TRUE(shot.has_value());
    const std::string blank = "║" + std::string(static_cast<std::size_t>(c.width - 2), ' ') + "║";
    std::vector<GoldenRow> rows{{c.frame}, {blank}};
    for (const std::string& row : c.rows) rows.push_back({row});
    EXPECT_TRUE(screenShows(*shot, c.left, c.top, rows)) << c.note.copy;
  }
  ProgramState::current().part<DialogPlace>().desktop = nullptr;
}

}  // namespace
}  // namespace quorlane::testing
