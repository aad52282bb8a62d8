// What the terminal brings the built program besides keys: mouse drags and double clicks that
// select lines, the wheel, a bracketed paste, and a change of the terminal's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/quorlane_session.h"

namespace quorlane::testing {
namespace {

// "line 1\r\n" to "line <count>\r\n".
std::string numberedLines(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\r\n";
  return text;
}

// The screen cell of a text position (zero-based line and column) in a window over the whole
// desktop that shows its text from the start.
Point cellOf(int line, int column) {
  return {kTextOrigin.x + column, kTextOrigin.y + line};
}

class QuorlaneInputTest : public ::testing::Test {
 protected:
  QuorlaneSession& start(const std::string& bytes, PtyOptions terminal = {}) {
    writeFile(dir / "text.txt", bytes);
    session =
        std::make_unique<QuorlaneSession>(QuorlaneOptions{{"text.txt"}, dir.path(), terminal});
    EXPECT_TRUE(session->waitReady()) << dump(session->screen());
    EXPECT_TRUE(session->waitFor([&] { return !session->textLine(0).empty(); }))
        << dump(session->screen());
    return *session;
  }

  // The attribute of each of the first `count` text cells of a line.
  std::vector<int> lineAttributes(int line, int count) {
    return attributesAt(session->screen(), kTextOrigin.x, kTextOrigin.y + line, count);
  }

  // Saves with F2 and waits for the file to hold `bytes`.
  void saveAndExpect(const std::string& bytes) {
    session->press("F2");
    EXPECT_TRUE(session->waitForFile("text.txt", bytes))
        << ::testing::PrintToString(session->readFile("text.txt"));
  }

  ScratchDirectory dir;
  std::unique_ptr<QuorlaneSession> session;
};

TEST_F(QuorlaneInputTest, ADragSelectsTheLinesItCrosses) {
  QuorlaneSession& s = start(numberedLines(6));
  const std::vector<int> plain = lineAttributes(0, 6);
  // From the start of line 2 down to the start of line 4: lines 2 and 3 whole.
  s.drag(cellOf(1, 0), cellOf(3, 0));
  ASSERT_TRUE(s.waitFor([&] {
    return lineAttributes(1, 6) != plain && lineAttributes(2, 6) == lineAttributes(1, 6) &&
           lineAttributes(3, 6) == plain && lineAttributes(0, 6) == plain;
  })) << dump(s.screen());
  EXPECT_EQ(s.indicatorText(), "4:1");
  // The selection is what the editor takes: Shift-Del cuts those two lines.
  s.press("Shift-Del");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(1) == "line 4" && s.textLine(0) == "line 1"; }))
      << dump(s.screen());
  saveAndExpect("line 1\r\nline 4\r\nline 5\r\nline 6\r\n");
}

TEST_F(QuorlaneInputTest, ADoubleClickSelectsTheWholeLine) {
  QuorlaneSession& s = start(numberedLines(6));
  const std::vector<int> plain = lineAttributes(0, 6);
  s.click(cellOf(4, 3));
  s.click(cellOf(4, 3));
  ASSERT_TRUE(s.waitFor([&] {
    return lineAttributes(4, 6) != plain && lineAttributes(3, 6) == plain &&
           lineAttributes(5, 6) == plain;
  })) << dump(s.screen());
  s.press("Ctrl-Del");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(4) == "line 6"; })) << dump(s.screen());
  saveAndExpect("line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 6\r\n");
}

TEST_F(QuorlaneInputTest, TheWheelScrollsTheTextUnderThePointer) {
  QuorlaneSession& s = start(numberedLines(60));
  s.wheel(cellOf(5, 10), true);
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "line 4"; })) << dump(s.screen());
  s.wheel(cellOf(5, 10), true);
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "line 7"; })) << dump(s.screen());
  s.wheel(cellOf(5, 10), false);
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "line 4"; })) << dump(s.screen());
  // Scrolling moves the view, not the cursor.
  EXPECT_EQ(s.indicatorText(), "1:1");
}

TEST_F(QuorlaneInputTest, APasteGoesInAsOneChangeThatOneUndoTakesBack) {
  QuorlaneSession& s = start("end\r\n");
  s.paste("alpha\nбета\n");
  ASSERT_TRUE(s.waitFor([&] {
    return s.textLine(0) == "alpha" && s.textLine(1) == "бета" && s.textLine(2) == "end" &&
           s.indicatorText() == "3:1";
  })) << dump(s.screen());
  s.press("Alt-Backspace");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "end" && s.indicatorText() == "1:1"; }))
      << dump(s.screen());
  s.paste("alpha\nбета\n");
  ASSERT_TRUE(s.waitFor([&] { return s.textLine(1) == "бета"; })) << dump(s.screen());
  saveAndExpect("alpha\r\n\xA1\xA5\xE2\xA0\r\nend\r\n");
}

// The clock's place: the last nine columns of the top row, the time and a blank.
bool showsClockAtTheRightEnd(QuorlaneSession& s) {
  const int columns = s.screen().columns();
  const std::u32string clock = textAt(s.screen(), columns - 9, 0, 9);
  return clock[2] == U':' && clock[5] == U':' && clock[0] >= U'0' && clock[0] <= U'2' &&
         clock[7] >= U'0' && clock[7] <= U'9' && clock[8] == U' ';
}

// The window covers the whole desktop of a screen of that size, its last text line shown.
bool showsWindowFilling(QuorlaneSession& s, int columns, int rows) {
  const VirtualScreen& screen = s.screen();
  return screen.columns() == columns && screen.rows() == rows &&
         s.row(0).rfind(kMenuBarText, 0) == 0 && showsClockAtTheRightEnd(s) &&
         s.row(rows - 1).rfind(kStatusLineStart, 0) == 0 && screen.cell(0, 1).ch == U'\u2554' &&
         screen.cell(columns - 1, 1).ch == U'\u2557' && screen.cell(0, rows - 2).ch == U'\u255A' &&
         screen.cell(columns - 1, rows - 2).ch == U'\u2518' &&
         s.textLine(rows - 5) == "line " + std::to_string(rows - 4);
}

TEST_F(QuorlaneInputTest, AResizeRedrawsTheScreenAtTheNewSizeWithTheWindowFollowing) {
  QuorlaneSession& s = start(numberedLines(40));
  ASSERT_TRUE(s.waitFor([&] { return showsWindowFilling(s, 80, 25); })) << dump(s.screen());
  for (const Point size : {Point{100, 30}, Point{60, 20}, Point{80, 25}}) {
    s.resize(size.x, size.y);
    EXPECT_TRUE(s.waitFor([&] { return showsWindowFilling(s, size.x, size.y); }))
        << size.x << "x" << size.y << dump(s.screen());
  }
  // The program goes on at the new size: a key still reaches the window.
  s.type("z");
  EXPECT_TRUE(s.waitFor([&] { return s.textLine(0) == "zline 1"; })) << dump(s.screen());
}

}  // namespace
}  // namespace quorlane::testing
