// Lexical path work: nothing here looks at the file system except the working directory query,
// so a name expands the same whether or not it exists yet.
#include "system/path.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <vector>

namespace quorlane {
namespace {

// Applies the components of `path` to `components`: "." is skipped, ".." drops the last one
// (none at the root), empty ones between repeated slashes vanish.
void applyComponents(std::vector<std::string_view>& components, std::string_view path) {
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view component = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(component);
  }
}

}  // namespace

std::string expandPathFrom(std::string_view base, std::string_view name) {
  assert(!base.empty() && base.front() == '/');
  std::vector<std::string_view> components;
  if (name.empty() || name.front() != '/') applyComponents(components, base);
  applyComponents(components, name);

  std::string full;
  for (const std::string_view component : components) {
    full += '/';
    full += component;
  }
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
