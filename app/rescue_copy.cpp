#include "app/rescue_copy.h"

#include "system/file_service.h"

namespace quorlane {

namespace {

// How many numbered names are tried before a directory is given up.
constexpr int kMaxAttempts = 1000;

enum class Attempt { Written, NameTaken, Refused };

Attempt writeNew(const std::string& name, std::span<const std::string_view> parts) {
  OpenOutcome created = createNewFile(name);
  if (created.status == FileStatus::Exists) return Attempt::NameTaken;
  if (!created.ok()) return Attempt::Refused;
  bool written = true;
  for (std::string_view part : parts) written = written && created.file.write(part).ok();
  written = written && created.file.sync().ok();
  written = created.file.close().ok() && written;
  return written ? Attempt::Written : Attempt::Refused;
}

// The first free name of `base` + ".save", ".save.1", ... that takes the copy.
std::optional<std::string> writeBeside(const std::string& base,
                                       std::span<const std::string_view> parts) {
  for (int n = 0; n < kMaxAttempts; ++n) {
    const std::string name = base + ".save" + (n == 0 ? std::string() : "." + std::to_string(n));
    switch (writeNew(name, parts)) {
      case Attempt::Written:
        return name;
      case Attempt::NameTaken:
        continue;
      case Attempt::Refused:
        // A copy cut short by a full disk stays: part of a text is more than none, and the
        // whole text is then tried elsewhere.
        return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> writeRescueCopy(std::string_view fileName,
                                           std::span<const std::string_view> parts,
                                           std::string_view fallbackDirectory) {
  const std::string base = fileName.empty() ? std::string("quorlane") : std::string(fileName);
  if (auto written = writeBeside(base, parts)) return written;
  if (fallbackDirectory.empty()) return std::nullopt;
  return writeBeside(std::string(fallbackDirectory) + "/quorlane", parts);
}

}  // namespace quorlane
