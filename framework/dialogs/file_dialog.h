// The file dialog: a file-name input line with its history, the list of the directory's
// matching files and sub-directories, the information pane, and the accept, cancel and help
// buttons its flags ask for. Typing a directory or a wildcard and accepting lists it instead;
// accepting a file name ends the dialog with CmdFileAccept, and the record then holds the full
// path. The record is a std::string holding a name in the system's encoding; a record that is
// a wildcard (the usual "*.*" of a caller with no name yet) leaves the dialog's own pattern in
// the input line, so a dialog made for a pattern shows it and lists by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/heap_containers.h"
#include "framework/dialogs/dialog.h"

namespace quorlane {

class FileInputLine;
class FileList;
class FileInfoPane;

// Which buttons the dialog has.
inline constexpr std::uint16_t FileDialogOpen = 0x0001;  // "~O~pen" accepts
inline constexpr std::uint16_t FileDialogOk = 0x0002;    // "O~K~" accepts
inline constexpr std::uint16_t FileDialogHelp = 0x0004;  // "Справка" sends CmdHelp

class FileDialog : public Dialog {
 public:
  // `wildcard` (system encoding) gives the directory and the pattern to list; `inputName` is the
  // label of the input line; `historyId` its history list.
  FileDialog(std::string_view wildcard, std::string_view dialogTitle, std::string_view inputName,
             std::uint16_t dialogFlags, std::uint8_t historyId);

  // Lists `directory` (absolute; empty: none, the working directory being gone) for `pattern` and
  // shows the pattern in the input line; false when the directory could not be read.
  bool changeListing(std::string_view directory, std::string_view pattern);
  // The full path the dialog was accepted with.
  std::string_view fileName() const { return accepted_; }

  std::size_t dataSize() const override { return sizeof(std::string); }
  // The record is a std::string: the accepted full path; on the way in, the name the input
  // line starts with, unless it is a wildcard.
  void getData(void* record) const override;
  void setData(const void* record) override;

  // Shows first a message that came up while the dialog was in no group (while it was built).
  std::uint16_t execute() override;
  void handleEvent(Event& event) override;
  // CmdFileAccept passes only with a valid file name; a directory or wildcard lists instead.
  // A dialog that did not get all of its controls fails the validity check.
  bool valid(std::uint16_t command) override;

  FileInputLine* fileNameLine = nullptr;  // the input line
  FileList* fileList = nullptr;           // the list
  FileInfoPane* infoPane = nullptr;       // the information pane
  HeapString directory{viewHeap()};       // listed now: absolute, ending in a slash; empty
                                          // when the working directory is gone
  HeapString pattern{viewHeap()};         // the wildcard listed now

 private:
  // Checks the input line's name, acting on a directory or a wildcard; true for a file name.
  bool acceptName();
  // Changes the listing as asked; a directory that cannot be read is refused with a message and
  // the listing stays as it was.
  void moveListing(std::string_view directory, std::string_view pattern);
  // Shows `text` (static) in a message box of `boxOptions` in the group the dialog works in; while
  // the dialog is in none, the message waits until it runs.
  void tell(std::string_view text, std::uint16_t boxOptions);

  std::string accepted_;              // the full path once accepted
  std::string_view waiting_;          // a message that waits for the dialog to run, or empty
  std::uint16_t waitingOptions_ = 0;  // its message-box options
};

}  // namespace quorlane
