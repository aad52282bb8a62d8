// Test pieces for the file editors: a dialog hook that answers from a script and records each
// question with the file name it came with, and a runner that checks things in a child process
// as a user whom permission bits bind.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "framework/core/commands.h"
#include "framework/core/heap_containers.h"

namespace quorlane::testing {

// One question the editor asked.
struct DialogCall {
  std::uint16_t kind;  // the Dlg* kind
  std::string name;    // the file name passed as info; "(none)" for a null info; for a kind
                       // that names a copy, the file's name and the copy's, joined by " > "
  bool operator==(const DialogCall&) const = default;
};

// While it lives, the dialog hook (of the editor state in force, which must outlive it) takes its
// answers from `answers` (CmdCancel once they run out) and records every call. An answer to
// DlgSaveAs leaves its `name` in the editor's name.
class ScriptedDialogs {
 public:
  struct Answer {
    std::uint16_t command;
    std::string name;  // for DlgSaveAs: the name the dialog leaves
  };

  ScriptedDialogs() : previous_(editorGlobals().EditorDialogHook) {
    current_ = this;
    editorGlobals().EditorDialogHook = [](std::uint16_t kind, void* info) -> std::uint16_t {
      ScriptedDialogs& self = *current_;
      if (kind == DlgInterruptedSave || kind == DlgSaveDamaged) {
        const auto& note = *static_cast<const FileCopyNote*>(info);
        self.calls.push_back({kind, std::string(note.file) + " > " + std::string(note.copy)});
        return CmdOk;
      }
      auto* name = static_cast<HeapString*>(info);
      self.calls.push_back({kind, name != nullptr ? std::string(*name) : "(none)"});
      if (self.answers.empty()) return CmdCancel;
      const Answer answer = self.answers.front();
      self.answers.pop_front();
      if (kind == DlgSaveAs && answer.command != CmdCancel) name->assign(answer.name);
      return answer.command;
    };
  }
  ~ScriptedDialogs() {
    editorGlobals().EditorDialogHook = previous_;
    current_ = nullptr;
  }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // The kinds asked so far, in order.
  std::vector<std::uint16_t> kinds() const {
    std::vector<std::uint16_t> out;
    for (const DialogCall& call : calls) out.push_back(call.kind);
    return out;
  }

  std::deque<Answer> answers;     // the answers still to give, in order
  std::vector<DialogCall> calls;  // every call, in order

 private:
  EditorDialogFunction previous_;  // the hook to put back
  static inline ScriptedDialogs* current_ = nullptr;
};

// Runs `check` in a child process, as the user nobody when this process is root (root may read
// and write anything), and returns what it reported: empty when everything held.
inline std::string inUnprivilegedChild(const std::function<std::string()>& check) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(pipeEnds[0]);
    constexpr uid_t kNobody = 65534;
    std::string report;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      report = "cannot give up root";
    else
      report = check();
    (void)!::write(pipeEnds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string report;
  char chunk[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) report.append(chunk, n);
  ::close(pipeEnds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) report += " (the child died)";
  return report;
}

}  // namespace quorlane::testing
