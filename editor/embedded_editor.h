// An editor for use inside a dialog: no file, storage of a fixed size, its text exchanged with
// the dialog as a data record, its colours taken from the dialog's, and the Tab key left to the
// dialog so that the focus can move on.
//
// The data record: the text's length as a 16-bit number in the machine's byte order, then
// `bufferSize` bytes holding the text in order and zeros after it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/editor_view.h"

namespace quorlane {

class EmbeddedEditor : public EditorView {
 public:
  // An editor of `storageSize` bytes of storage, which cannot grow.
  EmbeddedEditor(const Rect& bounds, ScrollBar* hBar, ScrollBar* vBar,
                 PositionIndicator* positionIndicator, std::uint16_t storageSize);

  // bufferSize + 2.
  std::size_t dataSize() const override;
  // Writes the length, the text and the zero filler.
  void getData(void* record) const override;
  // Takes the record's text as the whole text; a length above bufferSize takes the first
  // bufferSize bytes.
  void setData(const void* record) override;
  // Normal and selected text: the dialog's entries 26 and 27.
  Palette getPalette() const override;
  // Leaves Tab to the dialog; everything else is the editor's.
  void handleEvent(Event& event) override;
};

}  // namespace quorlane
