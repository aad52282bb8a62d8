// The state that every editor of the program shares: the hook through which editors ask the
// user, the clipboard editor, the search texts and options, and the tables of the last code-page
// repair. It is the editor's part of the program state: each program state (the application's,
// or a test's) has one of its own, made at first use with the initial values and torn down with
// the state, so no run inherits what another left.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_dialog_hook.h"
#include "editor/search_records.h"
#include "system/program_state.h"

namespace quorlane {

class EditorView;

class EditorGlobals : public ProgramState::Part {
 public:
  EditorDialogFunction EditorDialogHook = defaultEditorDialog;  // asks the user; never null
  EditorView* clipboardEditor = nullptr;  // the editor that serves as the clipboard, or none
  std::string searchText;                 // the text to find, at most 80 characters
  std::string replaceText;                // what replaces it, at most 80 characters
  std::uint16_t searchOptions = SearchPromptReplace;  // Search* bits
  std::uint8_t conversionSource = 0;  // code table the last repair read, 0 before the first
  std::uint8_t conversionTarget = 0;  // code table it wrote, 0 before the first
};

// The editors' state of the program state in force.
inline EditorGlobals& editorGlobals() {
  return ProgramState::current().part<EditorGlobals>();
}

}  // namespace quorlane
