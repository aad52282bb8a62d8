// The embedded editor's record exchange, colours and Tab rule.
#include "editor/embedded_editor.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "terminal/key_codes.h"

namespace quorlane {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kEmbeddedEditorPalette = "\x1A\x1B"sv;
constexpr std::size_t kLengthBytes = sizeof(std::uint16_t);

}  // namespace

EmbeddedEditor::EmbeddedEditor(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
                               PositionIndicator* positionIndicator, std::uint16_t storageSize)
    : EditorView(bounds, hBar, vBar, positionIndicator, storageSize) {}

// The size follows the storage and not the text, so it stays the same while the user types: a
// storage of 1000 bytes gives a record of 1002.
std::size_t EmbeddedEditor::dataSize() const {
  return kLengthBytes + bufferSize;
}

// Writes the length, the text from both sides of the gap joined, then zeros. With a storage of 10,
// the text abc and the cursor at 1, that is 3, a, bc and seven zero bytes; `record` must have room
// for dataSize() bytes.
void EmbeddedEditor::getData(void* record) const {
  auto* bytes = static_cast<char*>(record);
  std::memcpy(bytes, &textLength, kLengthBytes);
  // (copy_n and fill_n, which take the null storage of an editor that got none, with no bytes.)
  char* text = bytes + kLengthBytes;
  text = std::copy_n(buffer, cursorOffset, text);
  text = std::copy_n(buffer + cursorOffset + gapLength, textLength - cursorOffset, text);
  std::fill_n(text, bufferSize - textLength, '\0');
}

void EmbeddedEditor::setData(const void* record) {
  const auto* bytes = static_cast<const char*>(record);
  std::uint16_t length = 0;
  std::memcpy(&length, bytes, kLengthBytes);
  // A length beyond the storage is cut: 500 in a record for a storage of 200 loads the first 200
  // bytes.
  length = std::min(length, bufferSize);
  // The text goes to the very end of the storage, where it lies when the whole gap is in front of
  // it.
  std::copy_n(bytes + kLengthBytes, length, buffer + bufferSize - length);
  setTextLength(length);
}

Palette EmbeddedEditor::getPalette() const {
  return Palette{kEmbeddedEditorPalette};
}

void EmbeddedEditor::handleEvent(Event& event) {
  // The event is left uncleared, so the Tab key is still there for others to handle. A paste has
  // key code 0 and passes on to the editor, tabs included.
  if (event.what == EvKeyDown && event.keyDown.keyCode == kKeyTab) return;
  EditorView::handleEvent(event);
}

}  // namespace quorlane
