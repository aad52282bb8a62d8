// The editor's keys as data: a text with its cursor and selection marked, keys as a user types
// them (through the terminal decoder, the status line's first look and the window, as in the
// program), and the text that must come out. Together the cases press every entry of the three
// key maps, the prefixes with their second keys in every form, Shift with every motion, block
// marking, overwrite, typed control characters and pastes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/key_maps.h"
#include "editor/search_records.h"
#include "tests/editor/editor_screen.h"
#include "tests/editor/key_script.h"

namespace quorlane::testing {
namespace {

// Thirty lines "l00" to "l29", each ended by CR LF but the last; `[` at the start of line
// `anchor` and `|` at the start of line `cursor` (the end of the text for 30), the selection
// between them; no selection when the two are the same line.
std::string numbered(int anchor, int cursor) {
  std::string out;
  for (int line = 0; line <= 30; ++line) {
    if (line == cursor && cursor < anchor) out += "|[";
    if (line == anchor && anchor < cursor) out += '[';
    if (line == cursor && cursor > anchor) out += "]|";
    if (line == cursor && cursor == anchor) out += '|';
    if (line == anchor && anchor > cursor) out += ']';
    if (line == 30) break;
    out += 'l';
    out += static_cast<char>('0' + line / 10);
    out += static_cast<char>('0' + line % 10);
    if (line < 29) out += "\r\n";
  }
  return out;
}

struct KeyCase {
  std::string before;          // the text with its marks
  std::string keys;            // what is typed
  std::string after;           // the text that must come out
  std::string clip = {};       // the clipboard's marked text before, when it matters
  std::string clipAfter = {};  // and after, when checked
  std::string search = {};     // the search text; the find dialog answers with it
  std::string replace = {};    // the replace dialog's new text (replace all, no question)
};

// The dialogs of the key cases: find and replace answer with the case's texts.
struct KeyDialogs {
  static inline const KeyCase* current = nullptr;
  static std::uint16_t answer(std::uint16_t kind, void* info) {
    if (kind == DlgFind) {
      static_cast<FindRecord*>(info)->text.assign(current->search);
      return CmdOk;
    }
    if (kind == DlgReplace) {
      auto* record = static_cast<ReplaceRecord*>(info);
      record->text.assign(current->search);
      record->newText.assign(current->replace);
      record->options = SearchReplaceAll;
      return CmdOk;
    }
    return CmdCancel;
  }
};

void run(const KeyCase& c) {
  EditorScreen screen;
  KeyDialogs::current = &c;
  screen.globals.EditorDialogHook = KeyDialogs::answer;
  screen.globals.searchText = c.search;
  if (!c.clip.empty()) put(screen.clipboard, c.clip);
  put(*screen.editor, c.before);
  for (InputEvent& e : keyEvents(c.keys)) screen.harness.terminal.pushEvent(std::move(e));
  screen.harness.drain();
  EXPECT_TRUE(holds(*screen.editor, c.after)) << "before \"" << c.before << "\", keys " << c.keys;
  if (!c.clipAfter.empty()) {
    EXPECT_TRUE(holds(screen.clipboard, c.clipAfter)) << "clipboard after " << c.keys;
  }
  EXPECT_TRUE(invariantsHold(*screen.editor)) << c.keys;
}

void runAll(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) run(c);
}

TEST(EditorKeys, EveryEntryOfTheFirstMap) {
  // The view is 10 rows high, so a page is 9 lines.
  runAll({
      {"foo bar|", "<C-A>", "foo |bar"},
      {numbered(0, 0), "<C-C>", numbered(9, 9)},
      {"|ab", "<C-D>", "a|b"},
      {"ab\r\ncd|", "<C-E>", "ab|\r\ncd"},
      {"|foo bar", "<C-F>", "foo |bar"},
      {"a|bc", "<C-G>", "a|c"},
      {"ab|c", "<C-H>", "a|c"},
      {"ab|c", "<BS>", "a|c"},
      {"|axbx", "<C-L>", "a[x]|bx", {}, {}, "x"},
      {"|axbx", "<C-L><C-L>", "axb[x]|", {}, {}, "x"},
      {"  ab|cd", "<C-M>", "  ab\r\n  |cd"},
      {"  ab|cd", "<Enter>", "  ab\r\n  |cd"},
      {"  ab|", "<C-O><Enter>", "  ab\r\n|"},
      {"  ab|", "<C-O><C-O><Enter>", "  ab\r\n  |"},
      {numbered(20, 20), "<C-R>", numbered(11, 11)},
      {"a|b", "<C-S>", "|ab"},
      {"a|bc, de", "<C-T>", "a|de"},
      {"ab|", "cd<C-U>", "ab|"},
      {"|abc", "<C-V>x", "x|bc"},
      {"ab|\r\ncd", "<C-X>", "ab\r\ncd|"},
      {"ab\r\nc|d\r\nef", "<C-Y>", "ab\r\n|ef"},
      {"a|b", "<Left>", "|ab"},
      {"a|b", "<Right>", "ab|"},
      {"foo bar|", "<C-Left>", "foo |bar"},
      {"|foo bar", "<C-Right>", "foo |bar"},
      {"ab|cd", "<Home>", "|abcd"},
      {"ab|cd", "<End>", "abcd|"},
      {"ab\r\ncd|", "<Up>", "ab|\r\ncd"},
      {"ab|\r\ncd", "<Down>", "ab\r\ncd|"},
      {numbered(20, 20), "<PgUp>", numbered(11, 11)},
      {numbered(0, 0), "<PgDn>", numbered(9, 9)},
      {"ab\r\nc|d", "<C-PgUp>", "|ab\r\ncd"},
      {"a|b\r\ncd", "<C-PgDn>", "ab\r\ncd|"},
      {"|abc", "<Ins>x", "x|bc"},
      {"|abc", "<Ins><Ins>x", "x|abc"},
      {"a|bc", "<Del>", "a|c"},
      {"a|b", "<S-Ins>", "axy|b", "[xy|]"},
      {"a[bc|]d", "<S-Del>", "a|d", "[xy|]", "[bc|]"},
      {"a[bc|]d", "<C-Ins>", "a[bc|]d", "[xy|]", "[bc|]"},
      {"a[bc|]d", "<C-Del>", "a|d", "[xy|]", "[xy|]"},
  });
}

TEST(EditorKeys, EveryEntryOfThePrefixMaps) {
  runAll({
      // After Ctrl-Q.
      {"|abcb", "<C-Q>a", "axycxy|", {}, {}, "b", "xy"},
      {"a|b\r\ncd", "<C-Q>c", "ab\r\ncd|"},
      {"a|b\r\ncd", "<C-Q>d", "ab|\r\ncd"},
      {"|abc", "<C-Q>f", "a[b]|c", {}, {}, "b"},
      {"|abc", "<C-Q>F", "a[b]|c", {}, {}, "b"},
      {"|abc", "<C-Q><C-F>", "a[b]|c", {}, {}, "b"},
      {"ab\r\ncd|ef", "<C-Q>h", "ab\r\n|ef"},
      {"ab\r\nc|d", "<C-Q>r", "|ab\r\ncd"},
      {"ab\r\nc|d", "<C-Q>s", "ab\r\n|cd"},
      {"ab|cd\r\nef", "<C-Q>y", "ab|\r\nef"},
      // After Ctrl-K, the second key as a small letter, a capital or a Ctrl-letter.
      {"|abc", "<C-K>b<Right><Right>", "[ab|]c"},
      {"|abc", "<C-K>B<Right><Right>", "[ab|]c"},
      {"|abc", "<C-K><C-B><Right><Right>", "[ab|]c"},
      {"a|b", "<C-K>c", "axy|b", "[xy|]"},
      {"|abc", "<C-K>b<Right><C-K>h<Right>", "ab|c"},
      {"a[bc|]d", "<C-K>k", "a[bc|]d", "[xy|]", "[bc|]"},
      {"a[bc|]d", "<C-K>y", "a|d", "[xy|]", "[bc|]"},
  });
}

TEST(EditorKeys, APrefixIsUsedUpByTheNextKeyWhetherItMatchedOrNot) {
  runAll({
      // No Z after Ctrl-K: the z is typed as if no prefix had come.
      {"|", "<C-K>z", "z|"},
      {"|", "<C-K>Z", "Z|"},
      // A prefix does not chain: the Ctrl-Q after Ctrl-K is left alone, and f is typed.
      {"|", "<C-K><C-Q>f", "f|"},
      // The key after a prefix is not looked up again: a motion there does not move.
      {"|abc", "<C-Q><Right>f", "f|abc"},
  });
}

TEST(EditorKeys, ShiftWithEveryMotionExtendsTheSelection) {
  runAll({
      {"ab|c", "<S-Left>", "a|[b]c"},
      {"a|bc", "<S-Right>", "a[b|]c"},
      {"ab\r\ncd|", "<S-Up>", "ab|[\r\ncd]"},
      {"ab|\r\ncd", "<S-Down>", "ab[\r\ncd|]"},
      {"ab|cd", "<S-Home>", "|[ab]cd"},
      {"ab|cd", "<S-End>", "ab[cd|]"},
      {numbered(20, 20), "<S-PgUp>", numbered(20, 11)},
      {numbered(0, 0), "<S-PgDn>", numbered(0, 9)},
      {"foo bar|", "<C-S-Left>", "foo |[bar]"},
      {"|foo bar", "<C-S-Right>", "[foo |]bar"},
      {"ab\r\nc|d", "<C-S-PgUp>", "|[ab\r\nc]d"},
      {"a|b\r\ncd", "<C-S-PgDn>", "a[b\r\ncd|]"},
      // Three right, then four left: the selection turns round its anchor.
      {"01234|56789", "<S-Right><S-Right><S-Right>", "01234[567|]89"},
      {"01234|56789", "<S-Right><S-Right><S-Right><S-Left><S-Left><S-Left><S-Left>",
       "0123|[4]56789"},
      // A keypad key that reports its digit with Shift held (Num Lock on) moves all the same.
      {"ab|", "<key:4B34:S>", "a|[b]"},
      {"ab|", "<key:4737:S>", "|[ab]"},
      {"ab|", "<key:4B34>", "ab4|"},
  });
}

TEST(EditorKeys, BlockMarkingExtendsUntilItEnds) {
  runAll({
      {"|ab\r\ncd", "<C-K>b<Right><Down>", "[ab\r\nc|]d"},
      // A copy ends it; so does an edit.
      {"|abc", "<C-K>b<Right><C-K>k<Right>", "ab|c", {}, "[a|]"},
      {"|abc", "<C-K>b<Right>x<Right>", "xb|c"},
  });
}

TEST(EditorKeys, TypedCharactersInInsertAndOverwriteMode) {
  runAll({
      {"a|b", "xy", "axy|b"},
      {"a|b", "<Tab>", "a\t|b"},
      {"a|b", "<C-I>", "a\t|b"},
      {"|", "пр", "\xAF\xE0|"},
      // Overwrite replaces the character under the cursor, never the line break, and a
      // selection whole.
      {"|abc", "<Ins>x", "x|bc"},
      {"ab|\r\ncd", "<Ins>xy", "abxy|\r\ncd"},
      {"[ab|]c", "<Ins>x", "x|c"},
      {"|a\tb", "<Ins>xy", "xy|b"},
      // Keys without a character, and control characters, are left for the window and the
      // application.
      {"a|", "<Esc><F5><A-F1><C-Enter>", "a|"},
  });
}

TEST(EditorKeys, APasteIsOneEditWithItsOwnLineBreaks) {
  runAll({
      {"a|b", "<paste>x\ny</paste>", "ax\r\ny|b"},
      {"a|b", "<paste>x\r\ny\rz</paste>", "ax\r\ny\r\nz|b"},
      // No indentation is added, whatever auto-indent says.
      {"  a|", "<paste>x\ny</paste>", "  ax\r\ny|"},
      // It replaces the selection, and one undo takes it back whole.
      {"[ab|]c", "<paste>xy</paste>", "xy|c"},
      {"a|b", "<paste>x\ny\nz</paste><C-U>", "a|b"},
      // Characters CP866 has no place for never arrive.
      {"|", "<paste>a€b</paste>", "ab|"},
      // A prefix waiting is dropped.
      {"|", "<C-K><paste>b</paste>", "b|"},
  });
}

TEST(EditorKeys, APasteThatDoesNotFitIsRefusedOnceAndChangesNothing) {
  struct Case {
    std::uint16_t capacity;
    std::string paste;
  };
  std::string lines;  // 30000 line breaks: 70000 bytes once each is CR LF
  for (int i = 0; i < 20000; ++i) lines += "ab\r";
  for (const Case& c :
       {Case{64, std::string(40, 'x') + "\r" + std::string(40, 'y')}, Case{65520, lines}}) {
    EditorScreen screen({0, 0, 40, 12}, 80, 25, PaletteKind::Color, c.capacity);
    DialogRecorder dialogs;
    put(*screen.editor, "a[b|]c");
    InputEvent paste;
    paste.kind = InputKind::Paste;
    paste.text = c.paste;
    screen.harness.terminal.pushEvent(paste);
    screen.harness.drain();
    EXPECT_TRUE(holds(*screen.editor, "a[b|]c")) << c.capacity;
    EXPECT_EQ(dialogs.kinds, (std::vector<std::uint16_t>{DlgOutOfMemory})) << c.capacity;
  }
}

TEST(EditorKeys, OverwriteShowsTheBlockCursor) {
  EditorScreen screen;
  put(*screen.editor, "|abc");
  EXPECT_EQ(screen.harness.terminal.shownCursor().shape, CursorShape::Underline);
  screen.harness.key(kKeyIns);
  EXPECT_TRUE(screen.editor->overwriteMode);
  EXPECT_EQ(screen.harness.terminal.shownCursor().shape, CursorShape::Block);
  screen.harness.key(kKeyIns);
  EXPECT_EQ(screen.harness.terminal.shownCursor().shape, CursorShape::Underline);
}

TEST(EditorKeys, KeysTheEditorDoesNotKnowReachTheApplication) {
  EditorScreen screen;
  put(*screen.editor, "a|");
  struct Case {
    Event event;
    bool consumed;
  };
  for (const Case& c :
       {Case{Event::key(kKeyEsc), false}, Case{Event::key(keyF(5)), false},
        Case{Event::key(keyCtrl('c') & 0xFF00), false}, Case{Event::command(CmdCascade), false},
        Case{Event::command(CmdCursorLeft), true}, Case{Event::command(CmdFind), true},
        Case{Event::broadcast(CmdScrollBarChanged, nullptr), false},
        Case{Event::key(kKeyLeft), true}}) {
    Event e = c.event;
    screen.editor->handleEvent(e);
    EXPECT_EQ(e.what == EvNothing, c.consumed)
        << c.event.what << " " << c.event.keyDown.keyCode << " " << c.event.message.command;
    if (c.consumed) {
      EXPECT_EQ(e.message.info, screen.editor);
    }
  }
}

TEST(EditorKeys, TheMapsHoldTheirEntriesInOrder) {
  // The first match wins, so the order is part of the maps.
  static_assert(firstKeyMap.size() == 37 && ctrlQKeyMap.size() == 8 && ctrlKKeyMap.size() == 5);
  static_assert(lookupKey(firstKeyMap, kKeyEnter) == CmdBreakLine);
  static_assert(lookupKey(firstKeyMap, keyCtrl('m')) == CmdBreakLine);
  static_assert(lookupKey(firstKeyMap, kKeyBackspace) == CmdDeleteBack);
  static_assert(lookupKey(firstKeyMap, keyCtrl('k')) == (kPrefixCommand | kCtrlKPrefix));
  static_assert(lookupKey(firstKeyMap, kKeyTab) == 0);
  static_assert(lookupKey(firstKeyMap, 0x4B34) == 0);  // a scan code alone does not match
  static_assert(lookupKey(ctrlKKeyMap, 'b') == 0);     // the maps hold capitals
  EXPECT_EQ(lookupKey(ctrlQKeyMap, 0x2146), CmdFind);  // any scan code with the character
}

}  // namespace
}  // namespace quorlane::testing
