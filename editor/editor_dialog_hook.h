// How the editor asks the user something: every message and question goes through one
// program-wide hook (`EditorGlobals::EditorDialogHook`), with a kind and one argument, and the
// answer is a command number. The editor never builds a dialog itself; the application installs
// the hook that shows them.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorlane {

// The kinds of question and message.
inline constexpr std::uint16_t DlgOutOfMemory = 0;
inline constexpr std::uint16_t DlgReadError = 1;
inline constexpr std::uint16_t DlgWriteError = 2;
inline constexpr std::uint16_t DlgCreateError = 3;
inline constexpr std::uint16_t DlgAskSaveModified = 4;
inline constexpr std::uint16_t DlgAskSaveNew = 5;
inline constexpr std::uint16_t DlgSaveAs = 6;
inline constexpr std::uint16_t DlgFind = 7;  // info: a FindRecord, edited in place
inline constexpr std::uint16_t DlgNotFound = 8;
inline constexpr std::uint16_t DlgReplace = 9;  // info: a ReplaceRecord, edited in place
// info: a std::uint32_t, the cursor's screen position (column in the low 16 bits, row in the
// high 16 bits), so that the question can stand where it leaves that row free.
inline constexpr std::uint16_t DlgConfirmReplace = 10;
// info: a FileCopyNote. A copy of a text that a save was writing when it was cut off lies beside
// the file being opened; the file may hold the old text, the new one, or a part of each.
inline constexpr std::uint16_t DlgInterruptedSave = 11;
// info: a FileCopyNote. A save stopped part way and the old text could not be put back: the file
// may be damaged; the old text is in the copy, or lost where the copy's name is empty.
inline constexpr std::uint16_t DlgSaveDamaged = 12;

// The file and the copy of one of its texts that a message names.
struct FileCopyNote {
  std::string_view file;  // the file's name
  std::string_view copy;  // the copy's name; empty when no copy could be made
};

// The packed screen position of DlgConfirmReplace, and back.
constexpr std::uint32_t packScreenPosition(int column, int row) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(row)) << 16 |
         static_cast<std::uint16_t>(column);
}
constexpr int packedColumn(std::uint32_t packed) {
  return static_cast<std::int16_t>(packed & 0xFFFF);
}
constexpr int packedRow(std::uint32_t packed) {
  return static_cast<std::int16_t>(packed >> 16);
}

// (kind, the data that kind comes with or null) -> the answer, a command number.
using EditorDialogFunction = std::uint16_t (*)(std::uint16_t kind, void* info);

// Shows nothing and answers CmdCancel, whatever is asked: the hook until the application
// installs its own.
std::uint16_t defaultEditorDialog(std::uint16_t kind, void* info);

}  // namespace quorlane
