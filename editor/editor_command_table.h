// What each editor command does, as data. The commands of the first table run their operation
// as it is: they draw their own changes and ask the user through the dialog hook. Those of the
// second run under the redraw lock, after which the view keeps the cursor in sight; `mode` is
// the select mode of the key or press that gave the command (SelectExtend while block marking
// or with Shift held), which the cursor motions take.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "editor/editor_commands.h"
#include "editor/editor_view.h"
#include "editor/text_storage.h"

namespace quorlane {

using EditorAction = void (*)(EditorView& editor, std::uint8_t mode);

struct EditorCommandEntry {
  std::uint16_t command;  // the command number
  EditorAction action;    // what it does to the editor
};

using EditorCommandTable = std::span<const EditorCommandEntry>;

// Where one of the text's motions goes from an offset.
using TextMotion = std::uint16_t (TextStorage::*)(std::uint16_t) const;

// The cursor moved to where `motion` goes from it.
template <TextMotion motion>
inline constexpr EditorAction moveCursor = [](EditorView& e, std::uint8_t mode) {
  const TextStorage& text = e.storage();
  e.setCursor((text.*motion)(text.cursorOffset()), mode);
};

// The cursor moved `count` lines, keeping its column where the line allows.
template <int count>
inline constexpr EditorAction moveCursorLines = [](EditorView& e, std::uint8_t mode) {
  const TextStorage& text = e.storage();
  e.setCursor(text.moveLines(text.cursorOffset(), count), mode);
};

// The cursor moved a screen up (-1) or down (1): one line less than the view is high, so the
// last line of the old screen stays in sight.
template <int direction>
inline constexpr EditorAction moveCursorScreen = [](EditorView& e, std::uint8_t mode) {
  const TextStorage& text = e.storage();
  e.setCursor(text.moveLines(text.cursorOffset(), direction * (e.size.y - 1)), mode);
};

// The text between the cursor and where `motion` goes from it deleted; with `orSelection`, the
// selection instead when there is one.
template <TextMotion motion, bool orSelection>
inline constexpr EditorAction deleteToCursorMotion = [](EditorView& e, std::uint8_t) {
  const TextStorage& text = e.storage();
  const std::uint16_t cursor = text.cursorOffset();
  const std::uint16_t reached = (text.*motion)(cursor);
  e.deleteRange(std::min(cursor, reached), std::max(cursor, reached), orSelection);
};

inline constexpr std::array<EditorCommandEntry, 6> directEditorCommands = {{
    {CmdFind, [](EditorView& e, std::uint8_t) { e.runFindDialog(); }},
    {CmdReplace, [](EditorView& e, std::uint8_t) { e.runReplaceDialog(); }},
    {CmdSearchAgain, [](EditorView& e, std::uint8_t) { e.searchAndReplace(); }},
    {CmdConvertFromWin, [](EditorView& e, std::uint8_t) { e.convertFromWin(); }},
    {CmdConvertFromKoi8, [](EditorView& e, std::uint8_t) { e.convertFromKoi8(); }},
    {CmdFixKeyboardLayout, [](EditorView& e, std::uint8_t) { e.fixKeyboardLayout(); }},
}};

inline constexpr std::array<EditorCommandEntry, 28> lockedEditorCommands = {{
    {CmdCut, [](EditorView& e, std::uint8_t) { e.cutToClipboard(); }},
    {CmdCopy, [](EditorView& e, std::uint8_t) { e.copyToClipboard(); }},
    {CmdPaste, [](EditorView& e, std::uint8_t) { e.pasteFromClipboard(); }},
    {CmdUndo, [](EditorView& e, std::uint8_t) { e.undoLastChange(); }},
    {CmdClear, [](EditorView& e, std::uint8_t) { e.deleteSelection(); }},
    {CmdCursorLeft, moveCursor<&TextStorage::prevCharOffset>},
    {CmdCursorRight, moveCursor<&TextStorage::nextCharOffset>},
    {CmdPrevWord, moveCursor<&TextStorage::prevWordOffset>},
    {CmdNextWord, moveCursor<&TextStorage::nextWordOffset>},
    {CmdGoLineStart, moveCursor<&TextStorage::lineStartOf>},
    {CmdGoLineEnd, moveCursor<&TextStorage::lineEndOf>},
    {CmdCursorUp, moveCursorLines<-1>},
    {CmdCursorDown, moveCursorLines<1>},
    {CmdScreenUp, moveCursorScreen<-1>},
    {CmdScreenDown, moveCursorScreen<1>},
    {CmdGoTextStart, [](EditorView& e, std::uint8_t mode) { e.setCursor(0, mode); }},
    {CmdGoTextEnd,
     [](EditorView& e, std::uint8_t mode) { e.setCursor(e.storage().textLength(), mode); }},
    {CmdBreakLine, [](EditorView& e, std::uint8_t) { e.breakLine(); }},
    {CmdDeleteBack, deleteToCursorMotion<&TextStorage::prevCharOffset, true>},
    {CmdDeleteForward, deleteToCursorMotion<&TextStorage::nextCharOffset, true>},
    {CmdDeleteWord, deleteToCursorMotion<&TextStorage::nextWordOffset, false>},
    {CmdDeleteToLineStart, deleteToCursorMotion<&TextStorage::lineStartOf, false>},
    {CmdDeleteToLineEnd, deleteToCursorMotion<&TextStorage::lineEndOf, false>},
    {CmdDeleteLine,
     [](EditorView& e, std::uint8_t) {
       const TextStorage& text = e.storage();
       const std::uint16_t cursor = text.cursorOffset();
       e.deleteRange(text.lineStartOf(cursor), text.nextLineOffset(cursor), false);
     }},
    {CmdToggleOverwrite, [](EditorView& e, std::uint8_t) { e.toggleOverwrite(); }},
    {CmdStartSelection, [](EditorView& e, std::uint8_t) { e.startSelection(); }},
    {CmdClearSelection, [](EditorView& e, std::uint8_t) { e.clearSelection(); }},
    {CmdToggleAutoIndent, [](EditorView& e, std::uint8_t) { e.autoIndent = !e.autoIndent; }},
}};

// The action of `command` in `table`, or null when the table does not hold it.
constexpr EditorAction findEditorAction(EditorCommandTable table, std::uint16_t command) {
  for (const EditorCommandEntry& entry : table)
    if (entry.command == command) return entry.action;
  return nullptr;
}

}  // namespace quorlane
