// The editor bound to one text file: it reads the file when it is made, writes it back in place
// on the save commands, asks before changed text is thrown away, and keeps its text in one block
// of the text-block allocator that grows and shrinks in 4096-byte steps up to 65520 bytes.
//
// The dialog hook gets `&fileName` (a HeapString*) as its info for the file messages and
// questions; for DlgSaveAs it leaves the chosen name there.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/editor_view.h"
#include "framework/core/heap_containers.h"
#include "system/buffer_allocator.h"
#include "system/file_handle.h"
#include "system/safe_save.h"

namespace quorlane {

// The size of the block that holds `newSize` bytes: 4096 for 0, the next multiple of 4096 up to
// 61440, and 65520 above that.
std::uint16_t fileEditorBlockSize(std::uint16_t newSize);

class FileEditorView : public EditorView {
 public:
  // An editor on the file `name` (none when empty), read at once; the name is expanded to an
  // absolute path. Whether the storage and the read succeeded is answered by canClose(0).
  // `calls` are the ones its saves make, and the flushes of a file that opening creates.
  FileEditorView(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
                 PositionIndicator* positionIndicator, std::string_view name,
                 BufferAllocator& allocator = bufferAllocator(), const SaveCalls& calls = {});
  ~FileEditorView() override;

  // Reads the whole file, up to its end, into the storage, creating it empty when it does not
  // exist (where a symbolic link that leads to nothing ends, for such a link), flushed with its
  // directory. False, after the message, when it cannot be read or does not fit; the text is
  // then empty. A copy left beside the file by a save that was cut off is told about.
  bool loadFile();
  // Writes the text over the file in place, after writing Н, р and у as their Latin look-alikes
  // in the text itself. False, after the message, when the file was not written; the old file
  // then stays as it was (or, where it could not be put back, the message says that the file
  // may be damaged and where its old text is kept) and `modified` is unchanged.
  bool saveFile();
  // Asks for a name, takes it (expanded) and saves there. False when cancelled or not saved.
  bool saveAs();
  // saveAs for a text without a name, saveFile otherwise.
  bool save();

  // CmdValidityCheck: was the storage obtained and the file read. Any other command: may the
  // text go, asking whether to save a changed one.
  bool canClose(std::uint16_t command) override;
  // The editor's own handling, then CmdSave and CmdSaveAs.
  void handleEvent(Event& event) override;
  // The editor's commands, and the two save commands while the editor is active.
  void refreshCommands() override;

  void releaseBuffer() override;
  void allocateBuffer() override;
  // Resizes the storage to fileEditorBlockSize(newSize), keeping the text in front of the gap
  // and the text and undo bytes behind it. False, with nothing changed, when the block cannot
  // grow or `newSize` is above 65520.
  bool resizeBuffer(std::uint16_t newSize) override;

  HeapString fileName{viewHeap()};  // absolute path of the file; empty for a text without one
  // The calls a save makes to reserve room, write, flush and close; tests put in ones that fail.
  SaveCalls saveCalls;

 private:
  // What reading the open file found.
  enum class Reading : std::uint8_t { Text, TooLarge, Failed };
  // Reads `file` to its end into the end of the storage; `length` is then the text's length.
  Reading readText(FileHandle& file, std::uint16_t& length);

  BufferAllocator& allocator_;  // where the storage block lives
};

}  // namespace quorlane
