// How the editor asks the user something: every message and question goes through one
// program-wide hook, with a kind and one argument, and the answer is a command number. The
// editor never builds a dialog itself; the application installs the hook that shows them.
#pragma once

#include <cstdint>

namespace quorlane {

// The kinds of question and message.
inline constexpr std::uint16_t DlgOutOfMemory = 0;
inline constexpr std::uint16_t DlgReadError = 1;
inline constexpr std::uint16_t DlgWriteError = 2;
inline constexpr std::uint16_t DlgCreateError = 3;
inline constexpr std::uint16_t DlgAskSaveModified = 4;
inline constexpr std::uint16_t DlgAskSaveNew = 5;
inline constexpr std::uint16_t DlgSaveAs = 6;
inline constexpr std::uint16_t DlgFind = 7;
inline constexpr std::uint16_t DlgNotFound = 8;
inline constexpr std::uint16_t DlgReplace = 9;
inline constexpr std::uint16_t DlgConfirmReplace = 10;

// (kind, the data that kind comes with or null) -> the answer, a command number.
using EditorDialogFunction = std::uint16_t (*)(std::uint16_t kind, void* info);

// Shows nothing and answers CmdCancel, whatever is asked: the hook until the application
// installs its own.
std::uint16_t defaultEditorDialog(std::uint16_t kind, void* info);

// The hook every editor calls.
extern EditorDialogFunction EditorDialogHook;

}  // namespace quorlane
