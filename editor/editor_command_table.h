// What each editor command does, as data. The commands of the first table run their operation
// as it is: they draw their own changes and ask the user through the dialog hook. Those of the
// second run under the redraw lock, after which the view keeps the cursor in sight; `mode` is
// the select mode of the key or press that gave the command (SelectExtend while block marking
// or with Shift held), which the cursor motions take.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "editor/editor_commands.h"
#include "editor/editor_view.h"

namespace quorlane {

using EditorAction = void (*)(EditorView& editor, std::uint8_t mode);

struct EditorCommandEntry {
  std::uint16_t command;  // the command number
  EditorAction action;    // what it does to the editor
};

using EditorCommandTable = std::span<const EditorCommandEntry>;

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
    {CmdCursorLeft,
     [](EditorView& e, std::uint8_t mode) { e.setCursor(e.prevCharOffset(e.cursorOffset), mode); }},
    {CmdCursorRight,
     [](EditorView& e, std::uint8_t mode) { e.setCursor(e.nextCharOffset(e.cursorOffset), mode); }},
    {CmdPrevWord,
     [](EditorView& e, std::uint8_t mode) { e.setCursor(e.prevWordOffset(e.cursorOffset), mode); }},
    {CmdNextWord,
     [](EditorView& e, std::uint8_t mode) { e.setCursor(e.nextWordOffset(e.cursorOffset), mode); }},
    {CmdGoLineStart,
     [](EditorView& e, std::uint8_t mode) { e.setCursor(e.lineStartOf(e.cursorOffset), mode); }},
    {CmdGoLineEnd,
     [](EditorView& e, std::uint8_t mode) { e.setCursor(e.lineEndOf(e.cursorOffset), mode); }},
    {CmdCursorUp,
     [](EditorView& e, std::uint8_t mode) { e.setCursor(e.moveLines(e.cursorOffset, -1), mode); }},
    {CmdCursorDown,
     [](EditorView& e, std::uint8_t mode) { e.setCursor(e.moveLines(e.cursorOffset, 1), mode); }},
    {CmdScreenUp,
     [](EditorView& e, std::uint8_t mode) {
       e.setCursor(e.moveLines(e.cursorOffset, -(e.size.y - 1)), mode);
     }},
    {CmdScreenDown,
     [](EditorView& e, std::uint8_t mode) {
       e.setCursor(e.moveLines(e.cursorOffset, e.size.y - 1), mode);
     }},
    {CmdGoTextStart, [](EditorView& e, std::uint8_t mode) { e.setCursor(0, mode); }},
    {CmdGoTextEnd, [](EditorView& e, std::uint8_t mode) { e.setCursor(e.textLength, mode); }},
    {CmdBreakLine, [](EditorView& e, std::uint8_t) { e.breakLine(); }},
    {CmdDeleteBack,
     [](EditorView& e, std::uint8_t) {
       e.deleteRange(e.prevCharOffset(e.cursorOffset), e.cursorOffset, true);
     }},
    {CmdDeleteForward,
     [](EditorView& e, std::uint8_t) {
       e.deleteRange(e.cursorOffset, e.nextCharOffset(e.cursorOffset), true);
     }},
    {CmdDeleteWord,
     [](EditorView& e, std::uint8_t) {
       e.deleteRange(e.cursorOffset, e.nextWordOffset(e.cursorOffset), false);
     }},
    {CmdDeleteToLineStart,
     [](EditorView& e, std::uint8_t) {
       e.deleteRange(e.lineStartOf(e.cursorOffset), e.cursorOffset, false);
     }},
    {CmdDeleteToLineEnd,
     [](EditorView& e, std::uint8_t) {
       e.deleteRange(e.cursorOffset, e.lineEndOf(e.cursorOffset), false);
     }},
    {CmdDeleteLine,
     [](EditorView& e, std::uint8_t) {
       e.deleteRange(e.lineStartOf(e.cursorOffset), e.nextLineOffset(e.cursorOffset), false);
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
