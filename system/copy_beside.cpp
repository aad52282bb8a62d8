// The copies' names are tried in order, each taken only where it is free: an unnamed file is
// linked (which never replaces a name), a temporary one renamed with RENAME_NOREPLACE.
#include "system/copy_beside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "system/file_handle.h"
#include "system/parts_writer.h"

namespace quorlane {
namespace {

constexpr int kCopyNames = 10;  // FILE.SUFFIX and FILE.SUFFIX.1 to .9

std::string copyLeaf(const FileDirectory& directory, std::string_view suffix, int number) {
  std::string leaf = directory.base() + "." + std::string(suffix);
  if (number > 0) leaf += "." + std::to_string(number);
  return leaf;
}

// Tries the copy's names in order with `take`, which answers as link(2) does: the copy, or the
// error of the last attempt.
template <typename Take>
CopyBeside firstFreeName(const FileDirectory& directory, std::string_view suffix, Take take) {
  int error = EEXIST;
  for (int number = 0; number < kCopyNames && error == EEXIST; ++number) {
    std::string leaf = copyLeaf(directory, suffix, number);
    error = take(leaf.c_str());
    if (error == 0) return {0, std::move(leaf)};
  }
  return {error, {}};
}

// Writes `parts` into the open file `descriptor` and flushes it: 0, or an error number.
int fill(const SaveCalls& calls, int descriptor, std::span<const std::string_view> parts,
         mode_t mode) {
  // A file system that keeps no permission bits (vfat, also through FUSE) refuses; the copy
  // then keeps the owner-only ones it was made with.
  (void)calls.permit(descriptor, mode);
  if (const int error = errorNumberOf(writeParts(calls, descriptor, parts, 0, totalLength(parts)));
      error != 0)
    return error;
  return calls.flush(descriptor);
}

// The copy made under a temporary name, for file systems without unnamed files.
CopyBeside writeUnderTemporaryName(const SaveCalls& calls, const FileDirectory& directory,
                                   std::string_view suffix, std::span<const std::string_view> parts,
                                   mode_t mode) {
  // Hidden, and ours by its name: one left by a killed save is taken over.
  const std::string temporary = "." + copyLeaf(directory, suffix, 0) + "-part";
  const int dir = directory.descriptor();
  FileHandle file(
      ::openat(dir, temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.isOpen()) return {errno, {}};
  if (const int error = fill(calls, file.descriptor(), parts, mode); error != 0) {
    (void)::unlinkat(dir, temporary.c_str(), 0);
    return {error, {}};
  }
  CopyBeside copy = firstFreeName(directory, suffix, [&](const char* leaf) {
    if (::renameat2(dir, temporary.c_str(), dir, leaf, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
    // A file system that cannot promise not to replace: the name is looked at first.
    struct stat taken {};
    if (::fstatat(dir, leaf, &taken, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(dir, temporary.c_str(), dir, leaf) == 0 ? 0 : errno;
  });
  if (!copy.made()) (void)::unlinkat(dir, temporary.c_str(), 0);
  return copy;
}

}  // namespace

CopyBeside writeCopyBeside(const SaveCalls& calls, const FileDirectory& directory,
                           std::string_view suffix, std::span<const std::string_view> parts,
                           mode_t mode) {
  int descriptor = -1;
  if (calls.openUnnamed(directory.descriptor(), &descriptor) == 0) {
    const FileHandle unnamed(descriptor);
    if (const int error = fill(calls, unnamed.descriptor(), parts, mode); error != 0)
      return {error, {}};
    CopyBeside copy = nameCopyBeside(calls, directory, suffix, unnamed.descriptor());
    // Without /proc, or where the file system cannot link, the temporary name serves.
    if (copy.made() || (copy.error != ENOENT && copy.error != EPERM && copy.error != EOPNOTSUPP))
      return copy;
  }
  return writeUnderTemporaryName(calls, directory, suffix, parts, mode);
}

CopyBeside nameCopyBeside(const SaveCalls& calls, const FileDirectory& directory,
                          std::string_view suffix, int unnamed) {
  if (const int error = calls.flush(unnamed); error != 0) return {error, {}};
  return firstFreeName(directory, suffix, [&](const char* leaf) {
    return calls.nameUnnamed(unnamed, directory.descriptor(), leaf);
  });
}

int removeCopyBeside(const SaveCalls& calls, const FileDirectory& directory,
                     const CopyBeside& copy) {
  return calls.remove(directory.descriptor(), copy.leaf.c_str());
}

std::string findCopyBeside(const std::string& file, std::string_view suffix) {
  const FileDirectory directory(file);
  for (int number = 0; number < kCopyNames; ++number) {
    const std::string leaf = copyLeaf(directory, suffix, number);
    struct stat info {};
    if (::fstatat(directory.descriptor(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode))
      return directory.nameOf(leaf);
  }
  return {};
}

}  // namespace quorlane
