#include "app/rescue_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "system/file_directory.h"
#include "system/file_handle.h"
#include "system/long_path.h"
#include "system/path.h"
#include "system/save_calls.h"
#include "system/signal_ignore.h"

namespace quorlane {

namespace {

// How many numbered names are tried before a place is given up.
constexpr int kMaxAttempts = 1000;
// The bits of a copy whose file has none to give: the user's alone, as an untitled text is.
constexpr mode_t kPrivateMode = 0600;

enum class Attempt { Written, NameTaken, Refused };

// The permission bits the copy of `fileName` gets: the file's own, else private ones.
mode_t copyMode(std::string_view fileName) {
  if (fileName.empty()) return kPrivateMode;
  const LongPath reached(fileName);
  struct stat info {};
  if (reached.error() != 0 || ::fstatat(reached.directory(), reached.rest(), &info, 0) != 0)
    return kPrivateMode;
  return info.st_mode & 0777;
}

void removeFile(const std::string& name) {
  const LongPath reached(name);
  if (reached.error() == 0) (void)::unlinkat(reached.directory(), reached.rest(), 0);
}

// Makes `name` afresh and writes the whole text to it; a copy that does not take it all (a full
// disk, a file-size limit) is removed.
Attempt writeNew(const std::string& name, std::span<const std::string_view> parts, mode_t mode) {
  FileHandle created(openAnyLength(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateMode));
  if (!created.isOpen()) return errno == EEXIST ? Attempt::NameTaken : Attempt::Refused;
  // Before the first byte, so that the text is never readable by more users than its file is.
  // A file system without modes (vfat) keeps the private ones.
  (void)::fchmod(created.descriptor(), mode);
  bool written = true;
  for (std::string_view part : parts) written = written && created.write(part).ok();
  written = written && created.sync().ok();
  written = created.close().ok() && written;
  if (!written) {
    removeFile(name);
    return Attempt::Refused;
  }
  // The directory is flushed too, so that the copy's name is kept as its bytes are.
  (void)FileDirectory(name).flush(SaveCalls{});
  return Attempt::Written;
}

// The first free name of `base` + ".save", ".save.1", ... that takes the whole copy.
std::optional<std::string> writeAt(const std::string& base, std::span<const std::string_view> parts,
                                   mode_t mode) {
  for (int n = 0; n < kMaxAttempts; ++n) {
    std::string name = base + ".save" + (n == 0 ? std::string() : "." + std::to_string(n));
    switch (writeNew(name, parts, mode)) {
      case Attempt::Written:
        return name;
      case Attempt::NameTaken:
        continue;
      case Attempt::Refused:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> writeRescueCopy(std::string_view fileName,
                                           std::span<const std::string_view> parts,
                                           std::span<const std::string> elsewhere) {
  // A write past a file-size limit must fail like one on a full disk, not end the program
  // with the texts not yet rescued.
  const SignalIgnore fileSizeLimit(SIGXFSZ);
  const mode_t mode = copyMode(fileName);
  const std::string base = fileName.empty() ? std::string("quorlane") : std::string(fileName);
  if (auto written = writeAt(base, parts, mode)) return written;
  const std::string name = splitPath(base).name;
  for (const std::string& place : elsewhere) {
    if (auto written = writeAt(joinPath(place, name), parts, mode)) return written;
  }
  return std::nullopt;
}

std::vector<std::string> rescuePlaces() {
  std::vector<std::string> places;
  for (const char* variable : {"HOME", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') places.emplace_back(value);
  }
  places.emplace_back("/var/tmp");
  places.emplace_back("/tmp");
  return places;
}

std::string rescueReport(const Rescue& rescue) {
  const std::string text =
      rescue.fileName.empty() ? "unsaved untitled text" : "unsaved text of " + rescue.fileName;
  if (rescue.copy) return text + " written to " + *rescue.copy;
  return text + " lost: no place took a whole copy of it";
}

}  // namespace quorlane
