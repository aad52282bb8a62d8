// A new file is only ever made with an exclusive create, which refuses every name that is
// taken, a symbolic link included. A link is followed one step at a time, each step taken from
// the link's own directory, to the name where the chain ends, and that name is created
// exclusively, so that whoever made the file knows it is theirs.
#include "system/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "system/long_path.h"
#include "system/path.h"

namespace quorlane {
namespace {

constexpr int kMaxLinkSteps = 40;  // as many links as the system follows before ELOOP

// Sets `target` to what the symbolic link `link` points to, taken from the link's own
// directory; false, leaving `target` as it was, when `link` is no symbolic link.
bool readLinkTarget(const std::string& link, std::string& target) {
  const LongPath reached(link);
  if (reached.error() != 0) return false;
  std::string text(256, '\0');
  for (;;) {
    const ssize_t length =
        ::readlinkat(reached.directory(), reached.rest(), text.data(), text.size());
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

NewFile createNewFileBehindLinks(std::string_view path) {
  std::string name(path);
  for (int step = 0; step <= kMaxLinkSteps; ++step) {
    OpenOutcome made = createNewFile(name);
    // Anything but a name taken by a link ends the walk: made, or refused for good.
    if (made.status != FileStatus::Exists || !readLinkTarget(name, name))
      return {std::move(made), std::move(name)};
  }
  return {{FileStatus::Failed, ELOOP, FileHandle{}}, std::string(path)};
}

}  // namespace quorlane
