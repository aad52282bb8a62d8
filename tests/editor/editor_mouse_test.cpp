// The mouse in an editor: clicks, double clicks that select whole lines, drags that extend the
// selection from the press, a held button outside the view that scrolls it step by step, the
// wheel, and the scroll bars the editor follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_screen.h"

namespace quorlane::testing {
namespace {

constexpr std::string_view kFourLines = "line0\r\nline1\r\nline2\r\nline3\r\n";

// Thirty lines "l00" to "l29" ended by CR LF.
std::string thirtyLines() {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += "l" + std::to_string(i / 10) + std::to_string(i % 10) + "\r\n";
  return text;
}

struct EditorMouse : ::testing::Test {
  EditorScreen screen;
  EditorView& editor = *screen.editor;
  FrameworkHarness& harness = screen.harness;

  void press(Point at, std::uint8_t modifiers = 0) {
    harness.terminal.pushMouse(InputKind::MousePress, at.x, at.y, kButtonLeft, modifiers);
  }
  void moveTo(Point at) {
    harness.terminal.pushMouse(InputKind::MouseMove, at.x, at.y, kButtonLeft);
  }
  void release(Point at) {
    harness.terminal.pushMouse(InputKind::MouseRelease, at.x, at.y, 0);
    harness.drain();
  }
  void click(Point at, std::uint8_t modifiers = 0) {
    press(at, modifiers);
    release(at);
  }
};

TEST_F(EditorMouse, AClickPlacesTheCursorWhereTheTextIs) {
  put(editor, "|ab\tc\r\nxy");
  struct Case {
    Point cell;
    std::string_view after;
  };
  for (const Case& c : {Case{{1, 0}, "a|b\tc\r\nxy"}, Case{{5, 0}, "ab|\tc\r\nxy"},
                        Case{{8, 0}, "ab\t|c\r\nxy"}, Case{{20, 0}, "ab\tc|\r\nxy"},
                        Case{{1, 1}, "ab\tc\r\nx|y"}, Case{{3, 6}, "ab\tc\r\nxy|"}}) {
    click(screen.at(c.cell.x, c.cell.y));
    EXPECT_TRUE(holds(editor, c.after)) << c.cell.x << "," << c.cell.y;
  }
}

TEST_F(EditorMouse, AShiftClickExtendsTheSelection) {
  put(editor, "ab|cdef");
  click(screen.at(5, 0), kModShift);
  EXPECT_TRUE(holds(editor, "ab[cde|]f"));
}

TEST_F(EditorMouse, TheFirstClickIntoAnEditorThatIsNotSelectedOnlySelectsIt) {
  put(editor, "|abcdef");
  auto* other = new View({1, 8, 10, 9});
  other->options |= OptionSelectable;
  screen.window->insert(other);
  other->select();
  ASSERT_FALSE(editor.getState(StateSelected));
  click(screen.at(3, 0));
  EXPECT_TRUE(editor.getState(StateSelected));
  EXPECT_TRUE(holds(editor, "|abcdef"));
  click(screen.at(4, 0));
  EXPECT_TRUE(holds(editor, "abcd|ef"));
}

TEST_F(EditorMouse, ADoubleClickSelectsWholeLinesAndTheDragKeepsToThem) {
  struct Case {
    std::vector<Point> drag;  // cells the mouse goes through after the second press
    std::string_view after;
  };
  for (const Case& c : {
           Case{{}, "line0\r\nline1\r\n[line2\r\n|]line3\r\n"},
           Case{{{1, 3}}, "line0\r\nline1\r\n[line2\r\nline3\r\n|]"},
           // Up from line 2: the anchor stays at its start, so line 2 is no longer selected.
           Case{{{1, 3}, {4, 0}}, "|[line0\r\nline1\r\n]line2\r\nline3\r\n"},
       }) {
    load(editor, std::string(kFourLines));
    // The two presses close in time and place on line 2.
    harness.terminal.advance(1000);
    click(screen.at(2, 2));
    press(screen.at(2, 2));
    Point last = screen.at(2, 2);
    for (const Point cell : c.drag) moveTo(last = screen.at(cell.x, cell.y));
    release(last);
    EXPECT_TRUE(holds(editor, c.after)) << c.drag.size() << " moves";
  }
}

TEST_F(EditorMouse, ADragExtendsTheSelectionFromThePress) {
  load(editor, std::string(kFourLines));
  press(screen.at(2, 1));
  moveTo(screen.at(4, 1));
  moveTo(screen.at(3, 2));
  release(screen.at(3, 2));
  EXPECT_TRUE(holds(editor, "line0\r\nli[ne1\r\nlin|]e2\r\nline3\r\n"));
  press(screen.at(3, 2));
  moveTo(screen.at(1, 0));
  release(screen.at(1, 0));
  EXPECT_TRUE(holds(editor, "l|[ine0\r\nline1\r\nlin]e2\r\nline3\r\n"));
}

TEST_F(EditorMouse, AButtonHeldBelowTheViewScrollsOneLinePerRepeat) {
  load(editor, thirtyLines());
  // Each idle turn (10 ms) looks at the first visible line; repeats come every 50 ms.
  std::vector<int> seen;
  harness.app.idleHook = [&] {
    if (seen.empty() || seen.back() != editor.scrollPos.y) seen.push_back(editor.scrollPos.y);
  };
  const Point below = editor.makeGlobal({4, editor.size.y + 3});
  press(screen.at(1, 0));
  moveTo(below);
  const std::uint64_t now = harness.terminal.nowMs();
  harness.app.schedule(now + 800,
                       TestApplication::mouse(InputKind::MouseRelease, below.x, below.y, 0));
  harness.drain();
  ASSERT_GE(seen.size(), 3u) << "the view did not scroll while the button was held";
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i));
  // The selection followed down to the last line shown.
  const int bottom = editor.scrollPos.y + editor.size.y - 1;
  EXPECT_EQ(editor.selectionStart, 1);
  EXPECT_EQ(editor.storage().cursorOffset(), editor.selectionEnd);
  EXPECT_EQ(editor.cursorPos.y, bottom);
  EXPECT_EQ(editor.cursorPos.x, 3);  // the line's end: the mouse was right of it
  EXPECT_TRUE(invariantsHold(editor));
}

