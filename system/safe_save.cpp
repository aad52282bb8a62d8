// The steps of a save in place, in the one order that keeps the old file whole until the new
// text is sure to fit: open without truncating, reserve, write from the start, cut, flush, close.
#include "system/safe_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "system/file_service.h"
#include "system/signal_hold.h"
#include "system/transfer_all.h"

namespace quorlane {
namespace {

// The signals by which a user or the system ends the program from outside. The ones a fault
// raises are not held, since holding them would only hide the fault.
sigset_t deadlySignals() {
  sigset_t signals;
  ::sigemptyset(&signals);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::sigaddset(&signals, signal);
  return signals;
}

bool isLackOfRoom(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// The outcome of a write that stopped: a lack of room met before any old byte changed is told
// as such; once the old bytes are being replaced, any stop is a failed write.
SaveOutcome writeFailure(const IoOutcome& written, bool oldBytesIntact) {
  if (written.status == FileStatus::Short) return {SaveStatus::ShortWrite, 0};
  return {
      oldBytesIntact && isLackOfRoom(written.error) ? SaveStatus::NoRoom : SaveStatus::WriteFailed,
      written.error};
}

// What a reservation answered, sorted by what the save does next.
enum class Reservation : std::uint8_t {
  Reserved,     // the room is there
  Unsupported,  // the file system cannot reserve; the save grows the file by writing instead
  Refused,      // no room, or another error: the save stops
};

Reservation classify(int error) {
  if (error == 0) return Reservation::Reserved;
  if (error == EOPNOTSUPP || error == EINVAL) return Reservation::Unsupported;
  return Reservation::Refused;
}

// Writes the bytes of the concatenated `parts` that lie from `from` up to `to`, each at its
// place in the file.
IoOutcome writeRange(int descriptor, std::span<const std::string_view> parts, std::int64_t from,
                     std::int64_t to) {
  std::int64_t offset = 0;  // where the current part starts in the file
  std::size_t done = 0;
  for (const std::string_view part : parts) {
    const std::int64_t partEnd = offset + static_cast<std::int64_t>(part.size());
    const std::int64_t start = offset > from ? offset : from;
    const std::int64_t end = partEnd < to ? partEnd : to;
    if (start < end) {
      const char* bytes = part.data() + (start - offset);
      const IoOutcome written =
          transferAll(static_cast<std::size_t>(end - start), [&](std::size_t moved) {
            return ::pwrite(descriptor, bytes + moved,
                            static_cast<std::size_t>(end - start) - moved,
                            static_cast<off_t>(start + static_cast<std::int64_t>(moved)));
          });
      done += written.count;
      if (!written.ok()) return {written.status, done, written.error};
    }
    offset = partEnd;
  }
  return {FileStatus::Ok, done, 0};
}

// The save proper, on a file open for writing.
SaveOutcome saveInto(FileHandle& file, std::span<const std::string_view> parts,
                     SpaceReserver reserver) {
  const SizeOutcome oldSize = file.size();
  if (!oldSize.ok()) return {SaveStatus::CannotOpen, oldSize.error};
  std::int64_t length = 0;
  for (const std::string_view part : parts) length += static_cast<std::int64_t>(part.size());

  // Puts the file back to its old length after a failed attempt to make room: a reservation or
  // a write into new space may have lengthened it. The failure told is the first one, whatever
  // the cut answers, since the old bytes are in place either way.
  const auto restoreLength = [&] {
    if (const SizeOutcome now = file.size(); now.ok() && now.size != oldSize.size)
      (void)file.truncate(oldSize.size);
  };

  // Where the file is lengthened without a reservation, the new bytes beyond the old end go
  // first, into space nothing occupies yet, so that a lack of room shows while the old bytes are
  // all still there; the rest of the text then only replaces bytes the file already has.
  std::int64_t writtenFrom = length;
  if (length > 0) {
    int error = 0;
    do {
      error = reserver(file.descriptor(), length);
    } while (error == EINTR);
    switch (classify(error)) {
      case Reservation::Reserved:
        break;
      case Reservation::Unsupported:
        if (length > oldSize.size) {
          writtenFrom = oldSize.size;
          if (const IoOutcome grown = writeRange(file.descriptor(), parts, writtenFrom, length);
              !grown.ok()) {
            restoreLength();
            return writeFailure(grown, true);
          }
        }
        break;
      case Reservation::Refused:
        restoreLength();
        return {isLackOfRoom(error) ? SaveStatus::NoRoom : SaveStatus::WriteFailed, error};
    }
  }
  if (const IoOutcome written = writeRange(file.descriptor(), parts, 0, writtenFrom); !written.ok())
    return writeFailure(written, false);
  if (const FileOutcome cut = file.truncate(length); !cut.ok())
    return {SaveStatus::TruncateFailed, cut.error};
  if (const FileOutcome flushed = file.sync(); !flushed.ok())
    return {SaveStatus::FlushFailed, flushed.error};
  if (const FileOutcome closed = file.close(); !closed.ok())
    return {SaveStatus::CloseFailed, closed.error};
  return {SaveStatus::Ok, 0};
}

}  // namespace

int reserveFileSpace(int descriptor, std::int64_t length) {
  return ::posix_fallocate(descriptor, 0, static_cast<off_t>(length));
}

SaveOutcome safeSave(std::string_view path, std::span<const std::string_view> parts,
                     SpaceReserver reserver) {
  const SignalHold hold(deadlySignals());

  // A new name is created apart, so that a save which fails does not leave behind an empty or
  // partial file the user never had.
  OpenOutcome opened = createNewFile(path);
  const bool created = opened.ok();
  if (!created) opened = openForWriting(path);
  if (!opened.ok()) {
    return {
        opened.status == FileStatus::NotRegular ? SaveStatus::NotRegular : SaveStatus::CannotOpen,
        opened.error};
  }
  const SaveOutcome outcome = saveInto(opened.file, parts, reserver);
  if (!outcome.ok() && created) {
    (void)opened.file.close();
    (void)::unlink(std::string(path).c_str());
  }
  return outcome;
}

}  // namespace quorlane
