// The editor's commands: the editing commands of the Edit and Search menus, the two save
// commands, the cursor and editing commands its key maps produce, the broadcast that a file
// name changed, and the three Cyrillic repairs. The editing commands lie below 256 so that the
// menus dim them with the command set; the rest cannot be disabled.
#pragma once

#include <cstdint>

#include "framework/core/commands.h"

namespace quorlane {

// The numbers of the editor's commands (framework/core/commands.h tells how a number is chosen).
inline constexpr CommandRange kEditorCommandRanges[] = {
    {20, 24}, {32, 33}, {80, 99}, {500, 699}, {1015, 1099}};

// Cut to Clear take up the whole range 20 to 24, so one more command of this kind needs a number
// from another range. All five run from the locked table, under the redraw lock, and ignore the
// select mode.
inline constexpr std::uint16_t CmdCut = 20;
inline constexpr std::uint16_t CmdCopy = 21;
inline constexpr std::uint16_t CmdPaste = 22;
inline constexpr std::uint16_t CmdUndo = 23;
inline constexpr std::uint16_t CmdClear = 24;
// Neither save command has an entry in the two tables of editor_command_table.h, so
// findEditorAction answers null for both.
inline constexpr std::uint16_t CmdSave = 32;
inline constexpr std::uint16_t CmdSaveAs = 33;
// The three search commands sit in the direct table and run without the redraw lock, because they
// ask the user and draw their own changes.
inline constexpr std::uint16_t CmdFind = 82;
inline constexpr std::uint16_t CmdReplace = 83;
inline constexpr std::uint16_t CmdSearchAgain = 84;
// The motions from here to CmdGoTextEnd hand the select mode to setCursor, so one number serves
// both for moving the cursor and for extending the selection; no separate extending commands are
// needed.
inline constexpr std::uint16_t CmdCursorLeft = 500;
inline constexpr std::uint16_t CmdCursorRight = 501;
inline constexpr std::uint16_t CmdPrevWord = 502;
inline constexpr std::uint16_t CmdNextWord = 503;
inline constexpr std::uint16_t CmdGoLineStart = 504;
inline constexpr std::uint16_t CmdGoLineEnd = 505;
inline constexpr std::uint16_t CmdCursorUp = 506;
inline constexpr std::uint16_t CmdCursorDown = 507;
// A screen is the view's height less one line: a view 20 lines high moves the cursor 19 lines.
inline constexpr std::uint16_t CmdScreenUp = 508;
inline constexpr std::uint16_t CmdScreenDown = 509;
inline constexpr std::uint16_t CmdGoTextStart = 510;
inline constexpr std::uint16_t CmdGoTextEnd = 511;
inline constexpr std::uint16_t CmdBreakLine = 512;
// Deletes the selection when there is one, otherwise the text between the cursor and the previous
// character's offset. That offset lies before the cursor, so the action orders the two ends before
// it calls deleteRange.
inline constexpr std::uint16_t CmdDeleteBack = 513;
inline constexpr std::uint16_t CmdDeleteForward = 514;
// This and the two deletions to a line's ends pass false for the selection choice, so they work
// from the cursor even while text is selected.
inline constexpr std::uint16_t CmdDeleteWord = 515;
inline constexpr std::uint16_t CmdDeleteToLineStart = 516;
inline constexpr std::uint16_t CmdDeleteToLineEnd = 517;
// The range runs from the start of the cursor's line to the start of the next one, so the line
// break goes too, wherever in the line the cursor stands.
inline constexpr std::uint16_t CmdDeleteLine = 518;
inline constexpr std::uint16_t CmdToggleOverwrite = 519;
inline constexpr std::uint16_t CmdStartSelection = 520;
inline constexpr std::uint16_t CmdClearSelection = 521;
// Flips the editor's own autoIndent flag; an editor loaded from a stream starts with it off.
inline constexpr std::uint16_t CmdToggleAutoIndent = 522;
inline constexpr std::uint16_t CmdUpdateTitle = 523;  // broadcast: the file name changed
inline constexpr std::uint16_t CmdConvertFromWin = 1015;
inline constexpr std::uint16_t CmdConvertFromKoi8 = 1016;
// A command added to this list must also be entered in kEditorCommands by hand, or the check does
// not cover it, and its number must lie in one of kEditorCommandRanges.
inline constexpr std::uint16_t CmdFixKeyboardLayout = 1017;

// Every command above, for the check.
inline constexpr std::uint16_t kEditorCommands[] = {CmdCut,
                                                    CmdCopy,
                                                    CmdPaste,
                                                    CmdUndo,
                                                    CmdClear,
                                                    CmdSave,
                                                    CmdSaveAs,
                                                    CmdFind,
                                                    CmdReplace,
                                                    CmdSearchAgain,
                                                    CmdCursorLeft,
                                                    CmdCursorRight,
                                                    CmdPrevWord,
                                                    CmdNextWord,
                                                    CmdGoLineStart,
                                                    CmdGoLineEnd,
                                                    CmdCursorUp,
                                                    CmdCursorDown,
                                                    CmdScreenUp,
                                                    CmdScreenDown,
                                                    CmdGoTextStart,
                                                    CmdGoTextEnd,
                                                    CmdBreakLine,
                                                    CmdDeleteBack,
                                                    CmdDeleteForward,
                                                    CmdDeleteWord,
                                                    CmdDeleteToLineStart,
                                                    CmdDeleteToLineEnd,
                                                    CmdDeleteLine,
                                                    CmdToggleOverwrite,
                                                    CmdStartSelection,
                                                    CmdClearSelection,
                                                    CmdToggleAutoIndent,
                                                    CmdUpdateTitle,
                                                    CmdConvertFromWin,
                                                    CmdConvertFromKoi8,
                                                    CmdFixKeyboardLayout};

}  // namespace quorlane
