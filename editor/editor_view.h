// The text-editing view: the text in a `TextStorage` (editor/text_storage.h: one block with a
// gap at the cursor and the undo bytes at the top of the gap), the cursor always at one end of
// the selection, and everything the view keeps beside the text: the cursor's line and column,
// the scroll position, the reference line, the redraw lock, the modes and the key prefix.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/text_storage.h"
#include "framework/core/draw_buffer.h"
#include "framework/core/event.h"
#include "framework/core/palette.h"
#include "framework/core/rect.h"
#include "framework/core/view.h"

namespace quorlane {

class PositionIndicator;
class ScrollBar;

// Select modes of `setCursor`.
inline constexpr std::uint8_t SelectExtend = 0x01;  // keep the anchor, select up to the new place
inline constexpr std::uint8_t SelectLines = 0x02;   // both ends go to line starts (whole lines)

// Redraw requests, gathered while the redraw lock is held.
inline constexpr std::uint8_t RedrawCursor = 0x01;  // cursor, bars, indicator, commands only
inline constexpr std::uint8_t RedrawLine = 0x02;    // and the cursor's line
inline constexpr std::uint8_t RedrawView = 0x04;    // and the whole view

// The horizontal scroll extent of every editor.
inline constexpr int kEditorColumns = 256;

class EditorView : public View {
 public:
  // --- Building, the storage, the framework's hooks: editor_view.cpp ---
  EditorView(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
             PositionIndicator* positionIndicator, std::uint16_t initialBufferSize);
  ~EditorView() override;
  // The text; it changes only through the view, which keeps its own fields in step.
  const TextStorage& storage() const { return storage_; }
  // Where a whole new text of `length` bytes (at most bufferSize) goes before `setTextLength`.
  char* textArea(std::uint16_t length) { return storage_.textArea(length); }
  // Takes the last `length` bytes of the storage as the whole text and resets every position.
  void setTextLength(std::uint16_t length);
  // Replaceable storage. `allocateBuffer` is called once, after the storage's bufferSize is set;
  // `resizeBuffer` makes room for `newSize` bytes of content (text and saved undo bytes),
  // keeping the layout, and answers whether the storage holds them afterwards.
  virtual void releaseBuffer();
  virtual void allocateBuffer();
  virtual bool resizeBuffer(std::uint16_t newSize);
  void setState(std::uint16_t bits, bool enable) override;
  bool valid(std::uint16_t command) override { return canClose(command); }
  virtual bool canClose(std::uint16_t command);
  bool isClipboard() const;

  // --- Cursor and selection: editor_view_selection.cpp ---
  // Sets the selection and moves the cursor, and the gap with it, to one end of it.
  void setSelection(std::uint16_t start, std::uint16_t end, bool cursorAtStart);
  // Moves the cursor to `p`, replacing or extending the selection (Select* bits). Hides the
  // view's own cursor placement; that is reached as View::setCursor.
  void setCursor(std::uint16_t p, std::uint8_t selectMode);
  bool hasSelection() const { return selectionStart != selectionEnd; }
  void clearSelection();
  // Block marking: from now on cursor motions extend the selection.
  void startSelection();
  void toggleOverwrite();

  // --- Scrolling: editor_view_scrolling.cpp ---
  void scrollTo(int column, int line);
  void changeBounds(const Rect& bounds) override;
  bool isCursorVisible() const;
  void keepCursorVisible(bool center);
  // The text offset under the screen point `where`.
  std::uint16_t mouseToOffset(Point where);

  // --- Redraw lock and command states: editor_view_update.cpp ---
  void beginUpdate();
  void endUpdate();
  void requestUpdate(std::uint8_t flags);
  // Performs and clears the gathered requests: places the cursor, redraws the view or the
  // cursor's line, and brings the bars, the indicator and the command states up to date.
  void flushUpdate();
  // Enables `command` when `enable` is true and the view is active; disables it otherwise.
  void setCommandEnabled(std::uint16_t command, bool enable);
  // Enables the editing commands that apply now (undo, the clipboard's, find and replace).
  virtual void refreshCommands();

  // --- Drawing: editor_view_drawing.cpp ---
  void draw() override;
  // Draws `count` rows from view row `y`, the first showing the line that starts at `lineOffset`.
  void drawLines(int y, int count, std::uint16_t lineOffset);
  // Fills cells 0 to width - 1 of `row` (at least `width` cells) with the line that starts at
  // `lineOffset`, column 0 being its first character: tabs expanded, the selection in the high
  // byte of `colours` and the rest in the low byte, the cells after the line's end blank.
  void formatLine(DrawBuffer& row, std::uint16_t lineOffset, int width,
                  std::uint16_t colours) const;
  // Normal text and selected text, the owner's entries 1 and 7.
  Palette getPalette() const override;

  // --- Editing: editor_view_editing.cpp ---
  // Replaces the selection by `length` bytes at `source` + `offset`. `source` is read only
  // after the storage has made room, because making room may move any editor's storage.
  bool insertFromBuffer(char* const& source, std::uint16_t offset, std::uint16_t length,
                        bool allowUndo, bool selectText);
  // Replaces the selection by the other editor's selected text.
  virtual bool insertFromEditor(EditorView& other);
  bool insertText(const char* text, std::uint16_t length, bool selectText);
  void deleteSelection();
  // Removes start..end around the cursor (start <= cursorOffset <= end), or the selection.
  void deleteRange(std::uint16_t start, std::uint16_t end, bool deleteSelectionInstead);
  // A line break at the cursor; with auto-indent the new line starts with the broken line's
  // leading blanks that lie before the cursor.
  void breakLine();
  void undoLastChange();

