// A chain of directories whose absolute name is longer than the system takes in one call
// (PATH_MAX), made below a given directory for one test. The usual calls refuse such names, so
// the chain is made, read and removed one step at a time, each relative to the one before.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorlane::testing {

class DeepDirectory {
 public:
  // Makes directories of 100-byte names below `base` until the deepest one's name is longer
  // than PATH_MAX.
  explicit DeepDirectory(const std::string& base) : base_(base), path_(base) {
    const std::string step(100, 'd');
    deepest_ = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (deepest_ >= 0 && path_.size() <= PATH_MAX) {
      if (::mkdirat(deepest_, step.c_str(), 0755) != 0) break;
      const int next = ::openat(deepest_, step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(deepest_);
      deepest_ = next;
      path_ += "/" + step;
    }
    if (deepest_ < 0 || path_.size() <= PATH_MAX)
      throw std::runtime_error("cannot make the deep directory");
  }
  // Removes the chain with everything in it.
  ~DeepDirectory() {
    ::close(deepest_);
    const int top = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) return;
    removeTree(top, std::string(100, 'd'));
    ::close(top);
  }
  DeepDirectory(const DeepDirectory&) = delete;
  DeepDirectory& operator=(const DeepDirectory&) = delete;

  // The deepest directory's absolute name.
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes `bytes` as the whole content of the file `name` in the deepest directory.
  void write(const std::string& name, std::string_view bytes) const {
    const int file =
        ::openat(deepest_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = file >= 0 && ::write(file, bytes.data(), bytes.size()) ==
                                          static_cast<ssize_t>(bytes.size());
    if (file >= 0) ::close(file);
    if (!written) throw std::runtime_error("cannot write " + name + " in the deep directory");
  }
  // The whole content of the file `name` in the deepest directory; none when it is not there.
  std::optional<std::string> read(const std::string& name) const {
    const int file = ::openat(deepest_, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    std::string content;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = ::read(file, chunk, sizeof chunk)) > 0)
      content.append(chunk, static_cast<std::size_t>(got));
    ::close(file);
    return content;
  }

 private:
  // Removes `name` in the directory `parent`, and all it holds when it is a directory.
  static void removeTree(int parent, const std::string& name) {
    const int directory =
        ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0) {
      (void)::unlinkat(parent, name.c_str(), 0);
      return;
    }
    if (DIR* stream = ::fdopendir(::dup(directory))) {
      while (const dirent* entry = ::readdir(stream)) {
        const std::string child = entry->d_name;
        if (child != "." && child != "..") removeTree(directory, child);
      }
      ::closedir(stream);
    }
    ::close(directory);
    (void)::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
  }

  std::string base_;  // where the chain starts
  std::string path_;  // the deepest directory's absolute name
  int deepest_ = -1;  // the deepest directory, open
};

}  // namespace quorlane::testing
