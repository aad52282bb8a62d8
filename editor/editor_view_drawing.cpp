// Turning the text into rows of cells: tabs expanded, the selection in its own colour, the rest
// of a row after its line blank. A row is built from the line's start, whatever the horizontal
// scroll, and the view shows its cells from the first visible column on.
#include <algorithm>
#include <cassert>
#include <string_view>

#include "editor/editor_view.h"

namespace quorlane {

namespace {

using namespace std::string_view_literals;

// Normal and selected text: the owner's (the window's) entries 1 and 7.
constexpr std::string_view kEditorPalette = "\x01\x07"sv;

// Cells from `column` up to `width` blank in `attr`.
void fillBlank(Cell* cells, int column, int width, std::uint8_t attr) {
  std::fill(cells + column, cells + std::max(column, width), Cell{' ', attr});
}

}  // namespace

Palette EditorView::getPalette() const {
  return Palette{kEditorPalette};
}

void EditorView::draw() {
  // The first visible line is found from the reference line, so its cost follows how far the
  // view scrolled since, not the size of the text.
  if (topLine != scrollPos.y) {
    topOffset = storage_.moveLines(topOffset, scrollPos.y - topLine);
    topLine = scrollPos.y;
  }
  drawLines(0, size.y, topOffset);
}

void EditorView::drawLines(int y, int count, std::uint16_t lineOffset) {
  // No columns to show (a window narrower than its frame leaves the view none).
  if (size.x <= 0) return;
  const std::uint16_t colours = getColor(0x0201);
  const int width = scrollPos.x + size.x;
  // As wide as the view and never narrower than the 256 columns a line can be scrolled over.
  DrawBuffer row(width);
  Cell* const cells = row.data();
  for (; count > 0; --count, ++y) {
    formatLine(row, lineOffset, width, colours);
    // The shown cells move to the row's front, where writeLine takes them from (a copy to the
    // left, which std::copy allows within one range); the next line builds the row afresh.
    if (scrollPos.x > 0) std::copy(cells + scrollPos.x, cells + width, cells);
    writeLine(0, y, size.x, 1, row);
    // Below the last line this stays at the end of the text, so those rows come out blank.
    lineOffset = storage_.nextLineOffset(lineOffset);
  }
}

void EditorView::formatLine(DrawBuffer& row, std::uint16_t lineOffset, int width,
                            std::uint16_t colours) const {
  assert(width <= row.width());
  const auto normal = static_cast<std::uint8_t>(colours & 0xFF);
  const auto selected = static_cast<std::uint8_t>(colours >> 8);
  // Four runs in text order. The cursor stands at one end of the selection and the gap at the
  // cursor, so each run lies whole on one side of the gap and is read as plain bytes. The two
  // middle runs are the selection; but right after a refused insertion the selection is empty
  // away from the cursor, and the run between them is then not selected.
  struct Run {
    std::uint16_t end;  // the offset the run reaches
    std::uint8_t attr;  // its colour
  };
  const std::uint16_t cursorAt = storage_.cursorOffset();
  const Run runs[] = {{selectionStart, normal},
                      {cursorAt, cursorAt <= selectionEnd ? selected : normal},
                      {selectionEnd, cursorAt >= selectionStart ? selected : normal},
                      {storage_.textLength(), normal}};
  // The text before the gap and after it, taken once: the cells written below could be the
  // storage's own fields as far as the compiler knows, which it would read again for each run.
  const auto [front, back] = storage_.runs(0, storage_.textLength());
  Cell* const cells = row.data();
  int column = 0;
  std::uint16_t p = lineOffset;
  for (const Run& run : runs) {
    if (run.end <= p) continue;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(
        p < cursorAt ? front.data() + p : back.data() + (p - cursorAt));
    const std::uint8_t* const end = bytes + (run.end - p);
    while (bytes < end) {
      const std::uint8_t ch = *bytes++;
      if (ch == kCR) {
        // The rest of the row takes the colour of the line's end: selected when the selection
        // runs on past it.
        fillBlank(cells, column, width, run.attr);
        return;
      }
      if (ch == kTab) {
        // Cells past the width would not be shown; the row may be no wider than that.
        const int next = std::min((column | 7) + 1, width);
        for (; column < next; ++column) cells[column] = Cell{' ', run.attr};
      } else {
        cells[column++] = Cell{ch, run.attr};
      }
      if (column >= width) return;
    }
    p = run.end;
  }
  fillBlank(cells, column, width, normal);
}

}  // namespace quorlane
