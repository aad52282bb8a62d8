// Reading a directory with readdir and stating each entry beside it, so that a symbolic link
// counts as what it leads to and a dangling one as the link itself.
#include "system/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "system/long_path.h"
#include "system/wildcard.h"

namespace quorlane {
namespace {

struct DirectoryCloser {
  void operator()(DIR* stream) const { (void)::closedir(stream); }
};
using DirectoryStream = std::unique_ptr<DIR, DirectoryCloser>;

DirectoryListing failed(int error) {
  return {fileStatusFromErrno(error), error, {}};
}

DirectoryEntry entryFrom(std::string name, const struct stat& info) {
  return {std::move(name), static_cast<std::int64_t>(info.st_size),
          localDateTime(info.st_mtime).value_or(LocalDateTime{}), S_ISDIR(info.st_mode)};
}

// The entry's own status, or the link's when it leads nowhere; false when neither is there.
bool statEntry(int directory, const char* name, struct stat& info) {
  if (::fstatat(directory, name, &info, 0) == 0) return true;
  if (errno != ENOENT && errno != ELOOP) return false;
  return ::fstatat(directory, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

unsigned char foldLatin(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= 'A' && value <= 'Z' ? static_cast<unsigned char>(value + 32) : value;
}

// Files before directories, ".." after everything; within each, names with the Latin letters
// folded, then their bytes, so that the order is total.
bool listedBefore(const DirectoryEntry& a, const DirectoryEntry& b) {
  const auto rank = [](const DirectoryEntry& entry) {
    return entry.name == ".." ? 2 : entry.isDirectory ? 1 : 0;
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  const auto folded = [](char x, char y) { return foldLatin(x) < foldLatin(y); };
  if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                   folded))
    return true;
  if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                   folded))
    return false;
  const auto bytes = [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  };
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                      bytes);
}

}  // namespace

DirectoryListing listDirectory(std::string_view directory, std::string_view filePattern) {
  const std::string path(directory);
  if (path.find('\0') != std::string::npos) return {FileStatus::InvalidName, EINVAL, {}};
  const int descriptor = openAnyLength(path, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return failed(errno);
  DirectoryStream stream(::fdopendir(descriptor));
  if (!stream) {
    const int error = errno;
    (void)::close(descriptor);
    return failed(error);
  }

  DirectoryListing listing{FileStatus::Ok, 0, {}};
  struct stat self {};
  struct stat parent {};
  if (::fstat(descriptor, &self) != 0) return failed(errno);
  // ".." is the directory itself only at the root (of the file system, or of a chroot).
  if (::fstatat(descriptor, "..", &parent, 0) != 0) return failed(errno);
  if (parent.st_dev != self.st_dev || parent.st_ino != self.st_ino)
    listing.entries.push_back(entryFrom("..", parent));

  for (;;) {
    errno = 0;
    const dirent* item = ::readdir(stream.get());
    if (item == nullptr) {
      if (errno != 0) return failed(errno);
      break;
    }
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (!statEntry(descriptor, item->d_name, info)) continue;
    if (!S_ISDIR(info.st_mode) && !matchesWildcard(filePattern, name)) continue;
    listing.entries.push_back(entryFrom(std::string(name), info));
  }
  std::sort(listing.entries.begin(), listing.entries.end(), listedBefore);
  return listing;
}

}  // namespace quorlane
