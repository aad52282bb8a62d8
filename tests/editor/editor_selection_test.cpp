// The cursor and the selection, scrolling, the redraw lock and command enabling.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_commands.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/commands.h"
#include "tests/editor/editor_fixture.h"

namespace quorlane::testing {
namespace {

// Drives an editor through its public calls and checks the byte offsets, screen positions and
// redraw flags that come out. The four empty fixtures only group the tests by subject, and each
// test builds its own editor. Offsets count bytes, so a CR LF takes two, while positions pair a
// column with a line, both counted from 0. Changes ask for redraws through flags, which wait while
// the editor is locked; flushing them brings the cursor, scroll bars and indicator into step with
// the scroll.
class EditorSelection : public EditorTest {};
class EditorScrolling : public EditorTest {};
class EditorUpdate : public EditorTest {};
class EditorCommands : public EditorTest {};

using Offset = std::uint16_t;

TEST_F(EditorSelection, SetSelectionMovesTheGapAndCountsTheLinesItPasses) {
  FixedEditor editor(64);
  load(editor, "ab\r\n\tcd\r\nef");
  editor.setSelection(1, 6, false);
  EXPECT_EQ(editor.storage().cursorOffset(), 6);
  EXPECT_EQ(editor.cursorPos, (Point{9, 1}));  // after the tab and 'c'
  EXPECT_EQ(editor.topLine, 1);
  EXPECT_EQ(editor.topOffset, 4);
  EXPECT_EQ(textOf(editor), "ab\r\n\tcd\r\nef");
  // The same range with the last argument true puts the cursor at its start, so the line count has
  // to go back over the line break it passed before.
  editor.setSelection(1, 6, true);
  EXPECT_EQ(editor.storage().cursorOffset(), 1);
  EXPECT_EQ(editor.cursorPos, (Point{1, 0}));
  EXPECT_EQ(editor.topOffset, 0);
  EXPECT_TRUE(invariantsHold(editor));
}

// Two empty selections count as equal wherever they stand, so moving from 3 to 7 needs only the
// cursor flag. Going from 2..5 to 5..5 leaves the cursor at 5, yet the view must be redrawn to
// take the highlight off.
TEST_F(EditorSelection, OnlyAChangedNonEmptySelectionRedrawsTheView) {
  const struct {
    const char* name;
    Offset oldStart, oldEnd, newStart, newEnd;
    std::uint8_t flags;
  } cases[] = {
      {"same selection", 2, 5, 2, 5, RedrawCursor},
      {"both empty, cursor moves", 3, 3, 7, 7, RedrawCursor},
      {"selection grows", 2, 5, 2, 6, RedrawView},
      {"selection appears", 3, 3, 3, 6, RedrawView},
      {"selection goes", 2, 5, 5, 5, RedrawView},
  };
  for (const auto& c : cases) {
    FixedEditor editor(64);
    load(editor, "0123456789");
    editor.setSelection(c.oldStart, c.oldEnd, false);
    EXPECT_EQ(requestsOf(editor, [&] { editor.setSelection(c.newStart, c.newEnd, false); }),
              c.flags)
        << c.name;
  }
}

TEST_F(EditorSelection, MovingTheCursorEndsTheUndoStepButSelectingInPlaceDoesNot) {
  FixedEditor editor(64);
  load(editor, "0123456789");
  editor.setCursor(4, 0);
  editor.insertText("ab", 2, false);
  editor.setSelection(2, 6, false);  // the cursor stays at 6
  EXPECT_EQ(editor.storage().undoInserted(), 2);
  // Leaving offset 6 closes the undo step, and coming back to the same offset does not reopen it.
  // Both counts are then 0, so the undo below finds nothing to take back and "ab" stays in the
  // text.
  editor.setCursor(3, 0);
  editor.setCursor(6, 0);
  EXPECT_EQ(editor.storage().undoInserted(), 0);
  EXPECT_EQ(editor.storage().undoDeleted(), 0);
  editor.undoLastChange();
  EXPECT_EQ(textOf(editor), "0123ab456789");
}

TEST_F(EditorSelection, SetCursorExtendsFromTheAnchor) {
  FixedEditor editor(64);
  load(editor, "0123456789abcdef");
  editor.setCursor(5, 0);
  for (int i = 0; i < 3; ++i)
    editor.setCursor(editor.storage().nextCharOffset(editor.storage().cursorOffset()),
                     SelectExtend);
  EXPECT_EQ(editor.selectionStart, 5);
  EXPECT_EQ(editor.selectionEnd, 8);
  EXPECT_EQ(editor.storage().cursorOffset(), 8);
  // Four steps back from 8 carry the cursor past the anchor at 5 to offset 4. The anchor turns
  // from the start of the selection into its end, giving 4..5.
  for (int i = 0; i < 4; ++i)
    editor.setCursor(editor.storage().prevCharOffset(editor.storage().cursorOffset()),
                     SelectExtend);
  EXPECT_EQ(editor.selectionStart, 4);
  EXPECT_EQ(editor.selectionEnd, 5);
  EXPECT_EQ(editor.storage().cursorOffset(), 4);
  editor.setCursor(10, 0);
  EXPECT_FALSE(editor.hasSelection());
  EXPECT_EQ(editor.storage().cursorOffset(), 10);
}

// Both ends are rounded to whole lines: a drag to 23 falls in the line at 21 and reaches on to 28.
// The upward drag to 2 rounds down to 0 and ends at 14, so the line from 14 to 21 is outside that
// selection. The cursor stands at the end being dragged.
TEST_F(EditorSelection, LineSelectionKeepsTheLineItStartedOn) {
  // Lines at 0, 7, 14 and 21, each ended by CR LF; the text ends at 28.
  const struct {
    const char* name;
    Offset dragTo;
    Offset start, end, cursor;
  } drags[] = {
      {"down to line 3 selects lines 2 and 3", 23, 14, 28, 28},
      {"up to line 0 selects lines 0 and 1", 2, 0, 14, 0},
      {"within line 2 keeps line 2", 16, 14, 21, 21},
  };
  for (const auto& d : drags) {
    FixedEditor editor(64);
    load(editor, "line0\r\nline1\r\nline2\r\nline3\r\n");
    editor.setCursor(16, SelectLines);  // the double click on line 2
    EXPECT_EQ(selectionOf(editor), "line2\r\n");
    EXPECT_EQ(editor.storage().cursorOffset(), 21);
    editor.setCursor(d.dragTo, SelectExtend | SelectLines);
    EXPECT_EQ(editor.selectionStart, d.start) << d.name;
    EXPECT_EQ(editor.selectionEnd, d.end) << d.name;
    EXPECT_EQ(editor.storage().cursorOffset(), d.cursor) << d.name;
    EXPECT_TRUE(invariantsHold(editor));
  }
}

TEST_F(EditorSelection, ClearAndStartSelectionAndOverwrite) {
  FixedEditor editor(64);
  load(editor, "0123456789");
  editor.setSelection(2, 6, true);
  // Starting a selection collapses the old one at the cursor, which is at 2 because the range was
  // set with the cursor at its start.
  editor.startSelection();
  EXPECT_TRUE(editor.selecting);
  EXPECT_FALSE(editor.hasSelection());
  EXPECT_EQ(editor.storage().cursorOffset(), 2);
  editor.clearSelection();
  EXPECT_FALSE(editor.selecting);

  editor.toggleOverwrite();
  EXPECT_TRUE(editor.overwriteMode);
  EXPECT_TRUE(editor.getState(StateBlockCursor));
  editor.toggleOverwrite();
  EXPECT_FALSE(editor.overwriteMode);
  EXPECT_FALSE(editor.getState(StateBlockCursor));
}

// Each line takes 6 bytes. The text ends in a line break, so an empty line follows and the editor
// counts one line more than `count`.
std::string lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line\r\n";
  return text;
}

// The column limit comes from a fixed width of 256, not from the text, whose lines are only 4
// characters long. Five line breaks make 6 lines, fewer than the 10 rows, so the vertical limit is
// 0 rather than negative.
TEST_F(EditorScrolling, ScrollToStaysWithinTheText) {
  const struct {
    int lines;
    Point to, expected;
  } cases[] = {
      {30, {0, 25}, {0, 21}},  // never past the last line: 31 lines in 10 rows
      {30, {-5, -5}, {0, 0}},
      {5, {0, 3}, {0, 0}},  // a text shorter than the view scrolls to 0
      {30, {300, 0}, {256 - kViewWidth, 0}},
  };
  for (const auto& c : cases) {
    FixedEditor editor(4096);
    load(editor, lines(c.lines));
    editor.scrollTo(c.to.x, c.to.y);
    EXPECT_EQ(editor.scrollPos, c.expected) << c.lines << " lines to " << c.to.y;
  }
}

TEST_F(EditorScrolling, KeepCursorVisible) {
  FixedEditor editor(4096);
  load(editor, lines(300));
  editor.setCursor(editor.storage().moveLines(0, 100), 0);
  editor.keepCursorVisible(true);
  EXPECT_EQ(editor.scrollPos.y, 100 - kViewHeight / 2);
  editor.setCursor(editor.storage().moveLines(editor.storage().cursorOffset(), 3), 0);
  editor.keepCursorVisible(false);  // line 103 is on screen already
  EXPECT_EQ(editor.scrollPos.y, 95);
  EXPECT_TRUE(editor.isCursorVisible());
  editor.setCursor(editor.storage().moveLines(editor.storage().cursorOffset(), 20), 0);
  EXPECT_FALSE(editor.isCursorVisible());
  editor.keepCursorVisible(false);  // the least scroll: the cursor on the bottom row
  EXPECT_EQ(editor.scrollPos.y, 123 - kViewHeight + 1);
  editor.setCursor(0, 0);
  editor.keepCursorVisible(false);
  EXPECT_EQ(editor.scrollPos.y, 0);
}

TEST_F(EditorScrolling, MouseToOffset) {
  FixedEditor editor(4096);
  load(editor, "ab\r\n\tx\r\nlonger line\r\n");
  const struct {
    Point where;
    Offset expected;
  } cases[] = {
      {{1, 0}, 1},  {{30, 0}, 2},   // right of a line's end: the end
      {{3, 1}, 4},  {{8, 1}, 5},    // inside the tab, then just after it
      {{0, 9}, 21}, {{-3, -2}, 0},  // below the last line; clamped into the view
  };
  for (const auto& c : cases)
    EXPECT_EQ(editor.mouseToOffset(c.where), c.expected) << c.where.x << "," << c.where.y;
}

// The lock is a depth count and the flags are collected by OR, so the inner unlock keeps both
// requests and the outer one carries them out and clears them. An extra unlock must leave the
// depth at 0, or later pairs would no longer balance.
TEST_F(EditorUpdate, RequestsWaitForTheOutermostUnlock) {
  FixedEditor editor(64);
  editor.beginUpdate();
  editor.beginUpdate();
  editor.requestUpdate(RedrawLine);
  editor.requestUpdate(RedrawCursor);
  editor.endUpdate();
  EXPECT_EQ(editor.pendingUpdate, RedrawLine | RedrawCursor);
  editor.endUpdate();
  EXPECT_EQ(editor.pendingUpdate, 0);
  EXPECT_EQ(editor.lockDepth, 0);
  editor.endUpdate();  // unmatched: nothing happens
  EXPECT_EQ(editor.lockDepth, 0);
}

TEST_F(EditorUpdate, FlushPlacesTheCursorRelativeToTheScroll) {
  FixedEditor editor(4096);
  load(editor, lines(40));
  editor.setCursor(editor.storage().moveLines(0, 25) + 3, 0);
  editor.scrollTo(0, 20);
  EXPECT_EQ(editor.cursor, (Point{3, 5}));
}

TEST_F(EditorUpdate, FlushGivesTheBarsTheScrollPositionAndRange) {
  ScrollBar hBar(Rect(0, 10, 40, 11));
  ScrollBar vBar(Rect(40, 0, 41, 10));
  // The editor is given pointers to the bars, which are declared before it so that they are
  // destroyed after it.
  EditorView editor(viewBounds(), &hBar, &vBar, nullptr, 4096);
  load(editor, lines(30));
  editor.scrollTo(3, 12);
  EXPECT_EQ(hBar.value, 3);
  EXPECT_EQ(hBar.maxVal, 256 - kViewWidth);
  EXPECT_EQ(hBar.pageStep, kViewWidth / 2);
  EXPECT_EQ(vBar.value, 12);
  EXPECT_EQ(vBar.maxVal, 31 - kViewHeight);
  // A page is one row less than the view, so one line of the old page remains on screen.
  EXPECT_EQ(vBar.pageStep, kViewHeight - 1);
  EXPECT_EQ(vBar.arrowStep, 1);
}

TEST_F(EditorUpdate, BarsAndIndicatorShowOnlyWhileTheEditorIsActive) {
  ScrollBar hBar(Rect(0, 10, 40, 11));
  ScrollBar vBar(Rect(40, 0, 41, 10));
  PositionIndicator indicator(Rect(2, 10, 16, 11));
  EditorView editor(viewBounds(), &hBar, &vBar, &indicator, 4096);
  // The third pass checks that the parts come back after having been hidden.
  for (bool active : {true, false, true}) {
    editor.setState(StateActive, active);
    EXPECT_EQ(hBar.getState(StateVisible), active);
    EXPECT_EQ(vBar.getState(StateVisible), active);
    EXPECT_EQ(indicator.getState(StateVisible), active);
  }
  editor.setState(StateActive, false);
}

TEST_F(EditorScrolling, ResizingClampsTheScrollAndRedraws) {
  FixedEditor editor(4096);
  load(editor, lines(30));
  editor.scrollTo(0, 21);
  // The lock keeps the request from being flushed at once, and clearing the flags makes sure that
  // what is read afterwards came from the resize alone.
  editor.beginUpdate();
  editor.pendingUpdate = 0;
  editor.changeBounds(Rect(0, 0, kViewWidth, 20));
  EXPECT_EQ(editor.pendingUpdate, RedrawView);
  editor.endUpdate();
  // With 20 rows the limit for 31 lines falls from 21 to 11, so the old scroll position is pulled
  // back.
  EXPECT_EQ(editor.scrollPos.y, 11);
}

TEST_F(EditorCommands, OnlyAnActiveEditorEnablesCommands) {
  FixedEditor editor(64);
  // The command is switched on first to show that an inactive editor asking to enable it leaves it
  // disabled, rather than leaving it as it was.
  View::enableCommand(CmdUndo);
  editor.setCommandEnabled(CmdUndo, true);
  EXPECT_FALSE(View::commandEnabled(CmdUndo));
  editor.setState(StateActive, true);
  editor.setCommandEnabled(CmdUndo, true);
  EXPECT_TRUE(View::commandEnabled(CmdUndo));
  editor.setCommandEnabled(CmdUndo, false);
  EXPECT_FALSE(View::commandEnabled(CmdUndo));
  editor.setState(StateActive, false);
}

}  // namespace
}  // namespace quorlane::testing
