// The stored forms of the editor's types and the state a loaded editor starts in.
#include "editor/editor_streams.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>

#include "editor/editor_view.h"
#include "editor/editor_window.h"
#include "editor/embedded_editor.h"
#include "editor/file_editor_view.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/streams/stream_registry.h"
#include "framework/streams/view_record.h"

namespace quorlane {

EditorWindow::EditorWindow(const Rect& bounds, StreamShell) : Window(bounds, "", 0) {}

namespace {

// The part of the record every editor shares, behind the view record.
struct EditorRecord {
  PeerReference hScrollBar;
  PeerReference vScrollBar;
  PeerReference indicator;
  std::uint16_t bufferSize = 0;
  bool undoEnabled = false;
};

void writeEditorRecord(StreamWriter& writer, const EditorView& editor) {
  writeViewRecord(writer, editor);
  writer.writePeerReference(editor, editor.hScrollBar);
  writer.writePeerReference(editor, editor.vScrollBar);
  writer.writePeerReference(editor, editor.indicator);
  writer.writeU16(editor.storage().bufferSize());
  writer.writeU8(editor.undoEnabled ? 1 : 0);
}

EditorRecord readEditorRecord(StreamReader& reader) {
  EditorRecord record;
  record.hScrollBar = reader.readPeerReference();
  record.vScrollBar = reader.readPeerReference();
  record.indicator = reader.readPeerReference();
  record.bufferSize = reader.readU16();
  record.undoEnabled = reader.readU8() != 0;
  if (record.bufferSize > kMaxEditorContent) reader.fail(StreamStatus::BadValue);
  return record;
}

// An editor made with the stored bounds takes the rest of its record: a loaded editor has
// auto-indent off, and draws nothing (nor touches its bars and indicator) until it is first
// exposed, when its state change releases the lock taken here.
void finishEditor(StreamReader& reader, EditorView& editor, const ViewRecord& view,
                  const EditorRecord& record) {
  applyViewRecord(editor, view);
  reader.bindPeer(record.hScrollBar, editor, editor.hScrollBar);
  reader.bindPeer(record.vScrollBar, editor, editor.vScrollBar);
  reader.bindPeer(record.indicator, editor, editor.indicator);
  editor.undoEnabled = record.undoEnabled;
  editor.autoIndent = false;
  editor.beginUpdate();
  editor.setTextLength(0);
}

std::unique_ptr<View> loadEditorView(StreamReader& reader) {
  const ViewRecord view = readViewRecord(reader);
  const EditorRecord record = readEditorRecord(reader);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<EditorView> editor(
      new EditorView(view.bounds, nullptr, nullptr, nullptr, record.bufferSize));
  if (editor != nullptr) finishEditor(reader, *editor, view, record);
  return editor;
}

void storeEmbeddedEditor(StreamWriter& writer, const EmbeddedEditor& editor) {
  writeEditorRecord(writer, editor);
  const TextStorage& text = editor.storage();
  writer.writeU16(text.textLength());
  for (const std::string_view run : text.runs(0, text.textLength())) writer.writeBytes(run);
}

std::unique_ptr<View> loadEmbeddedEditor(StreamReader& reader) {
  const ViewRecord view = readViewRecord(reader);
  const EditorRecord record = readEditorRecord(reader);
  const std::uint16_t length = reader.readU16();
  // The program never stores more text than the editor holds; a longer one is not its own.
  if (length > record.bufferSize) reader.fail(StreamStatus::BadLength);
  // The storage is asked for only once the text is known to be there.
  if (!reader.expect(length)) return nullptr;
  std::unique_ptr<EmbeddedEditor> editor(
      new EmbeddedEditor(view.bounds, nullptr, nullptr, nullptr, record.bufferSize));
  if (editor == nullptr) return nullptr;
  finishEditor(reader, *editor, view, record);
  if (!editor->bufferValid) {
    // No storage: the text is passed over, and the editor answers the validity check false.
    reader.skip(length);
  } else if (reader.readBytes({editor->textArea(length), length})) {
    editor->setTextLength(length);
  }
  return editor;
}

void storeFileEditorView(StreamWriter& writer, const FileEditorView& editor) {
  writeEditorRecord(writer, editor);
  writer.writeShortString(editor.fileName);
  writer.writeU16(editor.selectionStart);
  writer.writeU16(editor.selectionEnd);
  writer.writeU16(editor.storage().cursorOffset());
}

std::unique_ptr<View> loadFileEditorView(StreamReader& reader, BufferAllocator& allocator) {
  const ViewRecord view = readViewRecord(reader);
  const EditorRecord record = readEditorRecord(reader);
  const std::string name = reader.readShortString();
  const std::uint16_t start = reader.readU16();
  const std::uint16_t end = reader.readU16();
  const std::uint16_t cursor = reader.readU16();
  if (!reader.ok()) return nullptr;
  // Made without a name: the file is read below, once the stream is accepted. The block is
  // 4096 bytes, its size 0 until the text is read.
  std::unique_ptr<FileEditorView> editor(
      new FileEditorView(view.bounds, nullptr, nullptr, nullptr, {}, allocator));
  if (editor == nullptr) return nullptr;
  finishEditor(reader, *editor, view, record);
  editor->fileName.assign(name);
  // A refused stream thus never creates a file, nor asks the user about one.
  reader.whenComplete([e = editor.get(), start, end, cursor] {
    if (e->bufferValid && !e->fileName.empty()) e->bufferValid = e->loadFile();
    // The file may have changed since: the selection comes back only where it still fits.
    if (e->bufferValid && start <= end && end <= e->storage().textLength()) {
      e->setSelection(start, end, cursor == start);
      e->keepCursorVisible(true);
    }
  });
  return editor;
}

std::unique_ptr<View> loadPositionIndicator(StreamReader& reader) {
  const ViewRecord view = readViewRecord(reader);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<PositionIndicator> indicator(new PositionIndicator(view.bounds));
  if (indicator != nullptr) applyViewRecord(*indicator, view);
  return indicator;
}

void storeEditorWindow(StreamWriter& writer, const EditorWindow& window) {
  writeWindowRecord(writer, window);
  writer.writeSubviewReference(window, window.editor);
}

std::unique_ptr<View> loadEditorWindow(StreamReader& reader) {
  const ViewRecord view = readViewRecord(reader);
  if (!reader.ok()) return nullptr;
  std::unique_ptr<EditorWindow> window(new EditorWindow(view.bounds, StreamShell{}));
  if (window == nullptr || !readWindowContents(reader, *window, view)) return nullptr;
  window->editor = reader.readSubviewReference<FileEditorView>(*window);
  return reader.ok() ? std::move(window) : nullptr;
}

}  // namespace

void registerEditorStreamTypes(BufferAllocator& allocator) {
  const bool registered =
      registerStreamType<EditorView>(kStreamEditorView, writeEditorRecord, loadEditorView) &&
      registerStreamType<EmbeddedEditor>(kStreamEmbeddedEditor, storeEmbeddedEditor,
                                         loadEmbeddedEditor) &&
      registerStreamType<FileEditorView>(
          kStreamFileEditorView, storeFileEditorView,
          [&allocator](StreamReader& reader) { return loadFileEditorView(reader, allocator); }) &&
      registerStreamType<PositionIndicator>(kStreamPositionIndicator, writeViewRecord,
                                            loadPositionIndicator) &&
      registerStreamType<EditorWindow>(kStreamEditorWindow, storeEditorWindow, loadEditorWindow);
  assert(registered && "an editor stream type number is taken");
  (void)registered;
}

}  // namespace quorlane