  // --- Clipboard: editor_view_clipboard.cpp ---
  bool copyToClipboard();
  void cutToClipboard();
  void pasteFromClipboard();

  // --- Keys, mouse and commands: editor_view_events.cpp ---
  // Turns a key press into a command through the key map that `prefixKeyState` selects, or
  // into a pending prefix (the event cleared); a key no map holds stays a key press.
  virtual void translateKey(Event& event);
  // Mouse presses and drags, the wheel, typed characters and pastes, the editor's commands and
  // its scroll bars' broadcasts; anything else is left for the window and the application.
  void handleEvent(Event& event) override;

  // --- Search and replace, over the program's search state: editor_view_search.cpp ---
  // Selects the first occurrence of `text` from the cursor on (SearchCaseSensitive and
  // SearchWholeWords of `flags` apply) with the cursor at its end, and shows it. False, with
  // nothing changed, when there is none.
  bool searchFor(std::string_view text, std::uint16_t flags);
  // Finds, and as the options say replaces, going on to the end of the text under
  // SearchReplaceAll; asks before each replacement and says when nothing was found.
  void searchAndReplace();
  // Asks for the search text and options, then searches.
  void runFindDialog();
  // Asks for the search and replacement texts and options, then replaces.
  void runReplaceDialog();

  // --- Cyrillic repairs: editor_view_conversion.cpp ---
  // Rewrites the selection (or the whole text) from table `conversionSource` to
  // `conversionTarget`.
  void convertToCp866();
  void convertFromWin();
  void convertFromKoi8();
  // Rewrites the selected characters typed on the Latin layout as the Russian layout's.
  void fixKeyboardLayout();
  // Writes Н, р and у as the Latin H, p and y that look the same (done on saving).
  void applyLookalikeSubstitution();

  ScrollBar* hScrollBar = nullptr;         // horizontal bar following the first visible column
  ScrollBar* vScrollBar = nullptr;         // vertical bar following the first visible line
  PositionIndicator* indicator = nullptr;  // shows the cursor position and the modified mark
  std::uint16_t selectionStart = 0;        // first selected offset
  std::uint16_t selectionEnd = 0;          // offset after the selection
  Point cursorPos;                         // display column and line of the cursor, from 0
  Point scrollPos;                         // first visible column and line
  Point textExtent;                        // scroll extent: 256 columns, the number of lines
  int topLine = 0;                         // line number of the reference line
  std::uint16_t topOffset = 0;             // offset of the reference line's first byte
  bool bufferValid = false;                // storage was obtained when the view was built
  bool undoEnabled = false;                // edits keep undo data
  bool modified = false;                   // changed since the text was last set as a whole
  bool selecting = false;                  // block marking: motions extend the selection
  bool overwriteMode = false;              // typed characters replace the one under the cursor
  bool autoIndent = false;                 // a new line copies the broken line's indentation
  std::uint8_t lockDepth = 0;              // nesting of beginUpdate
  std::uint8_t pendingUpdate = 0;          // Redraw* requests not yet performed
  std::uint16_t prefixKeyState = 0;  // key map of the next key: 0, 1 after Ctrl-Q, 2 after Ctrl-K

 protected:
  // (editor_view.cpp.) A descendant with storage of its own builds the view without storage, then
  // calls `acquireStorage` from its own constructor, where its `allocateBuffer` is the one called.
  // Its destructor likewise releases its storage itself.
  struct DeferStorage {};
  EditorView(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
             PositionIndicator* positionIndicator, std::uint16_t initialBufferSize, DeferStorage);
  // Obtains the storage; reports DlgOutOfMemory when there is none. Then an empty text.
  void acquireStorage();
  // The storage itself, for a descendant's own block and its text read straight into it.
  TextStorage& ownStorage() { return storage_; }

 private:
  // (editor_view_editing.cpp.) The core of `insertFromBuffer`. With `roomHeld` the storage already
  // holds the new text (undo re-inserting the bytes it saved), so no room is asked for before the
  // copy.
  bool replaceSelection(char* const& source, std::uint16_t offset, std::uint16_t length,
                        bool allowUndo, bool selectText, bool roomHeld);
  // (editor_view_conversion.cpp.) Runs `map` over the bytes from logical `from` up to `to`, in
  // place.
  void remapBytes(std::uint16_t from, std::uint16_t to, const std::uint8_t* map);
  // (editor_view_scrolling.cpp.) Clamps `scrollPos` into the scroll extent for the view's size.
  void clampScroll();
  // (editor_view_events.cpp.) The steps of handleEvent for each kind of event.
  void trackMouse(Event& event, std::uint8_t selectMode);
  void scrollByWheel(Event& event);
  void typeCharacter(Event& event, bool center);
  void insertPaste(std::string_view text, bool center);
  void performCommand(Event& event, std::uint8_t selectMode, bool center);
  void followScrollBar(Event& event);

  TextStorage storage_;  // the text, its gap and the undo bytes; the block is bound inside it
};

}  // namespace quorlane
