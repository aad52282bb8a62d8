#include "editor/editor_view.h"

#include <algorithm>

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
  bufferSize = initialBufferSize;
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
  if (buffer != nullptr) {
    bufferValid = true;
  } else {
    editorGlobals().EditorDialogHook(DlgOutOfMemory, nullptr);
    bufferSize = 0;
  }
  setTextLength(0);
}

void EditorView::allocateBuffer() {
  // From the general heap, but never at the cost of the reserve the framework keeps for itself.
  ObjectHeap& heap = objectHeap();
  void* block = heap.allocate(bufferSize);
  if (block != nullptr && heap.lowMemory()) {
    heap.release(block);
    block = nullptr;
  }
  buffer = static_cast<char*>(block);
}

void EditorView::releaseBuffer() {
  if (buffer == nullptr) return;
  objectHeap().release(buffer);
  buffer = nullptr;
}

bool EditorView::resizeBuffer(std::uint16_t newSize) {
  return newSize <= bufferSize;
}

void EditorView::setTextLength(std::uint16_t length) {
  textLength = length;
  gapLength = static_cast<std::uint16_t>(bufferSize - length);
  selectionStart = selectionEnd = cursorOffset = 0;
  cursorPos = {0, 0};
  scrollPos = {0, 0};
  textExtent = {kEditorColumns, countLineBreaks(buffer + gapLength, length) + 1};
  topLine = 0;
  topOffset = 0;
  undoDeleted = 0;
  undoInserted = 0;
  modified = false;
  requestUpdate(RedrawView);
}

int EditorView::countLineBreaks(const char* bytes, std::uint16_t count) {
  // In blocks of at most 255 bytes with a byte-wide count, which the compiler turns into a
  // vector compare-and-subtract; the block counts are then added up.
  int breaks = 0;
  std::size_t done = 0;
  while (done < count) {
    const std::size_t block = std::min<std::size_t>(255, count - done);
    std::uint8_t inBlock = 0;
    for (std::size_t i = 0; i < block; ++i)
      inBlock = static_cast<std::uint8_t>(inBlock + (bytes[done + i] == static_cast<char>(kCR)));
    breaks += inBlock;
    done += block;
  }
  return breaks;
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
