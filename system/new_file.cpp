// A new file is only ever made with an exclusive create, which refuses every name that is
// taken, a symbolic link included. A link is followed one step at a time, each step taken from
// the link's own directory, to the name where the chain ends, and that name is created
// exclusively, so that whoever made the file knows it is theirs.
#include "system/new_file.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "system/path.h"

namespace quorlane {
namespace {

constexpr int kMaxLinkSteps = 40;  // as many links as the system follows before ELOOP

}  // namespace

NewFile createNewFileBehindLinks(std::string_view path) {
  std::string name(path);
  for (int step = 0; step <= kMaxLinkSteps; ++step) {
    OpenOutcome made = createNewFile(name);
    // Anything but a name taken by a link ends the walk: made, or refused for good.
    const std::optional<std::string> link =
        made.status == FileStatus::Exists ? readSymbolicLink(name) : std::nullopt;
    if (!link) return {std::move(made), std::move(name)};
    // A link's target is taken from the link's own directory.
    name = joinPath(splitPath(name).directory, *link);
  }
  return {{FileStatus::Failed, ELOOP, FileHandle{}}, std::string(path)};
}

}  // namespace quorlane
