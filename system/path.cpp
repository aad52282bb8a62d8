// Path expansion looks at the file system the way the system does when it opens a name: each
// directory on the way that exists is resolved, through symbolic links, before a ".." after it
// climbs out of it, so the expanded name is the name of the file the system opens for the name
// as typed. Past a name that does not exist nothing can be looked up, and the rest is resolved
// by its text; the last name is kept as typed, so a new file can be named and a symbolic link
// to a file stays a link.
#include "system/path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "system/long_path.h"

namespace quorlane {
namespace {

constexpr int kMaxLinks = 40;  // as many links as the system follows in one name before ELOOP

// Puts the components of `path` on top of `pending`, which holds the components still to take
// with the next one last, so that they are taken next, in their order.
void pushComponents(std::vector<std::string>& pending, std::string_view path) {
  std::vector<std::string> components;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    if (slash != 0) components.emplace_back(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  pending.insert(pending.end(), components.rbegin(), components.rend());
}

// The walk through the components of a name, with the directory reached so far.
class Walk {
 public:
  // Whether components are still looked up on the file system.
  explicit Walk(bool lookUp) : lookUp_(lookUp) {}

  // Takes the next component: "." stays where the walk is, ".." climbs out of it, and a name
  // goes into it; with `resolve`, a name that is a symbolic link gives way to its target, whose
  // components go on top of `pending`.
  void take(const std::string& component, bool resolve, std::vector<std::string>& pending) {
    if (component == ".") return;
    if (component == "..") {
      if (!components_.empty()) components_.pop_back();
      if (resolved_ > components_.size()) resolved_ = components_.size();
      return;
    }
    if (resolve && lookUp_ && resolved_ == components_.size()) {
      const std::string name = text() + "/" + component;
      struct stat info {};
      const LongPath reached(name);
      const bool exists = reached.error() == 0 && ::fstatat(reached.directory(), reached.rest(),
                                                            &info, AT_SYMLINK_NOFOLLOW) == 0;
      const std::optional<std::string> target =
          exists && S_ISLNK(info.st_mode) && links_ < kMaxLinks ? readSymbolicLink(name)
                                                                : std::nullopt;
      if (target) {
        ++links_;
        if (target->starts_with('/')) {
          components_.clear();
          resolved_ = 0;
        }
        pushComponents(pending, *target);
        return;
      }
      components_.push_back(component);
      // A name that is there is known as it is; past one that is not, or a link that leads too
      // far, the rest can only be taken by its text.
      if (exists && !S_ISLNK(info.st_mode)) resolved_ = components_.size();
      return;
    }
    components_.push_back(component);
  }

  // The directory or file reached, as an absolute name without a final slash ("" for the root).
  std::string text() const {
    std::string full;
    for (const std::string& component : components_) {
      full += '/';
      full += component;
    }
    return full;
  }

 private:
  std::vector<std::string> components_;  // the names from the root to the place reached
  std::size_t resolved_ = 0;  // how many of `components_` are known to exist as named, no link
  int links_ = 0;             // the symbolic links followed so far
  bool lookUp_;               // false for a name the system cannot take, which goes by its text
};

}  // namespace

std::string expandPathFrom(std::string_view base, std::string_view name) {
  assert(!base.empty() && base.front() == '/');
  // The components still to take, the next one last.
  std::vector<std::string> pending;
  pushComponents(pending, name);
  if (name.empty() || name.front() != '/') pushComponents(pending, base);
  // A name with a NUL byte inside names nothing the system can open.
  const bool lookUp =
      base.find('\0') == std::string_view::npos && name.find('\0') == std::string_view::npos;
  // The name's last component is kept as typed unless the name ends in a slash, which names a
  // directory; an empty name stands for `base`, a directory too.
  const bool keepLast = !name.empty() && !name.ends_with('/');

  Walk walk(lookUp);
  while (!pending.empty()) {
    // Link targets go on top of `pending`, so the name's last component stays at its bottom.
    const bool isLast = pending.size() == 1;
    const std::string component = std::move(pending.back());
    pending.pop_back();
    walk.take(component, !(isLast && keepLast), pending);
  }
  std::string full = walk.text();
  if (full.empty() || (!name.empty() && name.back() == '/')) full += '/';
  return full;
}

std::optional<std::string> expandPath(std::string_view name) {
  if (!name.empty() && name.front() == '/') return expandPathFrom("/", name);
  std::string directory(256, '\0');
  while (::getcwd(directory.data(), directory.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    directory.resize(directory.size() * 2);
  }
  directory.resize(directory.find('\0'));
  return expandPathFrom(directory, name);
}

std::optional<std::string> readSymbolicLink(std::string_view name) {
  const LongPath reached(name);
  if (reached.error() != 0) return std::nullopt;
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length =
        ::readlinkat(reached.directory(), reached.rest(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

std::string withAnyFilePattern(std::string_view name) {
  std::string completed(name);
  if (completed.ends_with('/')) completed += "*.*";
  return completed;
}

PathParts splitPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {std::string{}, std::string(path)};
  return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

std::string joinPath(std::string_view directory, std::string_view name) {
  if (directory.empty() || (!name.empty() && name.front() == '/')) return std::string(name);
  std::string joined(directory);
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

}  // namespace quorlane
