// A one-line text entry of at most `maxLen` characters. It scrolls sideways to follow the
// cursor (an arrow at an end shows there is more text that way), keeps a selection that typing
// replaces, and takes focus with its whole text selected. Its record is a length byte and
// `maxLen` character bytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/core/heap_containers.h"
#include "framework/core/view.h"

namespace quorlane {

// The arrows that show text beyond an end.
inline constexpr std::uint8_t kInputLeftArrow = 0x11;
inline constexpr std::uint8_t kInputRightArrow = 0x10;

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int maxLen);

  // Replaces the text (cut to `maxLen`), the cursor at its end.
  void setText(std::string_view text);
  // Selects all of the text (or nothing), the cursor at its end.
  void selectAll(bool enable);

  // Records of up to 255 characters are a length byte and the characters; a longer input line
  // (a path) keeps a 16-bit length instead.
  std::size_t dataSize() const override;
  void getData(void* record) const override;
  void setData(const void* record) override;

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t bits, bool enable) override;
  // 1 passive text, 2 active text, 3 selection, 4 arrows.
  Palette getPalette() const override;

  HeapString data{viewHeap()};  // the text, CP866
  int maxLen;                   // the most characters the line takes
  int curPos = 0;               // the cursor, as an index into data
  int firstPos = 0;             // the first character shown
  int selStart = 0;             // the selection, [selStart, selEnd)
  int selEnd = 0;

 private:
  // Puts `text` at the cursor in place of the selection (in overwrite mode without one, over the
  // characters after the cursor), as much as there is room for.
  void insertText(std::string_view text);
  // Removes the selection; false when there was none.
  bool deleteSelection();
  // Moves the cursor to `pos`, extending the selection from `anchor` when `extend`.
  void moveCursor(int pos, bool extend, int anchor);
  // Keeps the cursor inside the shown part.
  void adjustFirst();
  // The character index under local column x.
  int positionAt(int x) const;
  int length() const { return static_cast<int>(data.size()); }

  bool overwrite_ = false;  // typing replaces the character under the cursor
};

}  // namespace quorlane
