// The steps of a save in place, in the one order that keeps the old file whole until the new
// text is sure to fit: open without truncating, keep the old bytes aside where the file system
// shares extents, reserve, write from the start, cut, flush, close.
#include "system/safe_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "system/file_service.h"
#include "system/long_path.h"
#include "system/path.h"
#include "system/save_target.h"
#include "system/shared_copy.h"
#include "system/signal_hold.h"
#include "system/signal_ignore.h"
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

// The outcome of a write that stopped: a lack of room met while the old bytes are whole (not
// yet touched, or put back) is told as such; otherwise any stop is a failed write.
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
  if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) return Reservation::Unsupported;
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

// The directory that holds `name`, as a name that can be opened.
std::string directoryOf(const std::string& name) {
  std::string directory = splitPath(name).directory;
  return directory.empty() ? std::string(".") : directory;
}

// The directory where the file `name` itself lies, behind any symbolic links: the copy of its
// bytes must be made on the file's own file system.
std::string realDirectoryOf(const std::string& name) {
  char* real = ::realpath(name.c_str(), nullptr);
  if (real == nullptr) return directoryOf(name);
  const std::string directory = directoryOf(real);
  std::free(real);
  return directory;
}

bool isOpenForReading(const FileHandle& file) {
  const int flags = ::fcntl(file.descriptor(), F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) == O_RDWR;
}

// Flushes the directory that holds the new file `name`, so that the name outlives a crash as the
// data does. A directory the user may not read cannot be opened to be flushed, and some file
// systems cannot flush one: neither is a failure of the save.
FileOutcome flushDirectoryOf(const std::string& name, const SaveCalls& calls) {
  const int descriptor = openAnyLength(directoryOf(name), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    const int error = errno;
    if (error == EACCES) return {FileStatus::Ok, 0};
    return {fileStatusFromErrno(error), error};
  }
  FileHandle directory(descriptor);
  if (const int flushed = calls.flush(directory.descriptor()); flushed != 0 && flushed != EINVAL)
    return {fileStatusFromErrno(flushed), flushed};
  return {FileStatus::Ok, 0};
}

// The save proper, on the open target.
SaveOutcome saveInto(SaveTarget& target, std::span<const std::string_view> parts,
                     const SaveCalls& calls) {
  FileHandle& file = target.opened.file;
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

  // On a file system that copies on write, an overwrite needs new room that no reservation
  // secures, so the old bytes are kept aside first, sharing their extents, to be put back if
  // the overwrite stops part way. A file that cannot be read cannot be copied; it is saved as
  // on any other file system.
  SharedCopy aside;
  if (oldSize.size > 0 && length > 0 && isOpenForReading(file)) {
    const SharedCopy::Outcome made =
        aside.make(calls, realDirectoryOf(target.name), file.descriptor());
    if (made.made == SharedCopy::Made::Failed)
      return {isLackOfRoom(made.error) ? SaveStatus::NoRoom : SaveStatus::WriteFailed, made.error};
  }
  // Undoes a failed overwrite where the old bytes were kept aside; whether they are back.
  const auto putBack = [&] {
    return aside.kept() && aside.restore(calls, file, oldSize.size) == 0;
  };

  // Where the file is lengthened without a reservation, the new bytes beyond the old end go
  // first, into space nothing occupies yet, so that a lack of room shows while the old bytes are
  // all still there; the rest of the text then only replaces bytes the file already has.
  std::int64_t writtenFrom = length;
  if (length > 0) {
    int error = 0;
    do {
      error = calls.reserve(file.descriptor(), length);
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
    return writeFailure(written, putBack());
  if (const FileOutcome cut = file.truncate(length); !cut.ok()) {
    (void)putBack();
    return {SaveStatus::TruncateFailed, cut.error};
  }
  if (const int error = calls.flush(file.descriptor()); error != 0)
    return {SaveStatus::FlushFailed, error};
  if (target.created) {
    if (const FileOutcome flushed = flushDirectoryOf(target.name, calls); !flushed.ok())
      return {SaveStatus::FlushFailed, flushed.error};
  }
  if (const int error = calls.close(file.release()); error != 0)
    return {SaveStatus::CloseFailed, error};
  return {SaveStatus::Ok, 0};
}

}  // namespace

SaveOutcome safeSave(std::string_view path, std::span<const std::string_view> parts,
                     const SaveCalls& calls) {
  const SignalHold hold(deadlySignals());
  // A write past the file-size limit then fails with EFBIG, which the save reports, instead of
  // the signal ending the program with every unsaved text in it.
  const SignalIgnore fileSizeLimit(SIGXFSZ);

  // A new name is created apart, so that a save which fails does not leave behind an empty or
  // partial file the user never had.
  SaveTarget target = openSaveTarget(path);
  if (!target.opened.ok()) {
    return {target.opened.status == FileStatus::NotRegular ? SaveStatus::NotRegular
                                                           : SaveStatus::CannotOpen,
            target.opened.error};
  }
  const SaveOutcome outcome = saveInto(target, parts, calls);
  if (!outcome.ok() && target.created) {
    (void)target.opened.file.close();
    const LongPath reached(target.name);
    if (reached.error() == 0) (void)::unlinkat(reached.directory(), reached.rest(), 0);
  }
  return outcome;
}

}  // namespace quorlane
