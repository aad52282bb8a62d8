// Shared pieces of the editor tests: the program state each test runs in, editors holding a
// given text, a growable editor on a block allocator (the storage the file editors use), a
// recorder for the dialog hook, and a check of the buffer's invariants.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"
#include "editor/file_editor_view.h"
#include "framework/core/commands.h"
#include "system/buffer_allocator.h"
#include "system/program_state.h"
#include "tests/editor/storage_layout.h"

namespace quorlane::testing {

// An editor test with a program state of its own: the object heap the editors' fixed storage
// comes from, the command set they enable and disable, and the editors' shared state.
class EditorTest : public ::testing::Test {
 protected:
  ProgramState state;
  EditorGlobals& globals = editorGlobals();  // the editors' part of that state
};

// Records every call of the dialog hook while it lives, answering CmdCancel.
class DialogRecorder {
 public:
  DialogRecorder() : previous_(editorGlobals().EditorDialogHook) {
    current_ = this;
    editorGlobals().EditorDialogHook = [](std::uint16_t kind, void*) -> std::uint16_t {
      current_->kinds.push_back(kind);
      return 11;
    };
  }
  ~DialogRecorder() {
    editorGlobals().EditorDialogHook = previous_;
    current_ = nullptr;
  }
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;

  std::vector<std::uint16_t> kinds;  // the kinds asked, in order

 private:
  EditorDialogFunction previous_;  // the hook to put back
  static inline DialogRecorder* current_ = nullptr;
};

inline constexpr int kViewWidth = 40;
inline constexpr int kViewHeight = 10;
inline Rect viewBounds() {
  return Rect(0, 0, kViewWidth, kViewHeight);
}

// An editor with fixed storage of `capacity` bytes.
class FixedEditor : public EditorView {
 public:
  explicit FixedEditor(std::uint16_t capacity = 1024)
      : EditorView(viewBounds(), nullptr, nullptr, nullptr, capacity) {}
};

// An editor on the storage the file editors use: a file editor without a file, in blocks of a
// `BufferAllocator` that grow and shrink in 4096-byte steps up to 65520 bytes and move as they
// are resized.
class GrowableEditor : public FileEditorView {
 public:
  explicit GrowableEditor(BufferAllocator& allocator)
      : FileEditorView(viewBounds(), nullptr, nullptr, nullptr, "", allocator),
        allocator_(allocator) {}

  // Once a text is loaded: the block is as large as the editor counts on, so no resize of it,
  // a shrink included, was refused.
  ::testing::AssertionResult blockFits() const {
    const TextStorage& text = storage();
    if (allocator_.blockSize(text.block()) == text.bufferSize())
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a block of " << allocator_.blockSize(text.block())
                                         << " bytes for " << text.bufferSize();
  }

 private:
  BufferAllocator& allocator_;
};

// Replaces the editor's text by `text` (cursor at the start).
inline void load(EditorView& editor, const std::string& text) {
  ASSERT_TRUE(editor.resizeBuffer(static_cast<std::uint16_t>(text.size())));
  std::memcpy(editor.textArea(static_cast<std::uint16_t>(text.size())), text.data(), text.size());
  editor.setTextLength(static_cast<std::uint16_t>(text.size()));
}

// The text in logical order.
inline std::string textOf(const EditorView& editor) {
  return textOf(editor.storage());
}

// The selected text.
inline std::string selectionOf(const EditorView& editor) {
  return textOf(editor).substr(editor.selectionStart, editor.selectionEnd - editor.selectionStart);
}

// The bytes saved for undo, in text order.
inline std::string savedOf(const EditorView& editor) {
  return std::string(editor.storage().undoBytes());
}

// Offsets of the CR LF convention: the start of the line holding `p`, from the text alone.
inline std::size_t lineStartIn(const std::string& text, std::size_t p) {
  const std::size_t cr = p == 0 ? std::string::npos : text.rfind('\r', p - 1);
  if (cr == std::string::npos) return 0;
  return cr + 1 < text.size() && text[cr + 1] == '\n' ? cr + 2 : cr + 1;
}

inline int columnIn(const std::string& text, std::size_t from, std::size_t to) {
  int column = 0;
  for (std::size_t i = from; i < to; ++i) column = text[i] == '\t' ? (column | 7) + 1 : column + 1;
  return column;
}

inline int breaksIn(const std::string& text, std::size_t from, std::size_t to) {
  int breaks = 0;
  for (std::size_t i = from; i < to; ++i) breaks += text[i] == '\r';
  return breaks;
}

// The seven invariants of the buffer, checked from its fields and its text.
inline ::testing::AssertionResult invariantsHold(const EditorView& e) {
  const TextStorage& s = e.storage();
  const std::string text = textOf(e);
  if (s.textLength() + s.gapLength() != s.bufferSize())
    return ::testing::AssertionFailure() << "textLength + gapLength != bufferSize";
  if (!(e.selectionStart <= e.selectionEnd && e.selectionEnd <= s.textLength()))
    return ::testing::AssertionFailure()
           << "selection " << e.selectionStart << ".." << e.selectionEnd << " out of order or past "
           << s.textLength();
  if (s.cursorOffset() != e.selectionStart && s.cursorOffset() != e.selectionEnd)
    return ::testing::AssertionFailure() << "cursor " << s.cursorOffset() << " off the selection";
  if (s.undoInserted() > s.cursorOffset() || s.undoDeleted() > s.gapLength())
    return ::testing::AssertionFailure()
           << "undo counters " << s.undoInserted() << "/" << s.undoDeleted();
  if (std::uint32_t{s.textLength()} + s.undoDeleted() > 65520)
    return ::testing::AssertionFailure() << "content over 65520";
  if (e.textExtent.y != breaksIn(text, 0, text.size()) + 1)
    return ::testing::AssertionFailure() << "line count " << e.textExtent.y;
  const std::size_t start = lineStartIn(text, s.cursorOffset());
  if (e.cursorPos.y != breaksIn(text, 0, s.cursorOffset()) ||
      e.cursorPos.x !=
          columnIn(text, start < s.cursorOffset() ? start : s.cursorOffset(), s.cursorOffset()))
    return ::testing::AssertionFailure()
           << "cursorPos (" << e.cursorPos.x << "," << e.cursorPos.y << ")";
  if (e.topOffset > s.textLength() || lineStartIn(text, e.topOffset) != e.topOffset ||
      breaksIn(text, 0, e.topOffset) != e.topLine)
    return ::testing::AssertionFailure() << "reference line " << e.topLine << " at " << e.topOffset;
  return ::testing::AssertionSuccess();
}

// The redraw requests an action makes, caught under the lock.
template <typename Action>
std::uint8_t requestsOf(EditorView& editor, Action action) {
  editor.beginUpdate();
  editor.pendingUpdate = 0;
  action();
  const std::uint8_t requested = editor.pendingUpdate;
  editor.endUpdate();
  return requested;
}

}  // namespace quorlane::testing
