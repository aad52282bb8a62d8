// The Cyrillic repairs on the byte examples they exist for, and what they leave alone.
#include <gtest/gtest.h>

#include <string>

#include "editor/code_table.h"
#include "tests/editor/editor_fixture.h"

namespace quorlane::testing {
namespace {

class EditorConversion : public EditorTest {};

enum class Repair { FromWin, FromKoi8, KeyboardLayout, Lookalikes };

void apply(EditorView& editor, Repair repair) {
  switch (repair) {
    case Repair::FromWin:
      editor.convertFromWin();
      break;
    case Repair::FromKoi8:
      editor.convertFromKoi8();
      break;
    case Repair::KeyboardLayout:
      editor.fixKeyboardLayout();
      break;
    case Repair::Lookalikes:
      editor.applyLookalikeSubstitution();
      break;
  }
}

TEST_F(EditorConversion, RepairsRewriteTheBytesOfTheirTables) {
  const struct {
    const char* name;
    Repair repair;
    std::string text;
    // The layout repair works on a selection alone, as its case without one shows; the others take
    // the whole text when nothing is selected.
    bool selectAll;
    std::string result;
  } cases[] = {
      {"Windows-1251 letters", Repair::FromWin, "\xC0\xE0\xFF", false, "\x80\xA0\xEF"},
      {"Windows-1251 signs", Repair::FromWin, "\xAB\xBB\xB9\x96\x97\xA0\x82\x84\xA8", false,
       "\x22\x22\xFC\x2D\x2D\xFF\xF0\xF1\xA8"},
      {"ASCII stays", Repair::FromWin, "Hello, \"world\" - 1", false, "Hello, \"world\" - 1"},
      {"a CP866 text is taken for Windows-1251", Repair::FromWin, "\xE0", false, "\xA0"},
      {"KOI8-R letters", Repair::FromKoi8, "\xE1\xC1\xF1\xD1", false, "\x80\xA0\x9F\xEF"},
      {"KOI8-R signs", Repair::FromKoi8, "\x82\x84\xBE\xA0\"-", false, "\xF0\xF1\xFC\xFF\"-"},
      {"Latin layout to Russian", Repair::KeyboardLayout, "Ghbdtn", true,
       "\x8F\xE0\xA8\xA2\xA5\xE2"},
      {"layout signs", Repair::KeyboardLayout, ",/&*%`~@?", true, "\xA1/.;:()\"/"},
      {"layout without a selection changes nothing", Repair::KeyboardLayout, "Ghbdtn", false,
       "Ghbdtn"},
      {"look-alike letters", Repair::Lookalikes, "\x8D\xE3\xE0\x8E\xE1", false, "Hyp\x8E\xE1"},
  };
  for (const auto& c : cases) {
    // Puts the gap before, inside and after the text: for the six bytes of "Ghbdtn" at 0, 3 and 6.
    // The result must not depend on it.
    for (std::uint16_t gap : {std::uint16_t{0}, static_cast<std::uint16_t>(c.text.size() / 2),
                              static_cast<std::uint16_t>(c.text.size())}) {
      FixedEditor editor(256);
      load(editor, c.text);
      // A selection leaves the cursor at one of its ends, so in these cases the gap is at the
      // start or the end, not in the middle.
      if (c.selectAll)
        editor.setSelection(0, static_cast<std::uint16_t>(c.text.size()), gap == 0);
      else
        editor.setCursor(gap, 0);
      apply(editor, c.repair);
      EXPECT_EQ(textOf(editor), c.result) << c.name << ", gap at " << gap;
    }
  }
}

TEST_F(EditorConversion, OnlyTheSelectionIsRepairedAndNothingElseChanges) {
  for (Repair repair : {Repair::FromWin, Repair::KeyboardLayout}) {
    FixedEditor editor(64);
    // Once a byte is typed at 2, the selection 3 to 6 covers C0 E0 G. The typed C0 before it and
    // the C0 that ends the text are bytes FromWin would change if it overran the selection.
    load(editor, "ab\xC0\xE0GhTail\xC0");
    editor.setCursor(2, 0);
    editor.insertText("\xC0", 1, false);  // an edit to undo afterwards
    editor.modified = false;
    editor.setSelection(3, 6, true);  // the cursor stays: the undo step goes on
    // The gap's raw bytes are kept to compare afterwards: a repair that ran through the gap
    // instead of round it would alter them.
    const std::string gap(editor.storage().block() + editor.storage().cursorOffset(),
                          editor.storage().gapLength());
    editor.beginUpdate();
    // Cleared inside the update, so the flag read before endUpdate can come only from the repair.
    editor.pendingUpdate = 0;
    apply(editor, repair);
    EXPECT_EQ(editor.pendingUpdate, RedrawView);
    editor.endUpdate();
    const std::string text = textOf(editor);
    EXPECT_EQ(text.substr(0, 3), "ab\xC0");
    EXPECT_EQ(text.substr(6), "hTail\xC0");
    // FromWin turns C0 E0 into 80 A0, and the layout repair turns G into 8F, so the three bytes
    // differ either way.
    EXPECT_NE(text.substr(3, 3), "\xC0\xE0G");
    EXPECT_EQ(std::string(editor.storage().block() + editor.storage().cursorOffset(),
                          editor.storage().gapLength()),
              gap);
    EXPECT_EQ(editor.selectionStart, 3);
    EXPECT_EQ(editor.selectionEnd, 6);
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(editor.storage().undoInserted(), 1);
    editor.undoLastChange();  // undoes the typing, not the repair
    // Undo takes out the byte typed at 2 and nothing else, so the rest keeps its repaired form.
    EXPECT_EQ(textOf(editor), text.substr(0, 2) + text.substr(3));
  }
}

TEST_F(EditorConversion, EmptyTextIsRedrawnAndUnchanged) {
  FixedEditor editor(64);
  editor.beginUpdate();
  editor.pendingUpdate = 0;
  editor.convertFromKoi8();
  EXPECT_EQ(editor.pendingUpdate, RedrawView);
  editor.endUpdate();
  EXPECT_EQ(editor.storage().textLength(), 0);
}

TEST_F(EditorConversion, TablesHold72CharactersAndPairFirstPositions) {
  // Byte 0 of a table is its count of characters; table numbers start at 1.
  for (std::uint8_t table = 1; table <= kCodeTableCount; ++table)
    EXPECT_EQ(codeTable(table)[0], 72);
  // CP866 holds the double quote and the dash twice: mapping back takes the first position.
  const ByteMap back = pairTables(codeTable(CodeTableCp866), codeTable(CodeTableWin1251));
  // AB and BB both become 22 going the other way, and 96 and 97 both 2D, so the lower of each pair
  // is expected.
  EXPECT_EQ(back[0x22], 0xAB);
  EXPECT_EQ(back[0x2D], 0x96);
  EXPECT_EQ(back[0x41], 0x41);
}

TEST_F(EditorConversion, LookalikesOverALongText) {
  // The text is 40000 bytes, past 32767, so 16-bit offsets reach its end only if they are
  // unsigned.
  FixedEditor editor(40960);
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "\x8D\xE3\xE0q";
  load(editor, text);
  // 20001 is 4 * 5000 + 1, so the gap splits a group after its first letter.
  editor.setCursor(20001, 0);
  editor.applyLookalikeSubstitution();
  std::string expected;
  for (int i = 0; i < 10000; ++i) expected += "Hypq";
  EXPECT_EQ(textOf(editor), expected);
}

}  // namespace
}  // namespace quorlane::testing
