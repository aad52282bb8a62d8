#include "framework/dialogs/file_dialog.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "framework/controls/button.h"
#include "framework/controls/history_button.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/commands.h"
#include "framework/dialogs/file_dialog_commands.h"
#include "framework/dialogs/file_info_pane.h"
#include "framework/dialogs/file_input_line.h"
#include "framework/dialogs/file_list.h"
#include "framework/dialogs/message_box.h"
#include "system/cp866.h"
#include "system/file_name_encoding.h"
#include "system/path.h"
#include "system/path_check.h"
#include "system/wildcard.h"

namespace quorlane {

namespace {

// The longest name one directory entry can have.
constexpr std::size_t kNameMax = 255;

// A name the system can take as one entry of a directory: not empty, not only dots and spaces,
// within the length limit and free of control bytes.
bool validFileName(std::string_view name) {
  if (name.empty() || name.size() > kNameMax) return false;
  // This refuses "." and "..", but ".profile" passes because it has other characters.
  if (name.find_first_not_of(". ") == std::string_view::npos) return false;
  // The cast matters where char is signed: without it, bytes from 0x80 up would be negative and be
  // refused as control bytes.
  for (const char ch : name)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return false;
  return true;
}

constexpr std::string_view kInvalidDirectory = "Invalid drive or directory."_cp866;

}  // namespace

FileDialog::FileDialog(std::string_view wildcard, std::string_view dialogTitle,
                       std::string_view inputName, std::uint16_t dialogFlags,
                       std::uint8_t historyId)
    : Dialog({0, 0, 49, 19}, dialogTitle) {
  options |= OptionCentered;
  fileNameLine = new FileInputLine({3, 3, 31, 4});
  insert(fileNameLine);
  insert(new Label({2, 2, 3 + cstrLength(inputName) + 1, 3}, inputName, fileNameLine));
  insert(new HistoryButton({31, 3, 34, 4}, fileNameLine, historyId));
  auto* bar = new ScrollBar({3, 15, 34, 16});
  insert(bar);
  fileList = new FileList({3, 6, 34, 15}, bar);
  insert(fileList);
  insert(new Label({2, 5, 10, 6}, "~F~iles"_cp866, fileList));

  int y = 3;
  const auto addButton = [&](std::string_view text, std::uint16_t command,
                             std::uint8_t buttonFlags) {
    insert(new Button({35, y, 46, y + 2}, text, command, buttonFlags));
    y += 3;
  };
  if (dialogFlags & FileDialogOpen) addButton("~O~pen"_cp866, CmdFileAccept, ButtonDefault);
  if (dialogFlags & FileDialogOk) addButton("O~K~"_cp866, CmdFileAccept, ButtonDefault);
  addButton("Суксь"_cp866, CmdCancel, ButtonNormal);
  if (dialogFlags & FileDialogHelp) addButton("Справка"_cp866, CmdHelp, ButtonNormal);

  infoPane = new FileInfoPane({1, 16, 48, 18});
  insert(infoPane);

  // With the working directory gone a relative pattern names no directory that can be listed:
  // the dialog lists none, rather than another one that a name typed would then land in.
  const std::string asked = withAnyFilePattern(wildcard);
  const std::optional<std::string> start = expandPath(asked);
  const PathParts parts = splitPath(start.value_or(asked));
  changeListing(start ? parts.directory : std::string(), parts.name.empty() ? "*.*" : parts.name);
  if (fileNameLine != nullptr) fileNameLine->select();
}

bool FileDialog::changeListing(std::string_view newDirectory, std::string_view newPattern) {
  directory = newDirectory;
  if (!directory.empty() && directory.back() != '/') directory.push_back('/');
  pattern = newPattern;
  if (infoPane != nullptr)
    infoPane->heading = displayFileName(std::string(directory) + std::string(pattern));
  if (fileNameLine != nullptr) {
    fileNameLine->wildcard = pattern;
    fileNameLine->setSystemText(pattern);
  }
  const bool listed = fileList == nullptr || fileList->readDirectory(directory, pattern);
  if (!listed && fileList->readError == ENOMEM)
    tell("Слишком много файлов."_cp866, MessageWarning | MessageOkButton);
  drawView();
  return listed;
}

void FileDialog::moveListing(std::string_view newDirectory, std::string_view newPattern) {
  // Copies are needed because changeListing overwrites both members even when the directory cannot
  // be read.
  const std::string oldDirectory(directory);
  const std::string oldPattern(pattern);
  if (changeListing(newDirectory, newPattern)) return;
  // A lack of memory has been told already.
  if (fileList->readError != ENOMEM) tell(kInvalidDirectory, MessageError | MessageOkButton);
  changeListing(oldDirectory, oldPattern);
}

// The record must point to a live std::string, since it is assigned to and not filled as raw
// bytes. Before any name is accepted it receives an empty string.
void FileDialog::getData(void* record) const {
  *static_cast<std::string*>(record) = accepted_;
}

void FileDialog::setData(const void* record) {
  if (fileNameLine == nullptr) return;
  const std::string& name = *static_cast<const std::string*>(record);
  // A wildcard names no file: the line goes on showing the pattern the dialog lists by, so
  // that the list and the line agree and accepting the line keeps that pattern.
  if (hasWildcard(splitPath(name).name)) return;
  fileNameLine->setSystemText(name);
}

void FileDialog::tell(std::string_view text, std::uint16_t boxOptions) {
  // The constructor can get here through changeListing, before the dialog has an owner. Only one
  // message is kept, a later one replacing it, and as waiting_ is a view the text must outlive the
  // wait.
  if (owner == nullptr) {
    waiting_ = text;
    waitingOptions_ = boxOptions;
    return;
  }
  messageBox(*owner, text, {}, boxOptions);
}

std::uint16_t FileDialog::execute() {
  if (!waiting_.empty() && owner != nullptr) {
    // The exchange empties waiting_ before the box opens, so the message is not shown again if the
    // dialog is run a second time.
    const std::string_view text = std::exchange(waiting_, {});
    messageBox(*owner, text, {}, waitingOptions_);
  }
  return Dialog::execute();
}

void FileDialog::handleEvent(Event& event) {
  Dialog::handleEvent(event);
  // Dialog ends the run for OK, cancel, yes and no only, so the accept command has to be handled
  // here.
  if (event.what == EvCommand && event.message.command == CmdFileAccept && (state & StateModal)) {
    endModal(CmdFileAccept);
    event.clear();
  } else if (event.what == EvBroadcast && event.message.command == CmdFileDoubleClicked) {
    // A double click takes the same route as the accept button, so its name goes through the same
    // checks.
    putEvent(Event::command(CmdFileAccept));
    event.clear();
  }
}

bool FileDialog::valid(std::uint16_t command) {
  if (command == CmdFileAccept) return acceptName();
  if (command == CmdValidityCheck &&
      (fileNameLine == nullptr || fileList == nullptr || infoPane == nullptr))
    return false;
  return Dialog::valid(command);
}

bool FileDialog::acceptName() {
  if (fileNameLine == nullptr) return false;
  const bool given = fileNameLine->showsGivenName();
  const std::string name = fileNameLine->systemText();
  if (name.empty()) return false;
  const std::string typed = withAnyFilePattern(name);
  // With no directory listed a relative name stays as typed, and making the file answers for it
  // as the system does.
  const std::string full =
      directory.empty() ? expandPath(typed).value_or(typed) : expandPathFrom(directory, typed);
  // A name taken from the list names its own file, whatever bytes it holds.
  if (given && checkRegularFile(full).ok()) {
    accepted_ = full;
    return true;
  }
  const PathParts parts = splitPath(full);
  if (!checkDirectory(parts.directory.empty() ? "." : parts.directory).ok()) {
    tell(kInvalidDirectory, MessageError | MessageOkButton);
    return false;
  }
  if (hasWildcard(parts.name)) {
    moveListing(parts.directory, parts.name);
    return false;
  }
  if (checkDirectory(full).ok()) {
    moveListing(full, pattern);
    return false;
  }
  if (!validFileName(parts.name)) {
    tell("Неверное имя файла."_cp866, MessageError | MessageOkButton);
    return false;
  }
  accepted_ = full;
  return true;
}

}  // namespace quorlane
