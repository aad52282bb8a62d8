// Runs a dialog modally in a group (the desktop) with a data record: the dialog must pass the
// validity check (a refused one is destroyed, and a lack of memory reported), the record is
// loaded into it, and read back unless the dialog was cancelled. The dialog is destroyed
// afterwards.
#pragma once

#include <cstdint>
#include <memory>

namespace quorlane {

class Dialog;
class Group;

// Takes `dialog` over and runs it in `group`. The command that ended the dialog; CmdCancel when
// it was refused. `record` may be null.
std::uint16_t runDialog(Group& group, std::unique_ptr<Dialog> dialog, void* record);

}  // namespace quorlane
