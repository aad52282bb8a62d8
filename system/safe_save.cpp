// The steps of a save in place, in the one order that keeps the old file whole until the new
// text is sure to fit: open without truncating, reserve, write from the start, cut, flush, close.
#include "system/safe_save.h"

#include <fcntl.h>

#include <cerrno>
#include <csignal>

#include "system/file_service.h"
#include "system/signal_hold.h"

namespace quorlane {
namespace {

// The signals that end or stop the program from outside; the ones a fault raises are not held,
// since holding them would only hide the fault.
sigset_t deadlySignals() {
  sigset_t signals;
  ::sigemptyset(&signals);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGALRM, SIGUSR1, SIGUSR2,
                           SIGVTALRM, SIGPROF})
    ::sigaddset(&signals, signal);
  return signals;
}

SaveStatus openFailure(FileStatus status) {
  return status == FileStatus::NotRegular ? SaveStatus::NotRegular : SaveStatus::CannotOpen;
}

// Reserves room for `length` bytes; Ok also when the file system has no way to reserve.
SaveOutcome reserve(SpaceReserver reserver, int descriptor, std::int64_t length) {
  if (length == 0) return {SaveStatus::Ok, 0};
  int error = 0;
  do {
    error = reserver(descriptor, length);
  } while (error == EINTR);
  switch (error) {
    case 0:
    case EOPNOTSUPP:
    case EINVAL:
      return {SaveStatus::Ok, 0};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return {SaveStatus::NoRoom, error};
    default:
      return {SaveStatus::WriteFailed, error};
  }
}

}  // namespace

int reserveFileSpace(int descriptor, std::int64_t length) {
  return ::posix_fallocate(descriptor, 0, static_cast<off_t>(length));
}

SaveOutcome safeSave(std::string_view path, std::span<const std::string_view> parts,
                     SpaceReserver reserver) {
  const SignalHold hold(deadlySignals());

  OpenOutcome opened = openForWriting(path);
  if (!opened.ok()) return {openFailure(opened.status), opened.error};
  FileHandle& file = opened.file;

  const SizeOutcome oldSize = file.size();
  if (!oldSize.ok()) return {SaveStatus::CannotOpen, oldSize.error};
  std::int64_t length = 0;
  for (const std::string_view part : parts) length += static_cast<std::int64_t>(part.size());
  if (const SaveOutcome reserved = reserve(reserver, file.descriptor(), length); !reserved.ok()) {
    // A reservation that failed part way may have lengthened the file with zeros on some file
    // systems; cutting it back leaves exactly the old file. The failure told is the reservation's,
    // whatever the cut answers: the old bytes are in place either way.
    if (const SizeOutcome now = file.size(); now.ok() && now.size != oldSize.size)
      (void)file.truncate(oldSize.size);
    return reserved;
  }

  for (const std::string_view part : parts) {
    const IoOutcome written = file.write(part);
    if (written.status == FileStatus::Short) return {SaveStatus::ShortWrite, 0};
    if (!written.ok()) return {SaveStatus::WriteFailed, written.error};
  }
  if (const FileOutcome cut = file.truncate(length); !cut.ok())
    return {SaveStatus::TruncateFailed, cut.error};
  if (const FileOutcome flushed = file.sync(); !flushed.ok())
    return {SaveStatus::FlushFailed, flushed.error};
  if (const FileOutcome closed = file.close(); !closed.ok())
    return {SaveStatus::CloseFailed, closed.error};
  return {SaveStatus::Ok, 0};
}

}  // namespace quorlane
