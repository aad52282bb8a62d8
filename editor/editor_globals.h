// The state that every editor of the program shares: the hook through which editors ask the
// user, the clipboard editor, the search texts and options, and the tables of the last code-page
// repair. One `EditorGlobals` owns it: the application makes one before its first editor and
// destroys it after its last (tests make their own), so no run inherits what another left.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_dialog_hook.h"
#include "editor/search_records.h"

namespace quorlane {

class EditorView;

class EditorGlobals {
 public:
  // Becomes the state in force, with the initial values.
  EditorGlobals();
  // Hands back to the state that was in force before this one was made.
  ~EditorGlobals();
  EditorGlobals(const EditorGlobals&) = delete;
  EditorGlobals& operator=(const EditorGlobals&) = delete;

  // The state in force, or null when none was made.
  static EditorGlobals* active() { return active_; }

  EditorDialogFunction EditorDialogHook = defaultEditorDialog;  // asks the user; never null
  EditorView* clipboardEditor = nullptr;  // the editor that serves as the clipboard, or none
  std::string searchText;                 // the text to find, at most 80 characters
  std::string replaceText;                // what replaces it, at most 80 characters
  std::uint16_t searchOptions = SearchPromptReplace;  // Search* bits
  std::uint8_t conversionSource = 0;  // code table the last repair read, 0 before the first
  std::uint8_t conversionTarget = 0;  // code table it wrote, 0 before the first

 private:
  EditorGlobals* previous_ = nullptr;  // the state in force before this one
  static inline EditorGlobals* active_ = nullptr;
};

// The state in force; one must have been made.
EditorGlobals& editorGlobals();

}  // namespace quorlane
