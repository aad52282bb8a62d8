// The framework's command numbers. Commands travel in command and broadcast events; 0 to 255
// can be disabled as a set, those from 256 up are always enabled. Dialog answers are commands
// too. The layers above keep their own commands beside their code (the editor's in
// editor/editor_commands.h), each header in number ranges of its own.
//
// A new command takes a number that is free in its header's ranges (below 256 if it is to be
// dimmed with the command set) and goes into the header's list of commands at its end;
// app/command_number_check.cpp checks at compile time that no two commands share a number,
// that each lies in its header's ranges and that no two headers' ranges meet.
#pragma once

#include <cstdint>

namespace quorlane {

// The command numbers from `first` to `last`, both included.
struct CommandRange {
  std::uint16_t first;
  std::uint16_t last;
};

// The numbers of the commands below.
inline constexpr CommandRange kFrameworkCommandRanges[] = {
    {0, 19}, {25, 29}, {36, 36}, {50, 79}, {800, 899}};

// The standard commands: window handling, dialog answers, the scroll bars and the file dialog.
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
inline constexpr std::uint16_t CmdTile = 25;
inline constexpr std::uint16_t CmdCascade = 26;
inline constexpr std::uint16_t CmdDosShell = 36;
inline constexpr std::uint16_t CmdScrollBarChanged = 53;  // broadcast; info: the scroll bar
inline constexpr std::uint16_t CmdFileAccept = 800;       // the file dialog's accept button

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

// Every command above, for the check.
inline constexpr std::uint16_t kFrameworkCommands[] = {CmdValidityCheck,
                                                       CmdExit,
                                                       CmdOpenMenu,
                                                       CmdClose,
                                                       CmdZoom,
                                                       CmdSizeMove,
                                                       CmdNextWindow,
                                                       CmdPrevWindow,
                                                       CmdHelp,
                                                       CmdOk,
                                                       CmdCancel,
                                                       CmdYes,
                                                       CmdNo,
                                                       CmdTile,
                                                       CmdCascade,
                                                       CmdDosShell,
                                                       CmdScrollBarChanged,
                                                       CmdFileAccept,
                                                       CmdDefault,
                                                       CmdQuit,
                                                       CmdReceivedFocus,
                                                       CmdReleasedFocus,
                                                       CmdCommandSetChanged,
                                                       CmdScrollBarClicked,
                                                       CmdSelectWindowNum,
                                                       CmdListItemSelected,
                                                       CmdRecordHistory,
                                                       CmdGrabDefault,
                                                       CmdReleaseDefault};

}  // namespace quorlane
