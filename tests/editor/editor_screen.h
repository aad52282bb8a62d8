// An editor on the headless screen, in a window laid out as the editor windows are (the two
// scroll bars and the position indicator in the frame, the editor filling the inside), with a
// clipboard editor beside it; and the text of an editor written with its cursor and selection
// marked, for the tests that give a text before and expect one after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "editor/editor_globals.h"
#include "editor/editor_view.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "tests/editor/editor_fixture.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/golden_screen.h"

namespace quorlane::testing {

// A text with marks: `|` stands where the cursor is, `[` and `]` around the selection (the
// cursor at one of its ends). Without brackets the selection is empty at the cursor.
struct MarkedText {
  std::string text;            // the bytes, marks removed
  std::uint16_t cursor = 0;    // where `|` stood
  std::uint16_t selStart = 0;  // where `[` stood, else the cursor
  std::uint16_t selEnd = 0;    // where `]` stood, else the cursor
};

inline MarkedText parseMarked(std::string_view marked) {
  MarkedText m;
  bool bracketed = false;
  for (const char ch : marked) {
    const auto here = static_cast<std::uint16_t>(m.text.size());
    if (ch == '|') {
      m.cursor = here;
    } else if (ch == '[') {
      m.selStart = here;
      bracketed = true;
    } else if (ch == ']') {
      m.selEnd = here;
    } else {
      m.text += ch;
    }
  }
  if (!bracketed) m.selStart = m.selEnd = m.cursor;
  return m;
}

// The editor's text with its marks, in the form parseMarked reads.
inline std::string markedTextOf(const EditorView& e) {
  const std::string text = textOf(e);
  std::string out;
  const bool selection = e.hasSelection();
  for (std::size_t p = 0; p <= text.size(); ++p) {
    if (selection && p == e.selectionEnd) out += ']';
    if (p == e.storage().cursorOffset()) out += '|';
    if (selection && p == e.selectionStart) out += '[';
    if (p < text.size()) out += text[p];
  }
  // Written as the tests write them: "[ab|]" rather than "[ab]|" is the same selection.
  return out;
}

// Compares what the editor holds with a marked text, the cursor's side of the selection too.
inline ::testing::AssertionResult holds(const EditorView& e, std::string_view expected) {
  const MarkedText want = parseMarked(expected);
  if (textOf(e) == want.text && e.storage().cursorOffset() == want.cursor &&
      e.selectionStart == want.selStart && e.selectionEnd == want.selEnd)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the editor holds \"" << markedTextOf(e)
                                       << "\"\n          expected \"" << expected << "\"";
}

// Puts a marked text into the editor: the text, then the selection and the cursor.
inline void put(EditorView& e, std::string_view marked) {
  const MarkedText m = parseMarked(marked);
  load(e, m.text);
  e.setSelection(m.selStart, m.selEnd, m.cursor == m.selStart);
}

// The window's interior is the editor; the window is placed on the desktop, which starts on
// screen row 1, so its row r is screen row r + 1.
struct EditorScreen {
  explicit EditorScreen(Rect windowBounds = {0, 0, 40, 12}, int screenWidth = 80,
                        int screenHeight = 25, PaletteKind palette = PaletteKind::Color,
                        std::uint16_t capacity = 8192)
      : harness(screenWidth, screenHeight, {}, palette) {
    window = new Window(windowBounds, "", 0);
    const int w = windowBounds.size().x;
    const int h = windowBounds.size().y;
    hBar = new ScrollBar({18, h - 1, w - 2, h});
    vBar = new ScrollBar({w - 1, 1, w, h - 1});
    indicator = new PositionIndicator({2, h - 1, 16, h});
    for (View* part :
         {static_cast<View*>(hBar), static_cast<View*>(vBar), static_cast<View*>(indicator)}) {
      part->hide();
      window->insert(part);
    }
    editor = new EditorView({1, 1, w - 1, h - 1}, hBar, vBar, indicator, capacity);
    window->insert(editor);
    harness.app.desktop->insert(window);
    clipboard.undoEnabled = false;
    globals.clipboardEditor = &clipboard;
    harness.app.flushScreen();
  }

  // The screen point of the editor's column x, row y.
  Point at(int x, int y) const { return editor->makeGlobal({x, y}); }
  // Shows what was drawn since the last look.
  const ScreenBuffer& shown() {
    harness.app.flushScreen();
    return harness.terminal.shown();
  }

  FrameworkHarness harness;  // the terminal and the application, whose state the editors share
  EditorGlobals& globals = editorGlobals();  // the editors' part of the application's state
  FixedEditor clipboard{4096};               // the program's clipboard, in no window
  Window* window = nullptr;                  // the editor's window, on the desktop
  ScrollBar* hBar = nullptr;
  ScrollBar* vBar = nullptr;
  PositionIndicator* indicator = nullptr;
  EditorView* editor = nullptr;  // inside the window
};

}  // namespace quorlane::testing
