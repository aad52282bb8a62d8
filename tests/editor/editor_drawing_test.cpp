// What an editor puts on the screen, cell by cell with its colours: tabs, long lines, the
// selection and the rest of a row after its line, the rows after the text, control bytes; that a
// change within a line repaints that row alone; and the cursor, the bars and the indicator that
// follow each change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_screen.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {
namespace {

// Normal and selected text in a blue window on the colour display.
const ColourKey kColours{{'n', 0x17}, {'s', 0x71}};

// The editor is 38 columns by 10 rows, at screen column 1, row 2.
constexpr int kWidth = 38;

// A row of the view: `text`, then blanks to the width.
std::string row(std::string_view text) {
  std::string out(text);
  out.resize(kWidth, ' ');
  return out;
}
// The colour letters of such a row: `letters`, the last of them repeated to the width.
std::string colours(std::string_view letters) {
  std::string out(letters);
  out.resize(kWidth, letters.back());
  return out;
}

struct EditorDrawing : ::testing::Test {
  EditorScreen screen;
  EditorView& editor = *screen.editor;

  ::testing::AssertionResult shows(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<GoldenRow> golden;
    for (const auto& [text, letters] : rows) golden.push_back({text, letters});
    return screenShows(screen.shown(), 1, 2, golden, kColours);
  }
};

TEST_F(EditorDrawing, TabsReachTheNextMultipleOfEight) {
  put(editor, "|\tx\r\nabcde\ty\r\n\t\tz");
  EXPECT_TRUE(shows({{row("        x"), colours("n")},
                     {row("abcde   y"), colours("n")},
                     {row("                z"), colours("n")}}));
}

TEST_F(EditorDrawing, ALongLineShowsItsFirst256ColumnsWhateverTheScroll) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += static_cast<char>('0' + i % 10);
  put(editor, "|" + line + "\r\nshort");
  EXPECT_TRUE(shows({{line.substr(0, kWidth), colours("n")}, {row("short"), colours("n")}}));
  // At the end of the line the view scrolls as far as it goes: columns 218 to 255.
  screen.harness.key(kKeyEnd);
  EXPECT_EQ(editor.scrollPos.x, 256 - kWidth);
  EXPECT_TRUE(shows({{line.substr(256 - kWidth, kWidth), colours("n")}, {row(""), colours("n")}}));
}

TEST_F(EditorDrawing, TheRestOfARowIsSelectedWhenTheSelectionRunsPastItsLineBreak) {
  struct Case {
    std::string_view marked;
    std::string_view row0, row1;  // colour letters of the first two rows
  };
  for (const Case& c : {
           // Ends after the CR LF: the rest of the first row is selected.
           Case{"a[b\r\n]|cd", "ns", "n"},
           Case{"a|[b\r\n]cd", "ns", "n"},
           // Ends before the CR: the rest of the row is not.
           Case{"a[b]|\r\ncd", "nsn", "n"},
           // Runs into the second line, whose rest is not selected.
           Case{"a[b\r\nc]|d", "ns", "sn"},
           // Ends at the end of the text: what follows is no longer text.
           Case{"ab\r\n[cd]|", "n", "ssn"},
       }) {
    put(editor, c.marked);
    EXPECT_TRUE(shows({{row("ab"), colours(c.row0)}, {row("cd"), colours(c.row1)}})) << c.marked;
  }
}

TEST(EditorDrawingRefused, ASelectionARefusedInsertionEmptiedIsNotDrawn) {
  // Four bytes of room, all taken: typing over "bc" needs room to keep them for undo.
  EditorScreen screen({0, 0, 40, 12}, 80, 25, PaletteKind::Color, 4);
  DialogRecorder dialogs;
  put(*screen.editor, "a[bc]|d");
  screen.harness.key('x');
  ASSERT_EQ(dialogs.kinds, (std::vector<std::uint16_t>{DlgOutOfMemory}));
  ASSERT_FALSE(screen.editor->hasSelection());
  screen.editor->drawView();
  EXPECT_TRUE(screenShows(screen.shown(), 1, 2, {{"abcd ", "nnnnn"}}, kColours));
}

TEST_F(EditorDrawing, RowsAfterTheTextAreBlankInTheNormalColour) {
  put(editor, "[one\r\ntwo\r\n]|");
  std::vector<std::pair<std::string, std::string>> rows{{row("one"), colours("s")},
                                                        {row("two"), colours("s")}};
  for (int i = 2; i < 10; ++i) rows.emplace_back(row(""), colours("n"));
  EXPECT_TRUE(shows(rows));
}

TEST_F(EditorDrawing, ControlBytesShowTheirGlyphsAndOnlyCrLfBreaksTheLine) {
  put(editor, "|a\nb\x01\x0F\r\n\rc\r\r\nd");
  EXPECT_TRUE(shows({{row("a◙b☺☼"), colours("n")},
                     {row(""), colours("n")},
                     {row("c"), colours("n")},
                     {row(""), colours("n")},
                     {row("d"), colours("n")}}));
}

