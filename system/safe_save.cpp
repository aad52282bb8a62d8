// The steps of a save in place, in the one order that keeps the old text whole, or the new one
// whole beside it, at every moment: open without truncating, refuse what the file-size limit
// cannot take, keep the old bytes aside, reserve, copy the new text beside the file, write from
// the start, cut, flush, remove the copy, close.
#include "system/safe_save.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "system/copy_beside.h"
#include "system/file_directory.h"
#include "system/file_service.h"
#include "system/long_path.h"
#include "system/old_bytes.h"
#include "system/parts_writer.h"
#include "system/save_target.h"
#include "system/shared_copy.h"
#include "system/signal_hold.h"
#include "system/signal_ignore.h"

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

// Whether a file of `length` bytes passes the file-size limit, beyond which a write stops part
// way (EFBIG) even inside the file's old length.
bool exceedsFileSizeLimit(std::int64_t length) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  return static_cast<std::uint64_t>(length) > static_cast<std::uint64_t>(limit.rlim_cur);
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

bool isOpenForReading(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) == O_RDWR;
}

mode_t permissionsOf(int descriptor) {
  struct stat info {};
  return ::fstat(descriptor, &info) == 0 ? info.st_mode & 0777 : 0600;
}

// The directory where a copy of the old text goes when the file's own cannot take it.
std::string temporaryDirectory() {
  const char* directory = std::getenv("TMPDIR");
  return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

// One save into the open target, with what it keeps to undo an overwrite that stops.
class Overwrite {
 public:
  Overwrite(SaveTarget& target, std::span<const std::string_view> parts, const SaveCalls& calls)
      : target_(target),
        parts_(parts),
        calls_(calls),
        file_(target.opened.file.descriptor()),
        directory_(target.name) {}

  SaveOutcome run() {
    if (const int error = calls_.size(file_, &oldSize_); error != 0)
      return {SaveStatus::CannotOpen, error};
    length_ = totalLength(parts_);
    if (exceedsFileSizeLimit(length_)) return {SaveStatus::NoRoom, EFBIG};
    if (const SaveOutcome kept = keepOldBytes(); !kept.ok()) return kept;

    // Where the file is lengthened without a reservation, the new bytes beyond the old end go
    // first, into space nothing occupies yet, so that a lack of room shows while the old bytes
    // are all still there; the rest of the text then only replaces bytes the file already has.
    // A text no longer than the file needs no new room on a file system that overwrites in
    // place, and a reservation secures none on one that does not; a full xfs refuses even a
    // reservation of blocks the file has. (A hole in the old file met by the overwrite is
    // undone like any write that stops.)
    bool growFirst = false;
    if (length_ > oldSize_) {
      const int error = calls_.reserve(file_, length_);
      switch (classify(error)) {
        case Reservation::Reserved:
          break;
        case Reservation::Unsupported:
          growFirst = true;
          break;
        case Reservation::Refused:
          cutToOldLength();
          return {isLackOfRoom(error) ? SaveStatus::NoRoom : SaveStatus::WriteFailed, error};
      }
    }
    // After the reservation, so that a copy which finds no room leaves the save its own.
    if (length_ > 0) copyNewText();
    std::int64_t writtenFrom = length_;
    const Shared shared = takeTheCopysExtents();
    if (shared == Shared::Taken) {
      writtenFrom = 0;
    } else if (growFirst && shared == Shared::Untouched) {
      writtenFrom = oldSize_;
      if (const SaveOutcome grown = growBeyondOldEnd(); !grown.ok()) {
        cutToOldLength();
        dropCopy();
        return grown;
      }
    }
    // Where the file was cut to take the copy's extents, none of the old bytes are left in it.
    const std::int64_t changedBefore = shared == Shared::Cut ? oldSize_ : 0;
    if (const IoOutcome written = writeParts(calls_, file_, parts_, 0, writtenFrom); !written.ok())
      return undo(writeFailure(written),
                  std::max(changedBefore, static_cast<std::int64_t>(written.count)));
    if (const int error = cutToLength(calls_, file_, length_); error != 0)
      return undo({SaveStatus::TruncateFailed, error}, std::max(changedBefore, writtenFrom));
    if (const int error = calls_.flush(file_); error != 0) {
      dropCopy();
      return {SaveStatus::FlushFailed, error};
    }
    // The copy's name goes for good, and a new file's name stays for good. A copy whose
    // removal is lost in a crash only holds the text the file holds too.
    if (copy_.made() || target_.created) {
      dropCopy();
      if (const int error = directory_.flush(calls_); error != 0 && target_.created)
        return {SaveStatus::FlushFailed, error};
    }
    if (const int error = calls_.close(target_.opened.file.release()); error != 0)
      return {SaveStatus::CloseFailed, error};
    return {SaveStatus::Ok, 0};
  }

 private:
  // On a file system that puts overwrites in new room no reservation secures them, so the old
  // bytes are kept aside first, sharing their extents, to be put back if the overwrite stops
  // part way; elsewhere, or where no clone can be made, they are read into memory. A file that
  // cannot be read is saved without either.
  SaveOutcome keepOldBytes() {
    if (oldSize_ > 0 && !isOpenForReading(file_)) return {SaveStatus::Ok, 0};
    // A text cut to nothing overwrites nothing.
    if (oldSize_ > 0 && length_ > 0 && calls_.newRoomForOverwrites(file_)) {
      const SharedCopy::Outcome made = aside_.make(calls_, directory_, file_);
      if (made.made == SharedCopy::Made::Failed)
        return {isLackOfRoom(made.error) ? SaveStatus::NoRoom : SaveStatus::WriteFailed,
                made.error};
    }
    if (!aside_.kept()) (void)oldBytes_.read(file_, oldSize_);
    return {SaveStatus::Ok, 0};
  }

  // Puts the whole new text beside the file before its first old byte changes, named only
  // once flushed, and flushes the name too. Where no copy can be made, the save goes on.
  void copyNewText() {
    copy_ = writeCopyBeside(calls_, directory_, kSavingCopySuffix, parts_, permissionsOf(file_));
    if (copy_.made()) (void)directory_.flush(calls_);
  }

  // Writes the new bytes beyond the old end and reads them back from the device, while the old
  // bytes are all still in place: a file system that takes a write it has no room for and drops
  // the bytes (vfat through FUSE tells a full disk so) is caught here, before the overwrite.
  SaveOutcome growBeyondOldEnd() {
    if (const IoOutcome grown = writeParts(calls_, file_, parts_, oldSize_, length_); !grown.ok())
      return writeFailure(grown);
    if (const int error = calls_.flush(file_); error != 0) return {SaveStatus::WriteFailed, error};
    if (!isOpenForReading(file_)) return {SaveStatus::Ok, 0};
    if (const int error = readBackParts(file_, parts_, oldSize_, length_); error != 0)
      return {SaveStatus::WriteFailed, error};
    return {SaveStatus::Ok, 0};
  }

  // What became of the attempt to give the file the copy's extents.
  enum class Shared : std::uint8_t {
    Taken,      // the file holds the new text
    Untouched,  // not tried, or refused before the file changed
    Cut,        // refused after the file was cut: none of the old bytes are in it
  };

  // Where every overwrite takes new room, the file is made to share the copy's extents instead
  // of having the text written again, so that the text takes its room once: the file is cut to
  // nothing (sharing a last, partial block is refused anywhere but at the end) and the copy
  // cloned into it. Where the clone is refused, the file is written as anywhere else. A kill
  // in between leaves the copy, whole and named; a failure is undone from the clone aside.
  Shared takeTheCopysExtents() {
    if (!copy_.made() || !aside_.kept()) return Shared::Untouched;
    const FileHandle source(
        ::openat(directory_.descriptor(), copy_.leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.isOpen() || cutToLength(calls_, file_, 0) != 0) return Shared::Untouched;
    return calls_.clone(file_, source.descriptor()) == 0 ? Shared::Taken : Shared::Cut;
  }

  void dropCopy() {
    if (copy_.made()) (void)removeCopyBeside(calls_, directory_, copy_);
  }

  // Puts the file back to its old length after a failed attempt to make room: a reservation or
  // a write into new space may have lengthened it, also where the size the file system tells
  // has not caught up (through FUSE), so the cut is never skipped. The failure told is the
  // first one, whatever the cut answers, since the old bytes are in place either way.
  void cutToOldLength() { (void)cutToLength(calls_, file_, oldSize_); }

  // The outcome of a write that stopped while the old bytes are whole (not yet touched, or put
  // back): a lack of room is told as such.
  static SaveOutcome writeFailure(const IoOutcome& written) {
    if (written.status == FileStatus::Short) return {SaveStatus::ShortWrite, 0};
    return {isLackOfRoom(written.error) ? SaveStatus::NoRoom : SaveStatus::WriteFailed,
            written.error};
  }

  // Undoes an overwrite that stopped with `failure` after it changed the file's first `changed`
  // bytes: the old bytes go back and the file to its old length. Only the changed ones are
  // written back, so that an overwrite refused at its first byte needs no room to be undone.
  // Where they cannot, the file may hold a mix, and the old text is kept in a copy.
  SaveOutcome undo(SaveOutcome failure, std::int64_t changed) {
    const bool back = aside_.kept()
                          ? aside_.restore(calls_, file_, oldSize_) == 0
                          : oldBytes_.kept() && oldBytes_.restore(calls_, file_, changed) == 0;
    // The editor still holds the new text; its copy goes first, so that on a full disk the
    // room it took can serve the copy of the old text.
    dropCopy();
    if (back) return failure;
    cutToOldLength();
    return {SaveStatus::Damaged, failure.error, keepOldText()};
  }

  // The copy of the old text, beside the file or else in the temporary directory: its name,
  // or empty when none could be made. A clone is named as it is, taking no new room.
  std::string keepOldText() {
    if (aside_.kept()) {
      const CopyBeside named =
          nameCopyBeside(calls_, directory_, kOldTextCopySuffix, aside_.descriptor());
      if (named.made()) return directory_.nameOf(named.leaf);
      if (!oldBytes_.read(aside_.descriptor(), oldSize_)) return {};
    }
    if (!oldBytes_.kept() || oldSize_ == 0) return {};
    const std::string_view old[] = {oldBytes_.bytes()};
    const mode_t mode = permissionsOf(file_);
    const CopyBeside beside = writeCopyBeside(calls_, directory_, kOldTextCopySuffix, old, mode);
    if (beside.made()) {
      (void)directory_.flush(calls_);
      return directory_.nameOf(beside.leaf);
    }
    const FileDirectory elsewhere(temporaryDirectory(), directory_.base());
    const CopyBeside apart = writeCopyBeside(calls_, elsewhere, kOldTextCopySuffix, old, mode);
    if (!apart.made()) return {};
    (void)elsewhere.flush(calls_);
    return elsewhere.nameOf(apart.leaf);
  }

  SaveTarget& target_;
  std::span<const std::string_view> parts_;
  const SaveCalls& calls_;
  int file_;                  // the open file
  FileDirectory directory_;   // where the file lies, for its copies
  std::int64_t oldSize_ = 0;  // the file's length before the save
  std::int64_t length_ = 0;   // the new text's length
  SharedCopy aside_;          // the old bytes, sharing their extents, where one was made
  OldBytes oldBytes_;         // the old bytes in memory, where no clone was made
  CopyBeside copy_;           // the copy of the new text beside the file, while it is there
};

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
  SaveOutcome outcome = Overwrite(target, parts, calls).run();
  if (!outcome.ok() && target.created) {
    (void)target.opened.file.close();
    const LongPath reached(target.name);
    if (reached.error() == 0) (void)::unlinkat(reached.directory(), reached.rest(), 0);
    // Nothing of the user's was there before: no old text to keep.
    outcome.oldCopy.clear();
  }
  return outcome;
}

}  // namespace quorlane
