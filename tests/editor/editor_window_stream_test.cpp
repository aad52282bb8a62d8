// The editor window through a stream: the loaded copy draws the same screen as the original,
// cells and attributes, its editor and the editor's bars and indicator are the loaded views,
// and a stored window cut short at any byte is refused with nothing left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/editor_streams.h"
#include "editor/editor_window.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/streams/framework_stream_types.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/scripted_dialogs.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/streams/stream_test_support.h"
#include "tests/system/scratch_directory.h"

namespace quorlane::testing {
namespace {

struct WindowStreamSupport {
  WindowStreamSupport() {
    registerFrameworkStreamTypes();
    registerEditorStreamTypes();
  }
  ScratchDirectory dir;
  ScriptedDialogs dialogs;
};

// The harness comes first: its application's state is the one the windows use.
class EditorWindowStreamTest : public ::testing::Test,
                               public FrameworkHarness,
                               protected WindowStreamSupport {
 protected:
  // A window at `bounds` on the file `name` holding `text`, shown on the desktop.
  EditorWindow* open(const Rect& bounds, const std::string& name, const std::string& text) {
    writeFile(name, text);
    auto* window = new EditorWindow(bounds, name, 0);
    app.desktop->insert(window);
    app.flushScreen();
    return window;
  }
};

TEST_F(EditorWindowStreamTest, ALoadedWindowDrawsTheSameScreenAsTheOriginal) {
  EditorWindow* original =
      open(Rect(2, 1, 60, 18), dir / "letter.txt", "Dear reader,\r\n\tthe text\r\nends here.");
  original->editor->setSelection(16, 24, false);
  app.flushScreen();
  const ScreenBuffer before = terminal.shown();
  const CursorState cursorBefore = terminal.shownCursor();
  const std::string bytes = stored(original);
  app.desktop->destroy(original);
  app.flushScreen();
  ASSERT_FALSE(sameScreen(before, terminal.shown())) << "the window did not go";

  std::unique_ptr<EditorWindow> loaded = loadedAs<EditorWindow>(bytes);
  ASSERT_NE(loaded, nullptr);
  EditorWindow* window = loaded.release();
  app.desktop->insert(window);
  app.flushScreen();
  EXPECT_TRUE(sameScreen(before, terminal.shown()));
  EXPECT_EQ(terminal.shownCursor(), cursorBefore);

  ASSERT_NE(window->editor, nullptr);
  const FileEditorView& editor = *window->editor;
  EXPECT_EQ(editor.owner, window);
  EXPECT_EQ(textOf(editor), "Dear reader,\r\n\tthe text\r\nends here.");
  EXPECT_EQ(editor.selectionStart, 16);
  EXPECT_EQ(editor.selectionEnd, 24);
  EXPECT_EQ(editor.storage().cursorOffset(), 24);
  for (const View* sibling :
       {static_cast<const View*>(editor.hScrollBar), static_cast<const View*>(editor.vScrollBar),
        static_cast<const View*>(editor.indicator)}) {
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(sibling->owner, window);
  }
  EXPECT_TRUE(editor.hScrollBar->getBounds().b.x > editor.hScrollBar->getBounds().a.x + 1)
      << "the horizontal bar is the horizontal one";
  EXPECT_EQ(editor.vScrollBar->size.x, 1);
  EXPECT_EQ(editor.lockDepth, 0);
  EXPECT_TRUE(window->valid(CmdValidityCheck));
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(EditorWindowStreamTest, AnInactiveWindowComesBackWithItsBarsHidden) {
  EditorWindow* back = open(Rect(0, 0, 40, 12), dir / "a.txt", "first");
  EditorWindow* front = open(Rect(30, 5, 80, 20), dir / "b.txt", "second");
  const ScreenBuffer before = terminal.shown();
  const std::string bytes = stored(back);
  ASSERT_FALSE(back->editor->hScrollBar->getState(StateVisible));
  app.desktop->destroy(back);

  std::unique_ptr<EditorWindow> loaded = loadedAs<EditorWindow>(bytes);
  ASSERT_NE(loaded, nullptr);
  EditorWindow* window = loaded.release();
  app.desktop->insert(window);
  // The other window comes to the front again, so the loaded one stands where the original did.
  front->select();
  app.flushScreen();
  EXPECT_TRUE(sameScreen(before, terminal.shown()));
  EXPECT_FALSE(window->editor->hScrollBar->getState(StateVisible));
}

TEST_F(EditorWindowStreamTest, AWindowCutShortAnywhereIsRefusedWithNothingLeft) {
  EditorWindow* original = open(Rect(0, 0, 50, 15), dir / "letter.txt", "some text");
  const std::string bytes = stored(original);
  app.desktop->destroy(original);
  const std::size_t blocksUsed = bufferAllocator().usedBytes();
  writeFile(dir / "letter.txt", "changed");
  EXPECT_TRUE(everyPrefixRefused(bytes));
  EXPECT_EQ(bufferAllocator().usedBytes(), blocksUsed) << "a text block was left behind";
  EXPECT_TRUE(dialogs.calls.empty()) << "a refused window asked the user something";
  EXPECT_EQ(readFile(dir / "letter.txt"), "changed");
}

TEST_F(EditorWindowStreamTest, AWindowWhoseEditorIsNoFileEditorIsRefused) {
  EditorWindow* original = open(Rect(0, 0, 50, 15), dir / "letter.txt", "some text");
  std::string bytes = stored(original);
  app.desktop->destroy(original);
  // The last word names the editor: the fourth subview stored (bars, indicator, editor).
  EXPECT_EQ(bytes.substr(bytes.size() - 2), le16(5));
  bytes.replace(bytes.size() - 2, 2, le16(4));
  EXPECT_TRUE(refusedWith(bytes, StreamStatus::BadReference));
  bytes.replace(bytes.size() - 2, 2, le16(6));
  EXPECT_TRUE(refusedWith(bytes, StreamStatus::BadReference));
  EXPECT_TRUE(dialogs.calls.empty());
}

}  // namespace
}  // namespace quorlane::testing
