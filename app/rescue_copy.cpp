#include "app/rescue_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include "system/file_service.h"
#include "system/long_path.h"

namespace quorlane {

namespace {

// How many numbered names are tried before a directory is given up.
constexpr int kMaxAttempts = 1000;

enum class Attempt { Written, NameTaken, CutShort, Refused };

Attempt writeNew(const std::string& name, std::span<const std::string_view> parts) {
  OpenOutcome created = createNewFile(name);
  if (created.status == FileStatus::Exists) return Attempt::NameTaken;
  if (!created.ok()) return Attempt::Refused;
  bool written = true;
  for (std::string_view part : parts) written = written && created.file.write(part).ok();
  written = written && created.file.sync().ok();
  written = created.file.close().ok() && written;
  return written ? Attempt::Written : Attempt::CutShort;
}

// Where a directory's copy went: the name that holds the whole text, or the name of a copy that
// was cut short (a full disk), or neither.
struct Copy {
  std::optional<std::string> whole;
  std::optional<std::string> cutShort;
};

// The first free name of `base` + ".save", ".save.1", ... that takes the copy.
Copy writeBeside(const std::string& base, std::span<const std::string_view> parts) {
  for (int n = 0; n < kMaxAttempts; ++n) {
    std::string name = base + ".save" + (n == 0 ? std::string() : "." + std::to_string(n));
    switch (writeNew(name, parts)) {
      case Attempt::Written:
        return {std::move(name), {}};
      case Attempt::NameTaken:
        continue;
      case Attempt::CutShort:
        return {{}, std::move(name)};
      case Attempt::Refused:
        return {};
    }
  }
  return {};
}

void removeFile(const std::string& name) {
  const LongPath reached(name);
  if (reached.error() == 0) (void)::unlinkat(reached.directory(), reached.rest(), 0);
}

}  // namespace

std::optional<std::string> writeRescueCopy(std::string_view fileName,
                                           std::span<const std::string_view> parts,
                                           std::string_view fallbackDirectory) {
  const std::string base = fileName.empty() ? std::string("quorlane") : std::string(fileName);
  const Copy beside = writeBeside(base, parts);
  if (beside.whole || fallbackDirectory.empty()) return beside.whole;
  const Copy fallback = writeBeside(std::string(fallbackDirectory) + "/quorlane", parts);
  // A copy cut short stays only while it is all there is: part of a text is more than none, but
  // beside a whole copy it would only mislead.
  if (fallback.whole && beside.cutShort) removeFile(*beside.cutShort);
  return fallback.whole;
}

}  // namespace quorlane
