// The runs of blanks sent as an erase of characters or of the rest of a row.
#include <algorithm>
#include <limits>

#include "terminal/screen_encoder.h"

namespace quorlane {

bool ScreenEncoder::erasable(const Rendition& rendition) const {
  // Erased cells keep neither the attributes nor, without background colour erase, the colours.
  return editing_.backgroundErase ? rendition.flags == 0 : rendition == Rendition{};
}

int ScreenEncoder::eraseBlanks(const ScreenBuffer& next, int x, int y, const RowDraw& row,
                               std::string& out) {
  const CellOutput blank = output(next.at(x, y));
  if (blank.glyph != " " || !erasable(blank.rendition)) return x;
  const int width = next.width();
  // The run of such blanks, the last of its cells that needs drawing, and the first cell after
  // the run that does.
  int end = x + 1;
  int last = x;
  for (; end < width; ++end) {
    const CellOutput cell = output(next.at(end, y));
    if (cell.glyph != " " || cell.rendition != blank.rendition) break;
    if (needsDrawing(next, end, y, row)) last = end;
  }
  int target = end;
  while (target < width && !needsDrawing(next, target, y, row)) ++target;
  // The way on to that cell from `from`, with the blank's rendition in force either way.
  const auto onward = [&](int from) {
    return target < width ? skipCost(next, y, from, target, blank.rendition) : 0;
  };
  // Written, a byte a cell (the cells between that are in place too: a move costs more); the
  // bottom-right cell of a terminal that scrolls there is not written at all if it can be erased.
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  const int cells = last - x + 1;
  const bool scrollingCell = lastCellScrolls_ && y == next.height() - 1 && last == width - 1;
  const std::size_t written =
      scrollingCell ? kNone : static_cast<std::size_t>(cells) + onward(last + 1);
  const TerminfoString& characters = editing_.eraseCharacters;
  const TerminfoString& line = editing_.eraseLine;
  // The way on from the run's start is weighed only when the erase alone is shorter.
  const std::size_t erasing = characters.present() ? characters.countSize(cells) : kNone;
  const std::size_t byCharacters = erasing < written ? erasing + onward(x) : kNone;
  const std::size_t byLine = line.present() && end == width ? line.size() : kNone;
  if (std::min(byCharacters, byLine) >= written) return x;
  moveTo(next, x, y, out);
  appendSgrChange(wire_.sgr, blank.rendition, out);
  wire_.sgr = blank.rendition;
  if (byLine <= byCharacters) {
    line.append(out);
    return width;
  }
  characters.appendCount(out, cells);
  return last + 1;
}

}  // namespace quorlane
