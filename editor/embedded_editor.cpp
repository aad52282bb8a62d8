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

std::size_t EmbeddedEditor::dataSize() const {
  return kLengthBytes + storage().bufferSize();
}

void EmbeddedEditor::getData(void* record) const {
  auto* bytes = static_cast<char*>(record);
  const TextStorage& text = storage();
  const std::uint16_t length = text.textLength();
  std::memcpy(bytes, &length, kLengthBytes);
  // (copy and fill_n, which take the empty runs of an editor that got no storage, with no bytes.)
  char* out = bytes + kLengthBytes;
  for (const std::string_view run : text.runs(0, length))
    out = std::copy(run.begin(), run.end(), out);
  std::fill_n(out, text.bufferSize() - length, '\0');
}

void EmbeddedEditor::setData(const void* record) {
  const auto* bytes = static_cast<const char*>(record);
  std::uint16_t length = 0;
  std::memcpy(&length, bytes, kLengthBytes);
  length = std::min(length, storage().bufferSize());
  std::copy_n(bytes + kLengthBytes, length, textArea(length));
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
