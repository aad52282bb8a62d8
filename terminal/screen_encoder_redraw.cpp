// The whole redraw: the screen cleared in the frame's most common blank, then the cells that
// differ from it, row by row or a rendition at a time. Drawn row by row, a row of a window (its
// frame, its text, its scroll bar) changes the SGR state at each part and back on the next row;
// a rendition at a time, each part costs a cursor move instead, which is often shorter. The last
// row comes last either way, in its order: a reader that waits for it (the status line) finds the
// rest of the screen drawn, and the SGR state left is the one the row order leaves, which the
// frames that follow often keep.
#include <algorithm>
#include <array>
#include <span>

#include "terminal/screen_encoder.h"

namespace quorlane {

namespace {

// More renditions than this are drawn row by row: each pass looks at the rows it has.
constexpr std::size_t kMaxPasses = 32;

}  // namespace

std::optional<Cell> ScreenEncoder::clearingBlank(const ScreenBuffer& next) const {
  // The erasable blanks counted by attribute, then by the rendition the attributes share.
  std::array<int, 256> counts{};
  std::array<Cell, 256> first{};
  for (int y = 0; y < next.height(); ++y)
    for (const Cell& cell : next.row(y)) {
      const CellOutput shown = output(cell);
      if (shown.glyph != " " || !erasable(shown.rendition)) continue;
      if (counts[cell.attr]++ == 0) first[cell.attr] = cell;
    }
  std::optional<Cell> best;
  int bestCount = 0;
  for (std::size_t attr = 0; attr < counts.size(); ++attr) {
    if (counts[attr] == 0) continue;
    const Rendition& rendition = rendition_.look(static_cast<std::uint8_t>(attr)).rendition;
    int total = 0;
    for (std::size_t other = 0; other < counts.size(); ++other)
      if (counts[other] != 0 &&
          rendition_.look(static_cast<std::uint8_t>(other)).rendition == rendition)
        total += counts[other];
    if (total > bestCount) {
      bestCount = total;
      best = first[attr];
    }
  }
  return best;
}

ScreenEncoder::RowDraw ScreenEncoder::passRow(const ScreenBuffer& next, int y,
                                              std::uint8_t pass) const {
  const auto width = static_cast<std::size_t>(next.width());
  return RowDraw{
      {}, {}, std::span(cellPasses_).subspan(static_cast<std::size_t>(y) * width, width), pass};
}

void ScreenEncoder::drawWhole(const ScreenBuffer& next, const CursorState& cursor,
                              std::string& out) {
  setCursorVisible(false, out);
  // The SGR state another program left is not known.
  const std::optional<Cell> blank = clearingBlank(next);
  const Rendition cleared = blank ? output(*blank).rendition : Rendition{};
  appendSgrChange(std::nullopt, cleared, out);
  out += "\x1b[2J";
  wire_.sgr = cleared;
  // A scroll region another program left would bend the line moves and scrolls.
  if (editing_.scrollRegion.present() && next.width() > 0 && next.height() >= 2) {
    editing_.scrollRegion.append(out, 0, next.height() - 1);
    wire_.spot = CursorSpot{};
  }
  // The cells to draw are those that differ from what the clear left.
  shown_.resize(next.width(), next.height());
  if (blank) shown_.fill(*blank);
  const bool byPasses = assignPasses(next, blank);
  // Both ways from the same state, the cursor placed after each; the shorter is sent.
  const WireState start = wire_;
  planOutputs_.resize(2);
  std::string& byRows = planOutputs_[0];
  byRows.clear();
  for (int y = 0; y < next.height(); ++y) drawCells(next, y, passRow(next, y, kEveryPass), byRows);
  showCursor(cursor, next.width(), next.height(), byRows);
  if (!byPasses) {
    out += byRows;
  } else {
    const std::size_t rowsCost = byRows.size() + typingCost(next, cursor);
    const WireState afterRows = wire_;
    wire_ = start;
    std::string& byRenditions = planOutputs_[1];
    byRenditions.clear();
    for (const auto& [pass, y] : passRows_)
      drawCells(next, y, passRow(next, y, pass), byRenditions);
    const int last = next.height() - 1;
    drawCells(next, last, passRow(next, last, kEveryPass), byRenditions);
    showCursor(cursor, next.width(), next.height(), byRenditions);
    if (byRenditions.size() + typingCost(next, cursor) < rowsCost) {
      out += byRenditions;
    } else {
      out += byRows;
      wire_ = afterRows;
    }
  }
  shown_ = next;
  valid_ = true;
}

bool ScreenEncoder::assignPasses(const ScreenBuffer& next, const std::optional<Cell>& blank) {
  const auto width = static_cast<std::size_t>(next.width());
  cellPasses_.assign(width * static_cast<std::size_t>(next.height()), kNoPass);
  passRenditions_.clear();
  passRows_.clear();
  bool tooMany = false;
  std::array<int, kMaxPasses> lastRow{};
  lastRow.fill(-1);
  std::size_t pass = 0;  // the pass of the cell before, which the next one most often shares
  for (int y = 0; y < next.height(); ++y) {
    for (int x = 0; x < next.width(); ++x) {
      const Cell& cell = next.at(x, y);
      if (blank && looksSame(cell, *blank)) continue;
      std::uint8_t& cellPass =
          cellPasses_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
      const Rendition& rendition = output(cell).rendition;
      if (pass >= passRenditions_.size() || passRenditions_[pass] != rendition) {
        pass = static_cast<std::size_t>(std::ranges::find(passRenditions_, rendition) -
                                        passRenditions_.begin());
        if (pass == passRenditions_.size()) {
          if (pass == kMaxPasses) {
            // Drawn row by row all the same, in a pass of their own.
            tooMany = true;
            cellPass = static_cast<std::uint8_t>(kMaxPasses);
            continue;
          }
          passRenditions_.push_back(rendition);
        }
      }
      cellPass = static_cast<std::uint8_t>(pass);
      if (y + 1 < next.height() && lastRow[pass] != y) {
        lastRow[pass] = y;
        passRows_.emplace_back(static_cast<std::uint8_t>(pass), y);
      }
    }
  }
  if (tooMany || passRenditions_.size() < 2) return false;
  // The rows of each pass in order, the passes in the order their renditions first came.
  std::ranges::stable_sort(passRows_, {}, &std::pair<std::uint8_t, int>::first);
  return true;
}

}  // namespace quorlane