TEST_F(EditorDrawing, AChangeWithinALineRepaintsThatRowAlone) {
  put(editor, "ab|\r\ncd\r\nef");
  screen.shown();
  // Paint over the other rows behind the editor's back: a change in the first line must leave
  // them be.
  ScreenBuffer& painted = screen.harness.terminal.screen();
  painted.at(1, 3) = Cell{'#', 0x4E};
  painted.at(30, 4) = Cell{'#', 0x4E};
  screen.harness.key('x');
  EXPECT_TRUE(shows({{row("abx"), colours("n")}, {"#d", "  "}}));
  EXPECT_EQ(screen.harness.terminal.shownCell(30, 4).ch, '#');
  // A line break changes every row after it: the whole view is drawn.
  screen.harness.key(kKeyEnter);
  EXPECT_TRUE(shows({{row("abx"), colours("n")},
                     {row(""), colours("n")},
                     {row("cd"), colours("n")},
                     {row("ef"), colours("n")}}));
}

TEST_F(EditorDrawing, TheCursorTheBarsAndTheIndicatorFollowEachChange) {
  const ColourKey frame{{'f', 0x1F}};
  put(editor, "|");
  EXPECT_TRUE(screenShows(screen.shown(), 2, 12, {{"═════ 1:1 ════", "ffffffffffffff"}}, frame));
  screen.harness.key('x');
  EXPECT_TRUE(screenShows(screen.shown(), 2, 12, {{"☼════ 1:2 ════", "ffffffffffffff"}}, frame));
  EXPECT_EQ(screen.harness.terminal.shownCursor().x, 2);
  EXPECT_EQ(screen.harness.terminal.shownCursor().y, 2);
  // Line 120, column 45 of a long text: the view scrolls and the numbers grow to the left.
  std::string text;
  for (int i = 0; i < 130; ++i) text += std::string(60, 'a') + "\r\n";
  put(editor, "|" + text);
  editor.beginUpdate();
  editor.setCursor(static_cast<std::uint16_t>(119 * 62 + 44), 0);
  editor.keepCursorVisible(false);
  editor.endUpdate();
  EXPECT_EQ(editor.scrollPos.y, 110);
  EXPECT_EQ(editor.scrollPos.x, 45 - kWidth);
  EXPECT_TRUE(screenShows(screen.shown(), 2, 12, {{"═══ 120:45 ═══"}}));
  EXPECT_EQ(screen.vBar->value, editor.scrollPos.y);
  EXPECT_EQ(screen.vBar->maxVal, 131 - 10);
  EXPECT_EQ(screen.hBar->value, editor.scrollPos.x);
  EXPECT_EQ(screen.hBar->maxVal, 256 - kWidth);
  EXPECT_EQ(screen.harness.terminal.shownCursor().x, 1 + editor.cursorPos.x - editor.scrollPos.x);
  EXPECT_EQ(screen.harness.terminal.shownCursor().y, 2 + editor.cursorPos.y - editor.scrollPos.y);
}

TEST(EditorDrawingWide, AViewWiderThan256ColumnsShowsAsMuchAsItIsWide) {
  // A 302-column screen, the window across it: the editor is 300 columns wide.
  EditorScreen screen({0, 0, 302, 6}, 302, 10);
  std::string line(297, 'x');
  put(*screen.editor, "|" + line + "\tyz\r\n" + std::string(299, 'w') + "\t");
  std::string first = line + "   ";
  std::string second = std::string(299, 'w') + " ";
  EXPECT_TRUE(screenShows(screen.shown(), 1, 2, {{first}, {second}}));
}

TEST(EditorDrawingNarrow, AViewLeftNoColumnsDrawsNothingWhereverItIsScrolled) {
  // A window one column wide leaves its editor -1 columns wide.
  EditorScreen screen({0, 0, 1, 6});
  EditorView& editor = *screen.editor;
  put(editor, "abcdef|");
  editor.keepCursorVisible(false);
  ASSERT_GT(editor.scrollPos.x, 0);
  const ScreenBuffer before = screen.shown();
  editor.drawView();
  EXPECT_TRUE(before == screen.shown());
}

TEST(EditorDrawingPalettes, TextAndSelectionTakeTheWindowsColours) {
  struct Case {
    PaletteKind kind;
    std::uint8_t normal, selected;
  };
  for (const Case& c :
       {Case{PaletteKind::Color, 0x17, 0x71}, Case{PaletteKind::BlackWhite, 0x07, 0x70},
        Case{PaletteKind::Monochrome, 0x07, 0x70}}) {
    EditorScreen screen({0, 0, 40, 12}, 80, 25, c.kind);
    put(*screen.editor, "a[b]|c");
    EXPECT_TRUE(
        screenShows(screen.shown(), 1, 2, {{"abc ", "nsnn"}}, {{'n', c.normal}, {'s', c.selected}}))
        << static_cast<int>(c.kind);
  }
}

}  // namespace
}  // namespace quorlane::testing
