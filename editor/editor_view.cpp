#include "editor/editor_view.h"

#include "editor/editor_dialog_hook.h"
#include "editor/editor_globals.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "system/object_heap.h"

namespace quorlane {

EditorView::EditorView(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
                       PositionIndicator* positionIndicator, std::uint16_t initialBufferSize)
    : EditorView(bounds, hBar, vBar, positionIndicator, initialBufferSize, DeferStorage{}) {
  acquireStorage();
}

EditorView::EditorView(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
                       PositionIndicator* positionIndicator, std::uint16_t initialBufferSize,
                       DeferStorage)
    : View(bounds) {
  growMode = GrowHiX | GrowHiY;
  options |= OptionSelectable;
  // The wheel besides: it scrolls the editor under the mouse.
  eventMask = EvMouseDown | EvMouseWheel | EvKeyDown | EvCommand | EvBroadcast;
  showCursor();
  autoIndent = true;
  hScrollBar = hBar;
  vScrollBar = vBar;
  indicator = positionIndicator;
  storage_.setCapacity(initialBufferSize);
  undoEnabled = true;
}

EditorView::~EditorView() {
  // Other editors still ask the clipboard for its selection (a window that becomes active as
  // this one goes refreshes its commands), so it must not be left pointing here.
  EditorGlobals& globals = editorGlobals();
  if (globals.clipboardEditor == this) globals.clipboardEditor = nullptr;
  // This class's own release: a descendant with storage of its own released it already.
  EditorView::releaseBuffer();
}

void EditorView::acquireStorage() {
  allocateBuffer();
  if (storage_.block() != nullptr) {
    bufferValid = true;
  } else {
    editorGlobals().EditorDialogHook(DlgOutOfMemory, nullptr);
    storage_.setCapacity(0);
  }
  setTextLength(0);
}

void EditorView::allocateBuffer() {
  // From the general heap, but never at the cost of the reserve the framework keeps for itself.
  ObjectHeap& heap = objectHeap();
  void* block = heap.allocate(storage_.bufferSize());
  if (block != nullptr && heap.lowMemory()) {
    heap.release(block);
    block = nullptr;
  }
  // The object heap never moves a block: the binding is set once and stays.
  storage_.blockBinding() = static_cast<char*>(block);
}

void EditorView::releaseBuffer() {
  char*& block = storage_.blockBinding();
  if (block == nullptr) return;
  objectHeap().release(block);
  block = nullptr;
}

bool EditorView::resizeBuffer(std::uint16_t newSize) {
  return newSize <= storage_.bufferSize();
}

void EditorView::setTextLength(std::uint16_t length) {
  storage_.setTextLength(length);
  selectionStart = selectionEnd = 0;
  cursorPos = {0, 0};
  scrollPos = {0, 0};
  textExtent = {kEditorColumns, storage_.lineBreaksIn(0, length) + 1};
  topLine = 0;
  topOffset = 0;
  modified = false;
  requestUpdate(RedrawView);
}

void EditorView::setState(std::uint16_t bits, bool enable) {
  View::setState(bits, enable);
  if (bits == StateActive) {
    // The bars and the indicator belong to the active editor only.
    if (hScrollBar != nullptr) hScrollBar->setState(StateVisible, enable);
    if (vScrollBar != nullptr) vScrollBar->setState(StateVisible, enable);
    if (indicator != nullptr) indicator->setState(StateVisible, enable);
    refreshCommands();
  } else if (bits == StateExposed && enable) {
    endUpdate();
  }
}

bool EditorView::canClose(std::uint16_t) {
  return bufferValid;
}

bool EditorView::isClipboard() const {
  return editorGlobals().clipboardEditor == this;
}

}  // namespace quorlane
