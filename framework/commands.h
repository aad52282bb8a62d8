// Command numbers. Commands travel in command and broadcast events; 0 to 255 can be disabled
// as a set, those from 256 up are always enabled. Dialog answers are commands too.
#pragma once

#include <cstdint>

namespace quorlane {

// The program's command table.
inline constexpr std::uint16_t CmdValidityCheck = 0;  // validity query put to a new view
inline constexpr std::uint16_t CmdExit = 1;           // leave once every window agrees
inline constexpr std::uint16_t CmdOpenMenu = 3;       // open the menu bar from the keyboard
inline constexpr std::uint16_t CmdClose = 4;          // close the active window
inline constexpr std::uint16_t CmdZoom = 5;           // zoom or restore the active window
inline constexpr std::uint16_t CmdSizeMove = 6;       // move and resize the active window by keys
inline constexpr std::uint16_t CmdNextWindow = 7;     // activate the next window
inline constexpr std::uint16_t CmdPrevWindow = 8;     // activate the previous window
inline constexpr std::uint16_t CmdHelp = 9;           // help request (no effect)
inline constexpr std::uint16_t CmdOk = 10;
inline constexpr std::uint16_t CmdCancel = 11;  // also the answer of a refused dialog
inline constexpr std::uint16_t CmdYes = 12;
inline constexpr std::uint16_t CmdNo = 13;
inline constexpr std::uint16_t CmdCut = 20;
inline constexpr std::uint16_t CmdCopy = 21;
inline constexpr std::uint16_t CmdPaste = 22;
inline constexpr std::uint16_t CmdUndo = 23;
inline constexpr std::uint16_t CmdClear = 24;
inline constexpr std::uint16_t CmdTile = 25;
inline constexpr std::uint16_t CmdCascade = 26;
inline constexpr std::uint16_t CmdNew = 30;
inline constexpr std::uint16_t CmdOpen = 31;
inline constexpr std::uint16_t CmdSave = 32;
inline constexpr std::uint16_t CmdSaveAs = 33;
inline constexpr std::uint16_t CmdSaveAll = 34;
inline constexpr std::uint16_t CmdChangeDir = 35;
inline constexpr std::uint16_t CmdDosShell = 36;
inline constexpr std::uint16_t CmdCloseAll = 37;
inline constexpr std::uint16_t CmdScrollBarChanged = 53;  // broadcast; info: the scroll bar
inline constexpr std::uint16_t CmdFind = 82;
inline constexpr std::uint16_t CmdReplace = 83;
inline constexpr std::uint16_t CmdSearchAgain = 84;
inline constexpr std::uint16_t CmdCalculatorKey = 100;  // broadcast; info: the button
inline constexpr std::uint16_t CmdCursorLeft = 500;
inline constexpr std::uint16_t CmdCursorRight = 501;
inline constexpr std::uint16_t CmdPrevWord = 502;
inline constexpr std::uint16_t CmdNextWord = 503;
inline constexpr std::uint16_t CmdGoLineStart = 504;
inline constexpr std::uint16_t CmdGoLineEnd = 505;
inline constexpr std::uint16_t CmdCursorUp = 506;
inline constexpr std::uint16_t CmdCursorDown = 507;
inline constexpr std::uint16_t CmdScreenUp = 508;
inline constexpr std::uint16_t CmdScreenDown = 509;
inline constexpr std::uint16_t CmdGoTextStart = 510;
inline constexpr std::uint16_t CmdGoTextEnd = 511;
inline constexpr std::uint16_t CmdBreakLine = 512;
inline constexpr std::uint16_t CmdDeleteBack = 513;
inline constexpr std::uint16_t CmdDeleteForward = 514;
inline constexpr std::uint16_t CmdDeleteWord = 515;
inline constexpr std::uint16_t CmdDeleteToLineStart = 516;
inline constexpr std::uint16_t CmdDeleteToLineEnd = 517;
inline constexpr std::uint16_t CmdDeleteLine = 518;
inline constexpr std::uint16_t CmdToggleOverwrite = 519;
inline constexpr std::uint16_t CmdStartSelection = 520;
inline constexpr std::uint16_t CmdClearSelection = 521;
inline constexpr std::uint16_t CmdToggleAutoIndent = 522;
inline constexpr std::uint16_t CmdUpdateTitle = 523;  // broadcast: the file name changed
inline constexpr std::uint16_t CmdFileAccept = 800;   // the file dialog's accept button
inline constexpr std::uint16_t CmdAbout = 1002;
inline constexpr std::uint16_t CmdCalendar = 1004;
inline constexpr std::uint16_t CmdCalculator = 1006;
inline constexpr std::uint16_t CmdShowClipboard = 1012;
inline constexpr std::uint16_t CmdQuickHelp = 1013;
inline constexpr std::uint16_t CmdConvertFromWin = 1015;
inline constexpr std::uint16_t CmdConvertFromKoi8 = 1016;
inline constexpr std::uint16_t CmdFixKeyboardLayout = 1017;

// The framework's own commands and broadcasts, numbered where the table leaves room.
inline constexpr std::uint16_t CmdDefault = 14;            // Enter in a dialog: the default button
inline constexpr std::uint16_t CmdQuit = 15;               // end the run loop without asking
inline constexpr std::uint16_t CmdReceivedFocus = 50;      // broadcast; info: the view
inline constexpr std::uint16_t CmdReleasedFocus = 51;      // broadcast; info: the view
inline constexpr std::uint16_t CmdCommandSetChanged = 52;  // broadcast: commands were en/disabled
inline constexpr std::uint16_t CmdScrollBarClicked = 54;   // broadcast; info: the scroll bar
inline constexpr std::uint16_t CmdSelectWindowNum = 55;    // broadcast; info: the number (intptr)
inline constexpr std::uint16_t CmdListItemSelected = 56;   // broadcast; info: the list view
inline constexpr std::uint16_t CmdRecordHistory = 60;      // broadcast: input lines record history
inline constexpr std::uint16_t CmdGrabDefault = 61;        // broadcast: a button takes the default
inline constexpr std::uint16_t CmdReleaseDefault = 62;     // broadcast: it gives it back

}  // namespace quorlane
