// A file's real directory, found through realpath so that a copy made there lies beside the
// file itself and not beside a link to it.
#include "system/file_directory.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>

#include "system/long_path.h"
#include "system/path.h"

namespace quorlane {
namespace {

// The name of `file` behind its links; the name itself where it cannot be resolved.
std::string realName(const std::string& file) {
  char* real = ::realpath(file.c_str(), nullptr);
  if (real == nullptr) return file;
  std::string name(real);
  std::free(real);
  return name;
}

}  // namespace

FileDirectory::FileDirectory(const std::string& file) {
  const PathParts parts = splitPath(realName(file));
  path_ = parts.directory.empty() ? std::string(".") : parts.directory;
  base_ = parts.name;
  openDirectory();
}

FileDirectory::FileDirectory(const std::string& directory, const std::string& base)
    : path_(directory), base_(base) {
  openDirectory();
}

void FileDirectory::openDirectory() {
  int descriptor = openAnyLength(path_, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  readable_ = descriptor >= 0;
  // A directory that may be searched but not read still takes new names.
  if (descriptor < 0 && errno == EACCES)
    descriptor = openAnyLength(path_, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) openError_ = errno;
  directory_ = FileHandle(descriptor);
}

std::string FileDirectory::nameOf(const std::string& leaf) const {
  return joinPath(path_, leaf);
}

int FileDirectory::flush(const SaveCalls& calls) const {
  if (!readable_) return openError_ == EACCES ? 0 : openError_;
  const int error = calls.flush(directory_.descriptor());
  return error == EINVAL ? 0 : error;
}

}  // namespace quorlane
