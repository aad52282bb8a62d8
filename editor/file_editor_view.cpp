// The file editor's storage in the text-block allocator, the load with one read, the save in
// place, and the questions asked before changed text goes.
#include "editor/file_editor_view.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "editor/editor_commands.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "framework/core/commands.h"
#include "framework/core/group.h"
#include "system/copy_beside.h"
#include "system/file_directory.h"
#include "system/file_service.h"
#include "system/new_file.h"
#include "system/path.h"

namespace quorlane {

namespace {

constexpr std::uint16_t kBlockStep = 4096;
constexpr std::uint16_t kLargestStep = 61440;  // the last multiple of the step below the limit

// The absolute form of `name`; the name itself when the working directory cannot be found, so
// that the file is still reached the way the user named it.
std::string absoluteName(std::string_view name) {
  const std::optional<std::string> full = expandPath(name);
  return full ? *full : std::string(name);
}

}  // namespace

std::uint16_t fileEditorBlockSize(std::uint16_t newSize) {
  if (newSize == 0) return kBlockStep;
  if (newSize > kLargestStep) return static_cast<std::uint16_t>(kMaxEditorContent);
  return static_cast<std::uint16_t>((newSize + kBlockStep - 1) / kBlockStep * kBlockStep);
}

FileEditorView::FileEditorView(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
                               PositionIndicator* positionIndicator, std::string_view name,
                               BufferAllocator& allocator, const SaveCalls& calls)
    : EditorView(bounds, hBar, vBar, positionIndicator, 0, DeferStorage{}),
      saveCalls(calls),
      allocator_(allocator) {
  // The block is 4096 bytes, but the size stays 0 until the first load or insertion sets it.
  acquireStorage();
  if (name.empty()) return;
  fileName = absoluteName(name);
  if (bufferValid) bufferValid = loadFile();
}

FileEditorView::~FileEditorView() {
  // Here, while this class's release is still the one called; qualified, since a virtual call
  // in a destructor goes no further than this class anyway.
  FileEditorView::releaseBuffer();
}

void FileEditorView::allocateBuffer() {
  // A refusal leaves the block null, which is what the caller looks at.
  (void)allocator_.allocate(ownStorage().blockBinding(), kBlockStep);
}

void FileEditorView::releaseBuffer() {
  allocator_.release(ownStorage().blockBinding());
}

bool FileEditorView::resizeBuffer(std::uint16_t newSize) {
  if (newSize > kMaxEditorContent) return false;
  const std::uint16_t target = fileEditorBlockSize(newSize);
  TextStorage& text = ownStorage();
  const std::uint16_t current = text.bufferSize();
  if (target == current) return true;
  if (target > current && !allocator_.resize(text.blockBinding(), target)) return false;
  // The text behind the gap and the bytes undo keeps at the gap's top go to the block's end.
  text.setCapacity(target);
  // Shrinking after the move only gives bytes back; it keeps the block as it is when refused.
  if (target < current) (void)allocator_.resize(text.blockBinding(), target);
  return true;
}

bool FileEditorView::loadFile() {
  OpenOutcome opened = openFile(fileName);
  // A name that is free is made into an empty file at once (where its links end, for a link to
  // nothing yet); one that is taken by something other than a regular file, or that cannot be
  // opened, is never replaced.
  if (!opened.ok() && opened.status != FileStatus::NotRegular) {
    NewFile made = createNewFileBehindLinks(fileName);
    opened = std::move(made.opened);
    // The new name outlives a crash, as one a save makes does. The file is empty, and a failed
    // flush loses nothing of the user's, so it is not told.
    if (opened.ok()) {
      (void)saveCalls.flush(opened.file.descriptor());
      (void)FileDirectory(made.name).flush(saveCalls);
    }
  }
  std::uint16_t length = 0;
  const Reading reading = opened.ok() ? readText(opened.file, length) : Reading::Failed;
  // Only read from: a failed close cannot spoil bytes that are already in memory.
  (void)opened.file.close();
  if (reading == Reading::TooLarge) editorGlobals().EditorDialogHook(DlgOutOfMemory, nullptr);
  if (reading == Reading::Failed) editorGlobals().EditorDialogHook(DlgReadError, &fileName);
  if (reading != Reading::Text) length = 0;
  setTextLength(length);
  const std::string copy =
      fileName.empty() ? std::string() : findCopyBeside(std::string(fileName), kSavingCopySuffix);
  if (!copy.empty()) {
    FileCopyNote note{fileName, copy};
    editorGlobals().EditorDialogHook(DlgInterruptedSave, &note);
  }
  return reading == Reading::Text;
}

FileEditorView::Reading FileEditorView::readText(FileHandle& file, std::uint16_t& length) {
  const SizeOutcome fileSize = file.size();
  if (!fileSize.ok()) return Reading::Failed;
  // Refused by its size alone, so that a huge (or sparse) file is never read.
  // Qualified: this runs inside the constructor, where the call must not look further.
  if (fileSize.size > kMaxEditorContent ||
      !FileEditorView::resizeBuffer(static_cast<std::uint16_t>(fileSize.size)))
    return Reading::TooLarge;
  // The text ends at the end of the block, behind a gap at the front.
  const auto stated = static_cast<std::size_t>(fileSize.size);
  const IoOutcome read = file.read({textArea(static_cast<std::uint16_t>(stated)), stated});
  if (!read.ok() && read.status != FileStatus::Short) return Reading::Failed;
  if (read.status == FileStatus::Short) {
    // The file ends before its size said: it was cut since, or it is one the system makes up as
    // it is read, whose size is only a bound (under /sys). The text is what is there.
    std::memmove(textArea(static_cast<std::uint16_t>(read.count)),
                 textArea(static_cast<std::uint16_t>(stated)), read.count);
    length = static_cast<std::uint16_t>(read.count);
    return Reading::Text;
  }
  char next = 0;
  const IoOutcome probe = file.read({&next, 1});
  if (!probe.ok() && probe.status != FileStatus::Short) return Reading::Failed;
  if (probe.count == 0) {
    length = static_cast<std::uint16_t>(stated);
    return Reading::Text;
  }
  // More follows than the size said: the file grew while it was read, or it is one the system
  // makes up as it is read, whose size reads 0 (under /proc). It is read on to its end, within
  // the limit, so that the text is never a part of the file that a save would write back over
  // the whole.
  std::string text(textArea(static_cast<std::uint16_t>(stated)), stated);
  text += next;
  const std::size_t before = text.size();
  text.resize(std::size_t{kMaxEditorContent} + 1);
  const IoOutcome rest = file.read({text.data() + before, text.size() - before});
  if (!rest.ok() && rest.status != FileStatus::Short) return Reading::Failed;
  const std::size_t total = before + rest.count;
  if (total > kMaxEditorContent || !FileEditorView::resizeBuffer(static_cast<std::uint16_t>(total)))
    return Reading::TooLarge;
  std::memcpy(textArea(static_cast<std::uint16_t>(total)), text.data(), total);
  length = static_cast<std::uint16_t>(total);
  return Reading::Text;
}

bool FileEditorView::saveFile() {
  applyLookalikeSubstitution();
  // The screen shows the bytes the text now holds.
  requestUpdate(RedrawView);
  const SaveOutcome outcome =
      safeSave(fileName, storage().runs(0, storage().textLength()), saveCalls);
  switch (outcome.status) {
    case SaveStatus::Ok:
      modified = false;
      requestUpdate(RedrawCursor);
      return true;
    case SaveStatus::CannotOpen:
    case SaveStatus::NotRegular:
      editorGlobals().EditorDialogHook(DlgCreateError, &fileName);
      return false;
    case SaveStatus::Damaged: {
      FileCopyNote note{fileName, outcome.oldCopy};
      editorGlobals().EditorDialogHook(DlgSaveDamaged, &note);
      return false;
    }
    case SaveStatus::NoRoom:
    case SaveStatus::WriteFailed:
    case SaveStatus::ShortWrite:
    case SaveStatus::TruncateFailed:
    case SaveStatus::FlushFailed:
    case SaveStatus::CloseFailed:
      break;
  }
  editorGlobals().EditorDialogHook(DlgWriteError, &fileName);
  return false;
}

bool FileEditorView::saveAs() {
  // The hook edits the name in place; a cancelled or empty answer leaves the old one.
  const std::string previous(fileName);
  if (editorGlobals().EditorDialogHook(DlgSaveAs, &fileName) == CmdCancel || fileName.empty()) {
    fileName.assign(previous);
    return false;
  }
  fileName = absoluteName(fileName);
  if (owner != nullptr) message(owner, EvBroadcast, CmdUpdateTitle, nullptr);
  const bool saved = saveFile();
  // The clipboard writes its text out but never keeps a name.
  if (isClipboard()) fileName.clear();
  return saved;
}

bool FileEditorView::save() {
  return fileName.empty() ? saveAs() : saveFile();
}

bool FileEditorView::canClose(std::uint16_t command) {
  if (command == CmdValidityCheck) return bufferValid;
  // Only closing the window or ending the program may lose the text. Other questions put to
  // the window, such as whether it gives up the focus to a calculator that opens, are not a
  // reason to ask about saving, and an answer of No there would drop the modified mark.
  if (command != CmdClose && command != CmdExit) return true;
  if (!modified) return true;
  switch (editorGlobals().EditorDialogHook(fileName.empty() ? DlgAskSaveNew : DlgAskSaveModified,
                                           &fileName)) {
    case CmdYes:
      return save();
    case CmdNo:
      modified = false;
      return true;
    case CmdCancel:
      return false;
    default:
      return true;
  }
}

void FileEditorView::handleEvent(Event& event) {
  EditorView::handleEvent(event);
  if (event.what != EvCommand) return;
  const std::uint16_t command = event.message.command;
  if (command != CmdSave && command != CmdSaveAs) return;
  clearEvent(event);
  if (command == CmdSave)
    (void)save();
  else
    (void)saveAs();
}

void FileEditorView::refreshCommands() {
  EditorView::refreshCommands();
  setCommandEnabled(CmdSave, true);
  setCommandEnabled(CmdSaveAs, true);
}

}  // namespace quorlane
