// Lines, columns, words and line motion, each with the gap in several places, since every scan
// runs over both sides of it.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/editor_fixture.h"

namespace quorlane::testing {
namespace {

class EditorNavigation : public EditorTest {};

using Offset = std::uint16_t;

// An editor holding `text`, its cursor (and gap) at `gap`.
struct Text {
  FixedEditor editor{4096};
  Text(const std::string& text, Offset gap) {
    load(editor, text);
    editor.setCursor(gap, 0);
  }
};

enum class Scan { LineStart, LineEnd, NextChar, PrevChar, NextLine, PrevLine, NextWord, PrevWord };

Offset run(const EditorView& e, Scan scan, Offset p) {
  switch (scan) {
    case Scan::LineStart:
      return e.storage().lineStartOf(p);
    case Scan::LineEnd:
      return e.storage().lineEndOf(p);
    case Scan::NextChar:
      return e.storage().nextCharOffset(p);
    case Scan::PrevChar:
      return e.storage().prevCharOffset(p);
    case Scan::NextLine:
      return e.storage().nextLineOffset(p);
    case Scan::PrevLine:
      return e.storage().prevLineOffset(p);
    case Scan::NextWord:
      return e.storage().nextWordOffset(p);
    case Scan::PrevWord:
      return e.storage().prevWordOffset(p);
  }
  return 0;
}

TEST_F(EditorNavigation, ScansGiveTheSameAnswerWhereverTheGapIs) {
  const struct {
    const char* text;
    Scan scan;
    Offset from;
    Offset expected;
  } cases[] = {
      {"ab\r\ncd", Scan::NextChar, 2, 4},  // CR LF is one step
      {"ab\r\ncd", Scan::PrevChar, 4, 2},
      {"ab\r\ncd", Scan::LineEnd, 0, 2},
      {"ab\r\ncd", Scan::LineEnd, 2, 2},  // a CR at P itself
      {"ab\r\ncd", Scan::LineEnd, 4, 6},  // the last line ends at the end of the text
      {"ab\r\ncd", Scan::LineStart, 5, 4},
      {"ab\r\ncd", Scan::LineStart, 2, 0},
      {"ab\rcd", Scan::LineStart, 4, 3},    // a lone CR
      {"ab\n\ncd", Scan::LineStart, 5, 0},  // a lone LF is an ordinary character
      {"ab\n\ncd", Scan::NextChar, 2, 3},
      {"ab\r", Scan::NextChar, 2, 3},  // the last byte
      {"a\r\n", Scan::PrevChar, 1, 0},
      {"ab\r\ncd\r\nef", Scan::NextLine, 1, 4},
      {"ab\r\ncd\r\nef", Scan::NextLine, 9, 10},  // the last line: the end of the text
      {"ab\r\ncd\r\nef", Scan::PrevLine, 8, 4},
      {"ab\r\ncd\r\nef", Scan::PrevLine, 9, 8},  // from inside a line: that line's start
      {"ab\r\ncd\r\nef", Scan::PrevLine, 0, 0},
      {"foo, bar", Scan::NextWord, 0, 5},
      {"foo, bar", Scan::PrevWord, 8, 5},
      {"foo, bar", Scan::PrevWord, 5, 0},
      {"foo, bar", Scan::NextWord, 5, 8},
      {"ab  \r\n  cd", Scan::NextWord, 2, 8},  // word motion crosses line breaks
      {"ab  \r\n", Scan::NextWord, 2, 6},      // or stops at the end of the text
      {"a_1 x", Scan::NextWord, 0, 4},         // digits and underscore are word characters
      {"\xAF\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0", Scan::NextWord, 0, 7},  // Cyrillic letters too
      {"\xAF\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0", Scan::PrevWord, 10, 7},
      {"\xAF\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0", Scan::PrevWord, 7, 0},
      {"ab\xC4\xC4"
       "cd",
       Scan::NextWord, 0, 4},  // box-drawing bytes are not
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    for (std::size_t gap = 0; gap <= text.size(); ++gap) {
      Text t(text, static_cast<Offset>(gap));
      EXPECT_EQ(run(t.editor, c.scan, c.from), c.expected)
          << "scan " << static_cast<int>(c.scan) << " from " << c.from << " in text of "
          << text.size() << " bytes, gap at " << gap;
    }
  }
}

TEST_F(EditorNavigation, ColumnsExpandTabsToMultiplesOfEight) {
  Text t("a\tb\t\tc", 3);
  const struct {
    Offset p;
    int column;
  } columns[] = {{0, 0}, {1, 1}, {2, 8}, {3, 9}, {4, 16}, {5, 24}, {6, 25}};
  for (const auto& c : columns) EXPECT_EQ(t.editor.storage().columnAt(0, c.p), c.column) << c.p;

  Text tab("a\tb", 1);
  const struct {
    int column;
    Offset p;
  } offsets[] = {{0, 0}, {1, 1}, {4, 1}, {7, 1}, {8, 2}, {9, 3}, {100, 3}, {-1, 0}};
  for (const auto& c : offsets)
    EXPECT_EQ(tab.editor.storage().offsetAtColumn(0, c.column), c.p) << c.column;
}

TEST_F(EditorNavigation, OffsetAtColumnStopsAtTheLineEnd) {
  Text t("abc\r\ndefgh", 7);
  EXPECT_EQ(t.editor.storage().offsetAtColumn(0, 10), 3);
  EXPECT_EQ(t.editor.storage().offsetAtColumn(5, 10), 10);
  EXPECT_EQ(t.editor.storage().offsetAtColumn(5, 2), 7);
}

TEST_F(EditorNavigation, MoveLinesKeepsTheColumnItStartsFrom) {
  // Lines: "0123456789ab" (0), "xyz" (14), "long line here" (19), "\tTabbed" (35), "end" (44).
  const std::string text = "0123456789ab\r\nxyz\r\nlong line here\r\n\tTabbed\r\nend";
  const struct {
    const char* name;
    Offset from;
    int count;
    Offset expected;
  } cases[] = {
      {"down onto a shorter line ends at its end", 10, 1, 17},
      {"down over a short line keeps the start column", 10, 2, 29},
      {"from the short line the shorter column is kept", 17, 1, 22},
      {"up from the first line goes to offset 0", 5, -1, 0},
      {"up from a line start on the first line", 0, -3, 0},
      {"down from the last line goes to the end", 45, 1, 47},
      {"down many lines stops at the end", 3, 100, 47},
      {"up many lines stops at offset 0", 46, -100, 0},
      {"a column inside a tab lands on the tab", 22, 1, 35},
      {"column 8 is just after the tab", 27, 1, 36},
      {"count 0 stays", 20, 0, 20},
      {"up two lines", 47, -2, 22},
  };
  for (const auto& c : cases)
    for (Offset gap : {Offset{0}, Offset{16}, Offset{47}}) {
      Text t(text, gap);
      EXPECT_EQ(t.editor.storage().moveLines(c.from, c.count), c.expected)
          << c.name << ", gap at " << gap;
    }
}

TEST_F(EditorNavigation, TextOfOnlyLineBreaksHasOneLineMoreThanBreaks) {
  // 65520 CR bytes: the largest text, every byte a line end.
  FixedEditor editor(65520);
  load(editor, std::string(65520, '\r'));
  EXPECT_EQ(editor.textExtent.y, 65521);
  EXPECT_EQ(editor.storage().lineEndOf(0), 0);
  EXPECT_EQ(editor.storage().nextLineOffset(0), 1);
  EXPECT_EQ(editor.storage().moveLines(0, 40000), 40000);

  editor.setCursor(65520, 0);
  EXPECT_EQ(editor.cursorPos, (Point{0, 65520}));
  EXPECT_EQ(editor.storage().lineStartOf(65520), 65520);
  EXPECT_EQ(editor.storage().prevLineOffset(65520), 65519);
  EXPECT_EQ(editor.storage().moveLines(65520, -65520), 0);
  EXPECT_EQ(editor.storage().moveLines(65520, 1), 65520);
  EXPECT_EQ(editor.storage().prevWordOffset(65520), 0);
  EXPECT_TRUE(invariantsHold(editor));

  editor.setCursor(editor.storage().moveLines(editor.storage().cursorOffset(), -30000), 0);
  EXPECT_EQ(editor.storage().cursorOffset(), 35520);
  EXPECT_EQ(editor.cursorPos.y, 35520);
  editor.setCursor(editor.storage().nextWordOffset(editor.storage().cursorOffset()), 0);
  EXPECT_EQ(editor.storage().cursorOffset(), 65520);
  editor.setCursor(0, 0);
  EXPECT_EQ(editor.cursorPos, (Point{0, 0}));
  EXPECT_TRUE(invariantsHold(editor));
}

}  // namespace
}  // namespace quorlane::testing
