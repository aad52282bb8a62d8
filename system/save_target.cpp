// The new file is made first, exclusively, so that a file another program creates meanwhile is
// opened as an existing one and never taken for the save's own.
#include "system/save_target.h"

#include <utility>

#include "system/new_file.h"

namespace quorlane {

SaveTarget openSaveTarget(std::string_view path) {
  NewFile made = createNewFileBehindLinks(path);
  if (made.opened.ok()) return {std::move(made.opened), true, std::move(made.name)};
  OpenOutcome existing = openExistingForWriting(path);
  if (existing.status != FileStatus::NotFound)
    return {std::move(existing), false, std::string(path)};
  // Nothing there to open: the create's failure is the one to tell.
  return {std::move(made.opened), false, std::string(path)};
}

}  // namespace quorlane
