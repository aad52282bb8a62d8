// The program's commands, checked as this file compiles. It lives here because only the
// program sees every layer's command headers.
#include "app/command_number_check.h"

#include "app/app_commands.h"
#include "editor/editor_commands.h"
#include "framework/core/commands.h"
#include "framework/dialogs/file_dialog_commands.h"
#include "tools/tools_commands.h"

namespace quorlane {
namespace {

constexpr CommandHeader kCommandHeaders[] = {
    {kFrameworkCommands, kFrameworkCommandRanges},
    {kFileDialogCommands, kFileDialogCommandRanges},
    {kEditorCommands, kEditorCommandRanges},
    {kToolsCommands, kToolsCommandRanges},
    {kAppCommands, kAppCommandRanges},
};

// Each failure names its number: the left side of the comparison the compiler shows.
static_assert(sharedCommandNumber(kCommandHeaders) == kNoCommandNumber,
              "two commands share one number");
static_assert(strayCommandNumber(kCommandHeaders) == kNoCommandNumber,
              "a command lies outside its header's ranges");
static_assert(sharedRangeNumber(kCommandHeaders) == kNoCommandNumber,
              "the ranges of two headers meet");

}  // namespace
}  // namespace quorlane
