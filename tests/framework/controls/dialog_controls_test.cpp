// Dialogs and their controls on the headless screen: the find and replace layouts and their
// records, check boxes, input lines, focus keys, hot letters, buttons and labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/check_boxes.h"
#include "framework/controls/history_button.h"
#include "framework/controls/history_list.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/controls/static_text.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/file_input_line.h"
#include "framework/dialogs/run_dialog.h"
#include "system/cp866.h"
#include "system/object_heap.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {
namespace {

#pragma pack(push, 1)
// The find dialog's record: an 81-byte string (length byte first) and the options word.
struct FindRecord {
  std::uint8_t length;
  char text[80];
  std::uint16_t options;
};
#pragma pack(pop)
static_assert(sizeof(FindRecord) == 83);

FindRecord findRecord(std::string_view text, std::uint16_t options) {
  FindRecord r{};
  r.length = static_cast<std::uint8_t>(text.size());
  std::memcpy(r.text, text.data(), text.size());
  r.options = options;
  return r;
}

// A dialog that logs the commands that reach it unhandled.
class LoggingDialog : public Dialog {
 public:
  using Dialog::Dialog;
  void handleEvent(Event& event) override {
    Dialog::handleEvent(event);
    if (event.what == EvCommand) commands.push_back(event.message.command);
  }
  std::vector<std::uint16_t> commands;
};

// The find dialog's layout: input line, its label and history button, two check boxes, OK
// (default) and cancel.
struct FindDialog {
  LoggingDialog* dialog;
  InputLine* input;
  Label* label;
  CheckBoxes* boxes;
  Button* ok;
  Button* cancel;
};

FindDialog buildFindDialog() {
  FindDialog d{};
  d.dialog = new LoggingDialog({0, 0, 38, 12}, "Поиск..."_cp866);
  d.dialog->options |= OptionCentered;
  d.input = new InputLine({3, 3, 32, 4}, 80);
  d.dialog->insert(d.input);
  d.label = new Label({2, 2, 15, 3}, "~T~ext to find"_cp866, d.input);
  d.dialog->insert(d.label);
  d.dialog->insert(new HistoryButton({32, 3, 35, 4}, d.input, 10));
  d.boxes = new CheckBoxes({3, 5, 35, 7}, {std::string("~C~ase sensitive"_cp866),
                                           std::string("~W~hole words only"_cp866)});
  d.dialog->insert(d.boxes);
  d.ok = new Button({14, 9, 24, 11}, "O~K~"_cp866, CmdOk, ButtonDefault);
  d.dialog->insert(d.ok);
  d.cancel = new Button({26, 9, 36, 11}, "Сyксь"_cp866, CmdCancel, ButtonNormal);
  d.dialog->insert(d.cancel);
  d.input->select();
  return d;
}

// The find dialog, or null when the heap had no room for the dialog itself.
Dialog* buildFindDialogOrNull() {
  auto* dialog = new Dialog({0, 0, 38, 12}, "x");
  if (dialog == nullptr) return nullptr;
  dialog->insert(new InputLine({3, 3, 32, 4}, 80));
  dialog->insert(new Button({14, 9, 24, 11}, "O~K~", CmdOk, ButtonDefault));
  return dialog;
}

// The application's program state is each test's own, so the history lists start empty.
class DialogControlsTest : public FrameworkFixture {
 protected:
  // Shows `dialog` in the desktop (not modally), so keys reach it through the application.
  void show(Dialog* dialog) {
    app.desktop->insert(dialog);
    app.flushScreen();
  }
  // The screen position of a point in `view`.
  static Point at(const View* view, Point local = {0, 0}) { return view->makeGlobal(local); }
  // A key, then the events it put back (a command, a default-button broadcast) handled too.
  void hit(std::uint16_t code, std::uint8_t modifiers = 0) {
    key(code, modifiers);
    settle();
  }
  void settle() {
    for (int i = 0; i < 3; ++i) app.step();
    app.flushScreen();
  }
  void type(std::string_view text) {
    for (char ch : text)
      terminal.pushKey(static_cast<std::uint16_t>(static_cast<unsigned char>(ch)));
    drain();
  }
};

TEST_F(DialogControlsTest, FindRecordRoundTripsThroughTheControlsInInsertionOrder) {
  FindDialog d = buildFindDialog();
  EXPECT_EQ(d.dialog->dataSize(), sizeof(FindRecord));
  // Bit 9 and bit 4 have no box; they must come back as they went in.
  const FindRecord in = findRecord("needle", 0x0200 | 0x0010 | 0x0001);
  d.dialog->setData(&in);
  EXPECT_EQ(std::string_view(d.input->data), "needle");
  FindRecord out{};
  d.dialog->getData(&out);
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  delete d.dialog;
}

TEST_F(DialogControlsTest, RecordsTakeEachControlsPartInInsertionOrder) {
  // Each layout as a list of (input line of `maxLen`, or check boxes for 0) in insertion order,
  // with a label and a button between every two, which carry no data.
  struct Case {
    const char* name;
    std::vector<int> controls;
    bool nested;  // the controls sit in a group inside the dialog
  };
  const std::vector<Case> cases = {
      {"the replace dialog: text, new text, options", {80, 80, 0}, false},
      {"options first, a short line after", {0, 5}, false},
      {"controls inside a group of the dialog", {10, 0, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* dialog = new Dialog({0, 0, 60, 20}, "r");
    Group* holder = dialog;
    if (c.nested) {
      holder = new Group({1, 1, 59, 19});
      dialog->insert(holder);
    }
    std::size_t expectedSize = 0;
    for (std::size_t i = 0; i < c.controls.size(); ++i) {
      const int y = 2 * static_cast<int>(i) + 1;
      View* control = c.controls[i] == 0
                          ? static_cast<View*>(new CheckBoxes(
                                {2, y, 30, y + 2}, {std::string("~A~"), std::string("~B~")}))
                          : new InputLine({2, y, 30, y + 1}, c.controls[i]);
      holder->insert(new Label({0, y, 2, y + 1}, "~L~", control));
      holder->insert(control);
      holder->insert(new Button({40, y, 50, y + 2}, "~G~o", CmdOk, ButtonNormal));
      expectedSize += c.controls[i] == 0 ? 2 : static_cast<std::size_t>(c.controls[i]) + 1;
    }
    ASSERT_EQ(dialog->dataSize(), expectedSize);
    // Each part holds its own text, or a word whose bits have no box, so a part taken from
    // the wrong place or of the wrong width shows.
    std::vector<unsigned char> in(expectedSize, 0);
    std::size_t at = 0;
    for (std::size_t i = 0; i < c.controls.size(); ++i) {
      if (c.controls[i] == 0) {
        const std::uint16_t word = static_cast<std::uint16_t>(0x8400 | i);
        std::memcpy(&in[at], &word, sizeof word);
        at += 2;
      } else {
        const std::string text = std::string(1, static_cast<char>('p' + i)) + "art";
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(c.controls[i]));
        in[at] = static_cast<unsigned char>(length);
        std::memcpy(&in[at + 1], text.data(), length);
        at += static_cast<std::size_t>(c.controls[i]) + 1;
      }
    }
    dialog->setData(in.data());
    std::vector<unsigned char> out(expectedSize, 0xEE);
    dialog->getData(out.data());
    EXPECT_EQ(out, in);
    delete dialog;
  }
}

TEST_F(DialogControlsTest, CheckBoxesToggleOnlyTheirBitsAndShowTheMark) {
  FindDialog d = buildFindDialog();
  show(d.dialog);
  const FindRecord in = findRecord("x", 0x0201);
  d.dialog->setData(&in);
  hit(keyAlt('W'));  // Alt with the hot letter toggles that box (and focuses the group)
  hit(keyAlt('C'));
  EXPECT_TRUE(d.boxes->state & StateFocused);
  FindRecord out{};
  d.dialog->getData(&out);
  EXPECT_EQ(+out.options, 0x0202);
  // The boxes in the group's colours: F the current item, focused; C black on cyan; W the
  // hot letter, yellow.
  const Point row1 = at(d.boxes, {0, 0});
  EXPECT_TRUE(screenShows(terminal.shown(), row1.x, row1.y,
                          {{" [ ] ", "F"}, {" [X] Whole words only", "C    W"}},
                          {{'F', 0x3F}, {'C', 0x30}, {'W', 0x3E}}));
  hit(' ');  // Space presses the current box
  d.dialog->getData(&out);
  EXPECT_EQ(+out.options, 0x0203);
}

TEST_F(DialogControlsTest, InputLineTakesEightyCharactersAndNoMore) {
  FindDialog d = buildFindDialog();
  show(d.dialog);
  type(std::string(81, 'a'));
  EXPECT_EQ(std::string_view(d.input->data), std::string(80, 'a'));
  FindRecord out{};
  d.dialog->getData(&out);
  EXPECT_EQ(out.length, 80);
  // The line scrolled: the left arrow shows text before, the cursor sits after the last one.
  const Point line = at(d.input);
  EXPECT_EQ(cell(line.x, line.y).ch, kInputLeftArrow);
  EXPECT_EQ(cell(line.x, line.y).attr, 0x1A);
  EXPECT_EQ(cell(line.x + 1, line.y).ch, 'a');
  EXPECT_EQ(cell(line.x + 1, line.y).attr, 0x1F);  // white on blue
  hit(kKeyBackspace);
  type("bc");
  EXPECT_EQ(std::string_view(d.input->data), std::string(79, 'a') + "b");
}

TEST_F(DialogControlsTest, InputLineEditingKeysAndSelection) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> keys;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"TypingReplacesTheSelectionTakenWithFocus", {{'z', 0}}, "z"},
      {"HomeThenType", {{kKeyEnd, 0}, {kKeyHome, 0}, {'>', 0}}, ">hello"},
      {"DeleteUnderCursor", {{kKeyHome, 0}, {kKeyDel, 0}}, "ello"},
      {"ShiftSelectsThenBackspaceDeletesIt",
       {{kKeyEnd, 0}, {kKeyLeft, kModShift}, {kKeyLeft, kModShift}, {kKeyBackspace, 0}},
       "hel"},
      {"OverwriteReplaces", {{kKeyHome, 0}, {kKeyIns, 0}, {'J', 0}}, "Jello"},
      // Typing over a selection replaces the selection only, in either mode.
      {"OverwriteOverASelectionKeepsWhatFollows",
       {{kKeyHome, 0},
        {kKeyIns, 0},
        {kKeyRight, kModShift},
        {kKeyRight, kModShift},
        {'J', 0},
        {'y', 0}},
       "Jylo"},
      {"CtrlYClears", {{keyCtrl('Y'), 0}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FindDialog d = buildFindDialog();
    show(d.dialog);
    const FindRecord in = findRecord("hello", 0);
    d.dialog->setData(&in);
    for (auto [code, mods] : c.keys) hit(code, mods);
    EXPECT_EQ(std::string_view(d.input->data), c.expected);
    app.desktop->destroy(d.dialog);
  }
}

TEST_F(DialogControlsTest, InputLineAtBothEndsOfATextWiderThanTheField) {
  // The find dialog's line shows 27 characters between its arrow cells.
  const std::string head = std::string(36, 'x') + "TAIL";  // 40 characters
  struct Step {
    std::uint16_t code;
    std::uint8_t modifiers;
    std::string paste;  // pasted instead of the key when not empty
  };
  struct Case {
    const char* name;
    std::string start;
    std::vector<Step> steps;
    std::string data;
    int curPos, firstPos, selStart, selEnd;
    bool leftArrow, rightArrow;
  };
  const std::vector<Case> cases = {
      {"EndShowsTheTail", head, {{kKeyEnd, 0, ""}}, head, 40, 14, 0, 0, true, false},
      {"HomeShowsTheHead",
       head,
       {{kKeyEnd, 0, ""}, {kKeyHome, 0, ""}},
       head,
       0,
       0,
       0,
       0,
       false,
       true},
      {"NothingBeforeTheStart",
       head,
       {{kKeyHome, 0, ""}, {kKeyLeft, 0, ""}, {kKeyBackspace, 0, ""}},
       head,
       0,
       0,
       0,
       0,
       false,
       true},
      {"NothingPastTheEnd",
       head,
       {{kKeyEnd, 0, ""}, {kKeyRight, 0, ""}, {kKeyDel, 0, ""}},
       head,
       40,
       14,
       0,
       0,
       true,
       false},
      {"ShiftHomeSelectsBackToTheStart",
       head,
       {{kKeyEnd, 0, ""}, {kKeyLeft, 0, ""}, {kKeyHome, kModShift, ""}},
       head,
       0,
       0,
       0,
       39,
       false,
       true},
      {"ShiftEndSelectsOnToTheEnd",
       head,
       {{kKeyHome, 0, ""}, {kKeyRight, 0, ""}, {kKeyEnd, kModShift, ""}},
       head,
       40,
       14,
       1,
       40,
       true,
       false},
      {"BackspaceAtTheEndScrollsTheTextBackIn",
       head,
       {{kKeyEnd, 0, ""}, {kKeyBackspace, 0, ""}, {kKeyBackspace, 0, ""}},
       head.substr(0, 38),
       38,
       12,
       0,
       0,
       true,
       false},
      {"TypingOverALongSelectionShowsWhatIsTyped",
       head,
       {{'z', 0, ""}},
       "z",
       1,
       0,
       0,
       0,
       false,
       false},
      {"PasteStopsAtEighty",
       std::string(75, 'a'),
       {{kKeyEnd, 0, ""}, {0, 0, "0123456789"}},
       std::string(75, 'a') + "01234",
       80,
       54,
       0,
       0,
       true,
       false},
      {"PasteInTheMiddleStopsAtEighty",
       std::string(75, 'a'),
       {{kKeyHome, 0, ""}, {0, 0, "0123456789"}},
       "01234" + std::string(75, 'a'),
       5,
       0,
       0,
       0,
       false,
       true},
      {"PasteReplacesTheSelectionAndDropsLineBreaks",
       head,
       {{0, 0, "one\rtwo"}},
       "onetwo",
       6,
       0,
       0,
       0,
       false,
       false},
      {"PasteOverwrites",
       "abcdef",
       {{kKeyHome, 0, ""}, {kKeyIns, 0, ""}, {0, 0, "XY"}},
       "XYcdef",
       2,
       0,
       0,
       0,
       false,
       false},
      {"PasteOverASelectionInOverwriteReplacesItOnly",
       "abcdef",
       {{kKeyHome, 0, ""}, {kKeyIns, 0, ""}, {kKeyRight, kModShift, ""}, {0, 0, "XY"}},
       "XYbcdef",
       2,
       0,
       0,
       0,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FindDialog d = buildFindDialog();
    show(d.dialog);
    const FindRecord in = findRecord(c.start, 0);
    d.dialog->setData(&in);
    for (const Step& step : c.steps) {
      if (step.paste.empty())
        terminal.pushKey(step.code, step.modifiers);
      else
        terminal.pushPaste(step.paste);
      drain();
    }
    EXPECT_EQ(std::string_view(d.input->data), c.data);
    EXPECT_EQ(d.input->curPos, c.curPos);
    EXPECT_EQ(d.input->firstPos, c.firstPos);
    EXPECT_EQ(d.input->selStart, c.selStart);
    EXPECT_EQ(d.input->selEnd, c.selEnd);
    const Point line = at(d.input);
    EXPECT_EQ(cell(line.x, line.y).ch == kInputLeftArrow, c.leftArrow);
    EXPECT_EQ(cell(line.x + 28, line.y).ch == kInputRightArrow, c.rightArrow);
    // The shown characters are the text from the first shown one, and the cursor is on the line.
    const std::size_t shown =
        std::min<std::size_t>(27, c.data.size() - static_cast<std::size_t>(c.firstPos));
    EXPECT_EQ(text(line.x + 1, line.y, static_cast<int>(shown)),
              c.data.substr(static_cast<std::size_t>(c.firstPos), shown));
    EXPECT_EQ(terminal.shownCursor().x, line.x + 1 + c.curPos - c.firstPos);
    EXPECT_LE(terminal.shownCursor().x, line.x + 27);
    app.desktop->destroy(d.dialog);
  }
}

TEST_F(DialogControlsTest, TabAndShiftTabMoveTheFocusInInsertionOrder) {
  FindDialog d = buildFindDialog();
  show(d.dialog);
  EXPECT_TRUE(d.input->state & StateFocused);
  // The label of the line that has the focus from the start is highlighted from the start.
  const Point label = at(d.label, {1, 0});
  EXPECT_EQ(cell(label.x + 1, label.y).attr, 0x7F);
  const std::vector<View*> forwards = {d.boxes, d.ok, d.cancel, d.input};
  for (View* expected : forwards) {
    hit(kKeyTab);
    EXPECT_TRUE(expected->state & StateFocused);
  }
  hit(kKeyShiftTab);
  EXPECT_TRUE(d.cancel->state & StateFocused);
  // The label shows its control's focus in the highlight colour.
  hit(kKeyTab);
  EXPECT_EQ(cell(label.x, label.y).attr, 0x7E);      // hot letter T
  EXPECT_EQ(cell(label.x + 1, label.y).attr, 0x7F);  // highlighted text
  hit(kKeyTab);
  EXPECT_EQ(cell(label.x + 1, label.y).attr, 0x70);  // plain again
}

TEST_F(DialogControlsTest, HotLettersFocusPressAndAnswer) {
  FindDialog d = buildFindDialog();
  show(d.dialog);
  hit(kKeyTab);  // to the check boxes, which take no typed letters
  hit(0x14A5);   // the Cyrillic letter on the T key is no hot letter
  EXPECT_FALSE(d.input->state & StateFocused);
  hit(0x2EE1);  // nor is the one on the C key a check box's
  EXPECT_EQ(d.boxes->value, 0);
  hit('c');  // the box's own letter marks it
  EXPECT_EQ(d.boxes->value, 1);
  hit('t');  // the label's letter alone focuses its input line
  EXPECT_TRUE(d.input->state & StateFocused);
  hit('k');     // the input line takes the letter: the OK button does not fire
  hit(0x25AB);  // nor does the Cyrillic letter on the K key
  EXPECT_EQ(std::string_view(d.input->data), "k\xAB");
  EXPECT_TRUE(d.dialog->commands.empty());
  hit(keyAlt('K'));  // Alt with the button's letter presses it
  EXPECT_EQ(d.dialog->commands, std::vector<std::uint16_t>{CmdOk});
  d.dialog->commands.clear();
  hit(kKeyEnter);  // Enter presses the default button
  EXPECT_EQ(d.dialog->commands, std::vector<std::uint16_t>{CmdOk});
  d.dialog->commands.clear();
  hit(kKeyEsc);  // Esc asks to cancel
  EXPECT_EQ(d.dialog->commands, std::vector<std::uint16_t>{CmdCancel});
}

TEST_F(DialogControlsTest, ButtonLooksAndMousePress) {
  FindDialog d = buildFindDialog();
  show(d.dialog);
  const Point ok = at(d.ok);
  // Face of 9 cells with the title centred, the half-block shadow beside and below it:
  // D the default button's text, K its hot letter, S the shadow.
  EXPECT_TRUE(screenShows(terminal.shown(), ok.x, ok.y,
                          {{"   OK    ▄", "D  DK    S"}, {" ▀▀▀▀▀▀▀▀▀"}},
                          {{'D', 0x2B}, {'K', 0x2E}, {'S', 0x70}}));
  const Point cancel = at(d.cancel);
  EXPECT_EQ(cell(cancel.x, cancel.y).attr, 0x20);  // a normal button
  click(cancel.x + 2, cancel.y);
  settle();
  EXPECT_EQ(d.dialog->commands, std::vector<std::uint16_t>{CmdCancel});
  // The focused button takes the default role: Enter presses it, and OK shows as normal.
  EXPECT_TRUE(d.cancel->state & StateFocused);
  EXPECT_EQ(cell(cancel.x + 1, cancel.y).attr, 0x2F);
  EXPECT_EQ(cell(ok.x, ok.y).attr, 0x20);
  d.dialog->commands.clear();
  hit(kKeyEnter);
  EXPECT_EQ(d.dialog->commands, std::vector<std::uint16_t>{CmdCancel});
  // A press released outside the face does nothing.
  d.dialog->commands.clear();
  drag({ok.x + 1, ok.y}, {{ok.x + 20, ok.y + 5}});
  settle();
  EXPECT_TRUE(d.dialog->commands.empty());
}

TEST_F(DialogControlsTest, BroadcastAndNonSelectableButtons) {
  auto* dialog = new LoggingDialog({0, 0, 30, 10}, "t");
  auto* key7 = new Button({2, 2, 7, 4}, "7", 100, ButtonBroadcast);
  key7->options &= static_cast<std::uint16_t>(~OptionSelectable);
  auto* input = new InputLine({2, 5, 20, 6}, 10);
  dialog->insert(key7);
  dialog->insert(input);
  struct Catcher : View {
    Catcher() : View({0, 0, 0, 0}) { eventMask |= EvBroadcast; }
    void handleEvent(Event& e) override {
      if (e.what == EvBroadcast && e.message.command == 100) sender = e.message.info, e.clear();
    }
    void* sender = nullptr;
  };
  auto* catcher = new Catcher;
  dialog->insert(catcher);
  show(dialog);
  const Point p = at(key7);
  click(p.x + 1, p.y);
  settle();
  EXPECT_EQ(catcher->sender, key7);          // a broadcast carrying the button itself
  EXPECT_TRUE(dialog->commands.empty());     // and no command
  EXPECT_TRUE(input->state & StateFocused);  // the focus stayed where it was
}

TEST_F(DialogControlsTest, RunDialogLoadsAndReadsBackTheRecordUnlessCancelled) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::uint16_t result;
    std::string text;
    std::uint16_t options;
  };
  const std::vector<Case> cases = {
      {"Accepted", {'a', 'b', kKeyTab, ' ', kKeyEnter}, CmdOk, "ab", 0x8001 ^ 0x0001},
      {"Cancelled", {'a', 'b', kKeyTab, ' ', kKeyEsc}, CmdCancel, "old", 0x8001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FindRecord record = findRecord("old", 0x8001);
    for (auto k : c.keys) terminal.pushKey(k);
    EXPECT_EQ(runDialog(*app.desktop, std::unique_ptr<Dialog>(buildFindDialog().dialog), &record),
              c.result);
    EXPECT_EQ(std::string(record.text, record.length), c.text);
    EXPECT_EQ(+record.options, +c.options);
  }
  // An accepted dialog put the input line's text into its history list.
  EXPECT_EQ(historyCount(10), 1);
  EXPECT_EQ(historyStr(10, 0), "ab");
}

TEST_F(DialogControlsTest, RunDialogRefusesAnInvalidDialog) {
  struct Refusing : Dialog {
    using Dialog::Dialog;
    bool valid(std::uint16_t command) override {
      return command != CmdValidityCheck && Dialog::valid(command);
    }
  };
  FindRecord record = findRecord("old", 1);
  EXPECT_EQ(runDialog(*app.desktop, std::make_unique<Refusing>(Rect{0, 0, 20, 8}, "x"), &record),
            CmdCancel);
  EXPECT_EQ(std::string(record.text, record.length), "old");
  EXPECT_EQ(runDialog(*app.desktop, nullptr, &record), CmdCancel);

  // With the object heap below its reserve the dialog is dropped before it is shown.
  std::vector<void*> blocks;
  while (!objectHeap().lowMemory()) {
    void* block = objectHeap().allocate(512);
    if (block == nullptr) break;
    blocks.push_back(block);
  }
  terminal.pushKey(kKeyEnter);  // would accept the dialog, were it shown
  EXPECT_EQ(runDialog(*app.desktop, std::unique_ptr<Dialog>(buildFindDialogOrNull()), &record),
            CmdCancel);
  EXPECT_EQ(std::string(record.text, record.length), "old");
  for (void* block : blocks) objectHeap().release(block);
  // The Enter still waits; with room again the dialog runs and takes it.
  EXPECT_EQ(runDialog(*app.desktop, std::unique_ptr<Dialog>(buildFindDialog().dialog), &record),
            CmdOk);
}

TEST_F(DialogControlsTest, HistoryWindowRecallsAnEarlierEntry) {
  historyAdd(10, "first");
  historyAdd(10, "second");
  FindDialog d = buildFindDialog();
  show(d.dialog);
  type("third");
  // Down opens the window, which lists the line's own text, then the earlier ones.
  for (auto k : {kKeyDown, kKeyDown, kKeyDown, kKeyEnter}) terminal.pushKey(k);
  while (terminal.inputPending()) app.step();
  // The screen as it was before Enter: the window over the line, the earlier text focused.
  const Point line = at(d.input);
  EXPECT_EQ(text(line.x + 1, line.y, 5), "third");
  EXPECT_EQ(text(line.x + 1, line.y + 2, 5), "first");
  EXPECT_EQ(cell(line.x + 1, line.y + 2).attr, 0x2F);  // the focused entry
  EXPECT_EQ(cell(line.x + 1, line.y).attr, 0x1F);
  EXPECT_EQ(std::string_view(d.input->data), "first");
  EXPECT_EQ(historyStr(10, 0), "third");
}

TEST_F(DialogControlsTest, HistoryRecallsAnEntryWhole) {
  // Entries as long as the line takes, beyond the 255 bytes of a short record among them: a
  // recalled path that came back cut would name another file.
  struct Case {
    const char* name;
    int maxLen;
    std::string entry;
  };
  const std::vector<Case> cases = {
      {"SearchTextOfEighty", 80, std::string(80, 's')},
      {"LongPath", kPathInputMax, "/" + std::string(300, 'p') + "/name.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    historyClear();
    historyAdd(100, c.entry);
    auto* dialog = new Dialog({0, 0, 40, 12}, "h");
    auto* line = new FileInputLine({2, 2, 30, 3}, c.maxLen);
    dialog->insert(line);
    dialog->insert(new HistoryButton({30, 2, 33, 3}, line, 100));
    line->select();
    show(dialog);
    for (auto k : {kKeyDown, kKeyEnter}) terminal.pushKey(k);
    while (terminal.inputPending()) app.step();
    EXPECT_EQ(std::string_view(line->data), c.entry);
    app.desktop->destroy(dialog);
  }
}

TEST_F(DialogControlsTest, FullHistoryWindowByMouseAndItsScrollBarAtTheEnds) {
  for (int i = 0; i < kHistoryCapacity; ++i) historyAdd(10, "entry" + std::to_string(i));
  FindDialog d = buildFindDialog();
  show(d.dialog);
  HistoryButton* button = nullptr;
  for (View* v : d.dialog->subviews()) {
    if (auto* b = dynamic_cast<HistoryButton*>(v)) button = b;
  }
  ASSERT_NE(button, nullptr);
  // The window drops from the line: its list of 7 rows starts on the line's row, the bar to the
  // right of it from that row down.
  const Point line = at(d.input);
  const Point up{line.x + 29, line.y};
  const Point down{line.x + 29, line.y + 6};
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;  // in the window, before the clicks
    std::vector<Point> clicks;        // on its scroll bar
    std::string picked;               // what Enter then puts in the line
  };
  const std::vector<Case> cases = {
      {"DownArrowAtTheEndStays", {kKeyCtrlPgDn}, {down, down}, "entry0"},
      {"UpArrowFromTheEnd", {kKeyCtrlPgDn}, {up}, "entry1"},
      {"UpArrowAtTheStartStays", {kKeyCtrlPgUp}, {up, up}, "entry31"},
      {"DownArrowFromTheStart", {kKeyCtrlPgUp}, {down, down}, "entry29"},
  };
  const Point opener = at(button, {1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.input->setText("");
    terminal.pushMouse(InputKind::MousePress, opener.x, opener.y, kButtonLeft);
    terminal.pushMouse(InputKind::MouseRelease, opener.x, opener.y, 0);
    for (auto k : c.keys) terminal.pushKey(k);
    for (Point p : c.clicks) {
      terminal.pushMouse(InputKind::MousePress, p.x, p.y, kButtonLeft);
      terminal.pushMouse(InputKind::MouseRelease, p.x, p.y, 0);
    }
    terminal.pushKey(kKeyEnter);
    while (terminal.inputPending()) app.step();
    EXPECT_EQ(std::string_view(d.input->data), c.picked);
    EXPECT_EQ(historyCount(10), kHistoryCapacity);
  }
}

TEST_F(DialogControlsTest, TheWheelScrollsTheHistoryWindow) {
  for (int i = 0; i < kHistoryCapacity; ++i) historyAdd(10, "entry" + std::to_string(i));
  FindDialog d = buildFindDialog();
  show(d.dialog);
  // The window's list (7 rows, the newest entry first) starts on the line's row, its bar to the
  // right of it.
  const Point line = at(d.input);
  const Point list{line.x + 2, line.y + 3};
  const Point bar{line.x + 29, line.y + 3};
  struct Case {
    const char* name;
    Point over;
    std::vector<int> steps;  // -1 up, +1 down
    std::string picked;      // what Enter then puts in the line
  };
  const std::vector<Case> cases = {
      // The focus stays in view: dragged down to 3, then 6; it stays there on the way up.
      {"OverTheList", list, {1, 1, -1}, "entry25"},
      {"UpAtTheStart", list, {-1}, "entry31"},
      // The bar shows the focused entry: the wheel over it moves the focus three entries on.
      {"OverTheBar", bar, {1}, "entry28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.input->setText("");
    terminal.pushKey(kKeyDown);
    for (const int step : c.steps) terminal.pushWheel(c.over.x, c.over.y, step);
    terminal.pushKey(kKeyEnter);
    while (terminal.inputPending()) app.step();
    EXPECT_EQ(std::string_view(d.input->data), c.picked);
  }
}

TEST_F(DialogControlsTest, DialogColoursFollowTheChosenPalette) {
  const std::vector<std::pair<WindowColors, std::uint8_t>> cases = {
      {WindowColors::Gray, 0x70}, {WindowColors::Blue, 0x1E}, {WindowColors::Cyan, 0x3E}};
  for (const auto& [colors, attr] : cases) {
    SCOPED_TRACE(static_cast<int>(colors));
    auto* dialog = new Dialog({0, 0, 20, 6}, "c");
    dialog->colors = colors;
    auto* label = new StaticText({2, 2, 10, 3}, "static");
    dialog->insert(label);
    show(dialog);
    const Point p = at(label);
    EXPECT_EQ(text(p.x, p.y, 6), "static");
    EXPECT_EQ(cell(p.x, p.y).attr, attr);
    app.desktop->destroy(dialog);
  }
}

TEST_F(DialogControlsTest, ClickOnALabelFocusesItsControl) {
  FindDialog d = buildFindDialog();
  show(d.dialog);
  hit(kKeyTab);
  ASSERT_FALSE(d.input->state & StateFocused);
  const Point label = at(d.label, {3, 0});
  click(label.x, label.y);
  EXPECT_TRUE(d.input->state & StateFocused);
}

TEST_F(DialogControlsTest, InputLineMouseAndScrollArrows) {
  FindDialog d = buildFindDialog();
  show(d.dialog);
  const FindRecord in = findRecord(std::string(40, 'x') + "END", 0);
  d.dialog->setData(&in);
  hit(kKeyHome);
  const Point line = at(d.input);
  // Text runs past the right end: the right arrow shows it; the cursor is at the start.
  EXPECT_EQ(cell(line.x + 28, line.y).ch, kInputRightArrow);
  EXPECT_EQ(cell(line.x, line.y).ch, ' ');
  EXPECT_EQ(terminal.shownCursor().x, line.x + 1);
  // A click places the cursor; a drag selects, drawn in the selection colour.
  click(line.x + 5, line.y);
  EXPECT_EQ(d.input->curPos, 4);
  drag({line.x + 3, line.y}, {{line.x + 6, line.y}});
  EXPECT_EQ(d.input->selStart, 2);
  EXPECT_EQ(d.input->selEnd, 5);
  EXPECT_EQ(cell(line.x + 3, line.y).attr, 0x2F);
  EXPECT_EQ(cell(line.x + 6, line.y).attr, 0x1F);
  type("-");
  EXPECT_EQ(std::string_view(d.input->data), "xx-" + std::string(35, 'x') + "END");
}

TEST_F(DialogControlsTest, ButtonOfADisabledCommandIsGrayedAndDead) {
  constexpr std::uint16_t kCommand = 200;
  View::disableCommand(kCommand);
  auto* dialog = new LoggingDialog({0, 0, 30, 8}, "d");
  auto* button = new Button({2, 2, 12, 4}, "~G~o", kCommand, ButtonNormal);
  dialog->insert(new InputLine({2, 5, 20, 6}, 10));
  dialog->insert(button);
  show(dialog);
  const Point p = at(button);
  EXPECT_EQ(cell(p.x + 1, p.y).attr, 0x78);
  click(p.x + 1, p.y);
  hit(keyAlt('G'));
  EXPECT_TRUE(dialog->commands.empty());
  // Enabled again, the button follows once the change is announced.
  View::enableCommand(kCommand);
  settle();
  EXPECT_EQ(cell(p.x + 1, p.y).attr, 0x20);
  hit(keyAlt('G'));
  EXPECT_EQ(dialog->commands, std::vector<std::uint16_t>{kCommand});
}

TEST(DialogMonochrome, FocusedButtonIsMarkedAtItsEnds) {
  testing::FrameworkHarness h(80, 25, {}, PaletteKind::Monochrome);
  auto* dialog = new Dialog({0, 0, 30, 8}, "m");
  auto* ok = new Button({2, 2, 12, 4}, "O~K~", CmdOk, ButtonDefault);
  auto* no = new Button({14, 2, 24, 4}, "~N~o", CmdNo, ButtonNormal);
  dialog->insert(ok);
  dialog->insert(no);
  h.app.desktop->insert(dialog);
  h.app.flushScreen();
  const Point p = ok->makeGlobal({0, 0});
  EXPECT_EQ(h.cell(p.x, p.y).ch, 0x10);
  EXPECT_EQ(h.cell(p.x + 8, p.y).ch, 0x11);
  const Point q = no->makeGlobal({0, 0});
  EXPECT_EQ(h.cell(q.x, q.y).ch, ' ');
}

}  // namespace
}  // namespace quorlane::testing