TEST_F(EditorMouse, TheWheelScrollsThreeLinesAndLeavesTheCursor) {
  load(editor, thirtyLines());
  editor.setCursor(5, 0);
  const Point over = screen.at(2, 2);
  struct Step {
    int direction;
    int firstLine;
  };
  // 30 lines and the empty last one in a view of 10 rows: at most line 21 comes first.
  for (const Step s : {Step{1, 3}, Step{1, 6}, Step{-1, 3}, Step{-1, 0}, Step{-1, 0}}) {
    harness.terminal.pushWheel(over.x, over.y, s.direction);
    harness.drain();
    EXPECT_EQ(editor.scrollPos.y, s.firstLine);
    EXPECT_EQ(editor.storage().cursorOffset(), 5);
  }
  for (int i = 0; i < 10; ++i) harness.terminal.pushWheel(over.x, over.y, 1);
  harness.drain();
  EXPECT_EQ(editor.scrollPos.y, 21);
  EXPECT_EQ(screen.vBar->value, 21);
  EXPECT_TRUE(screenShows(screen.shown(), 1, 2, {{"l21"}}));
}

TEST_F(EditorMouse, TheScrollBarMovesTheTextAndAKeyBringsTheCursorBack) {
  load(editor, thirtyLines());
  editor.setCursor(editor.storage().moveLines(0, 20), 0);
  editor.scrollTo(0, 0);
  // The bar's thumb moved by the user: the text follows, the cursor stays where it is.
  screen.vBar->setValue(12);
  EXPECT_EQ(editor.scrollPos.y, 12);
  EXPECT_EQ(editor.cursorPos.y, 20);
  EXPECT_TRUE(screenShows(screen.shown(), 1, 2, {{"l12"}}));
  screen.hBar->setValue(1);
  EXPECT_EQ(editor.scrollPos.x, 1);
  EXPECT_TRUE(screenShows(screen.shown(), 1, 2, {{"12 "}}));
  // The cursor's line was out of sight: a key brings it to the middle row.
  screen.vBar->setValue(0);
  harness.key(kKeyRight);
  EXPECT_EQ(editor.cursorPos.y, 20);
  EXPECT_EQ(editor.scrollPos.y, 20 - editor.size.y / 2);
  // It was in sight: the view does not move.
  harness.key(kKeyDown);
  EXPECT_EQ(editor.scrollPos.y, 20 - editor.size.y / 2);
}

}  // namespace
}  // namespace quorlane::testing
