// A new file is only ever made with an exclusive create, which refuses every name that is
// taken, a symbolic link included. A link that leads to nothing is followed one step at a time
// to the name where it ends, and that name is created exclusively, so the save counts it as
// its own.
#include "system/save_target.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "system/path.h"

namespace quorlane {
namespace {

constexpr int kMaxLinkSteps = 40;  // as many links as the system follows before ELOOP

// Sets `target` to what the symbolic link `link` points to, taken from the link's own
// directory; false, leaving `target` as it was, when `link` is no symbolic link.
bool readLinkTarget(const std::string& link, std::string& target) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < text.size()) {
      text.resize(static_cast<std::size_t>(length));
      break;
    }
    text.resize(text.size() * 2);
  }
  target = joinPath(splitPath(link).directory, text);
  return true;
}

}  // namespace

SaveTarget openSaveTarget(std::string_view path) {
  std::string name(path);
  OpenOutcome failure{FileStatus::Failed, ELOOP, FileHandle{}};
  for (int step = 0; step <= kMaxLinkSteps; ++step) {
    OpenOutcome made = createNewFile(name);
    if (made.ok()) return {std::move(made), true, std::move(name)};
    OpenOutcome existing = openExistingForWriting(name);
    if (existing.status != FileStatus::NotFound) return {std::move(existing), false, name};
    // Nothing there to open: the create's failure is the one to tell, unless the name is a
    // link that leads to nothing, whose end is created instead.
    failure = std::move(made);
    if (failure.status != FileStatus::Exists || !readLinkTarget(name, name)) break;
  }
  return {std::move(failure), false, std::string(path)};
}

}  // namespace quorlane
