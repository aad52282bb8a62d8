// The frame's plans and their comparison, the rows, the cells, the scrolls and the cursor.
#include "terminal/screen_encoder.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace quorlane {

namespace {

// A detour the cursor makes while it stays shown: one other row, at most this many cells (the
// position indicator, a clock).
constexpr int kDetourCells = 16;
// Drawing the cursor's row last is weighed when at most this many rows besides it change.
constexpr int kMaxDetourRows = 3;
// A scroll is looked for when at least this many rows change.
constexpr int kMinScrolledRows = 3;

// `count` times the single form or once the counted one, whichever is shorter; false, sending
// nothing, when the terminal has neither.
bool sendCounted(const TerminfoString& counted, const TerminfoString& single, int count,
                 std::string& out) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  const std::size_t countedSize = counted.present() ? counted.countSize(count) : kNone;
  const std::size_t singleSize =
      single.present() ? single.size() * static_cast<std::size_t>(count) : kNone;
  if (countedSize == kNone && singleSize == kNone) return false;
  if (countedSize <= singleSize) {
    counted.appendCount(out, count);
  } else {
    for (int i = 0; i < count; ++i) single.append(out);
  }
  return true;
}

bool hasCounted(const TerminfoString& counted, const TerminfoString& single) {
  return counted.present() || single.present();
}

}  // namespace

ScreenEncoder::ScreenEncoder(const TerminalProfile& profile)
    : lastCellScrolls_(profile.lastCellScrolls),
      cursorShapeForm_(profile.cursorShapeForm),
      editing_(profile.editing),
      shiftsRows_(hasCounted(editing_.insertCharacters, editing_.insertCharacter) ||
                  hasCounted(editing_.deleteCharacters, editing_.deleteCharacter)),
      scrollsRows_(hasCounted(editing_.insertLines, editing_.insertLine) ||
                   hasCounted(editing_.deleteLines, editing_.deleteLine) ||
                   editing_.scrollRegion.present()),
      erasesBlanks_(editing_.eraseCharacters.present() || editing_.eraseLine.present()),
      rendition_(profile),
      glyphs_(profile.charset) {
  // The bytes in the order of their glyphs, each given the first of its run of equal ones.
  std::array<std::uint8_t, 256> order{};
  std::iota(order.begin(), order.end(), std::uint8_t{0});
  const auto glyph = [this](std::uint8_t byte) { return glyphs_.glyph(byte); };
  std::ranges::sort(order, {}, glyph);
  for (std::size_t i = 0; i < order.size(); ++i)
    sameGlyph_[order[i]] =
        i > 0 && glyph(order[i]) == glyph(order[i - 1]) ? sameGlyph_[order[i - 1]] : order[i];
  // Where the last cell cannot be written at all, it must stay where it is: no shift or scroll
  // may bring a cell the terminal never showed into view.
  if (lastCellScrolls_ && !hasCounted(editing_.insertCharacters, editing_.insertCharacter))
    shiftsRows_ = scrollsRows_ = false;
}

void ScreenEncoder::invalidate() {
  valid_ = false;
  wire_ = WireState{};
}

ScreenEncoder::CellOutput ScreenEncoder::output(const Cell& cell) const {
  const AttributeLook& look = rendition_.look(cell.attr);
  return {look.rendition, look.blank ? std::string_view(" ") : glyphs_.glyph(cell.ch)};
}

std::uint8_t ScreenEncoder::glyphKey(const Cell& cell) const {
  return sameGlyph_[rendition_.look(cell.attr).blank ? std::uint8_t{' '} : cell.ch];
}

bool ScreenEncoder::looksSame(const Cell& a, const Cell& b) const {
  if (a == b) return true;
  return rendition_.look(a.attr).rendition == rendition_.look(b.attr).rendition &&
         glyphKey(a) == glyphKey(b);
}

bool ScreenEncoder::needsDrawing(const ScreenBuffer& next, int x, int y, const RowDraw& row) const {
  const auto at = static_cast<std::size_t>(x);
  if (!row.passes.empty())
    return row.pass == kEveryPass ? row.passes[at] != kNoPass : row.passes[at] == row.pass;
  return row.cells.empty() || (!row.unknown.empty() && row.unknown[at] != 0) ||
         !looksSame(next.at(x, y), row.cells[at]);
}

void ScreenEncoder::encode(const ScreenBuffer& next, const CursorState& cursor, std::string& out) {
  if (next.width() != shown_.width() || next.height() != shown_.height()) invalidate();
  if (!valid_) {
    drawWhole(next, cursor, out);
    return;
  }
  changedRows_.clear();
  for (int y = 0; y < next.height(); ++y)
    if (!sameRow(next, y, shown_, y)) changedRows_.push_back(y);
  if (changedRows_.empty()) {
    showCursor(cursor, next.width(), next.height(), out);
    return;
  }
  choosePlans(next, cursor);
  if (plans_.size() == 1) {
    drawPlan(next, cursor, plans_.front(), out);
  } else {
    // Each plan drawn from the same state; the shortest is sent. What the rendition it leaves
    // costs the next frame is not counted: that frame, a typed key's, mostly needs the colours
    // of both the text and the indicator, and draws first in whichever is in force.
    const WireState start = wire_;
    planOutputs_.resize(plans_.size());
    std::size_t best = 0;
    std::size_t bestCost = 0;
    WireState bestState;
    for (std::size_t i = 0; i < plans_.size(); ++i) {
      wire_ = start;
      planOutputs_[i].clear();
      drawPlan(next, cursor, plans_[i], planOutputs_[i]);
      const std::size_t cost = planOutputs_[i].size();
      if (i == 0 || cost < bestCost) {
        best = i;
        bestCost = cost;
        bestState = wire_;
      }
    }
    out += planOutputs_[best];
    wire_ = bestState;
  }
  shown_ = next;
}

std::size_t ScreenEncoder::typingCost(const ScreenBuffer& next, const CursorState& cursor) const {
  if (!cursor.visible || !next.contains(cursor.x, cursor.y)) return 0;
  std::string change;
  appendSgrChange(wire_.sgr, output(next.at(cursor.x, cursor.y)).rendition, change);
  return change.size();
}

void ScreenEncoder::choosePlans(const ScreenBuffer& next, const CursorState& cursor) {
  const bool cursorShown = cursor.visible && next.contains(cursor.x, cursor.y);
  const int cursorRow = cursorShown ? cursor.y : -1;
  const auto changedRows = static_cast<int>(changedRows_.size());
  const bool cursorRowChanged = std::ranges::binary_search(changedRows_, cursorRow);
  const int otherRows = changedRows - (cursorRowChanged ? 1 : 0);
  plans_.clear();
  FramePlan plain;
  plain.before = &shown_;
  plain.hideCursor = !cursorShown || changesBeyondDetour(next, cursorRow);
  plans_.push_back(plain);
  if (cursorRowChanged && otherRows >= 1 && otherRows <= kMaxDetourRows) {
    FramePlan detourFirst = plain;
    detourFirst.cursorRowLast = true;
    plans_.push_back(detourFirst);
  }
  if (scrollsRows_ && changedRows >= kMinScrolledRows) {
    const std::optional<LineScroll> scroll = findLineScroll(shown_, next);
    if (scroll && canScroll(*scroll, next.height())) {
      scrolled_ = shown_;
      applyLineScroll(*scroll, scrolled_, openedRows_);
      FramePlan scrolling = plain;
      scrolling.before = &scrolled_;
      scrolling.scroll = scroll;
      plans_.push_back(scrolling);
    }
  }
}

bool ScreenEncoder::changesBeyondDetour(const ScreenBuffer& next, int cursorRow) const {
  int otherRows = 0;
  int cells = 0;
  for (const int y : changedRows_) {
    if (y == cursorRow) continue;
    if (++otherRows > 1) return true;
    for (int x = 0; x < next.width(); ++x)
      if (!looksSame(next.at(x, y), shown_.at(x, y)) && ++cells > kDetourCells) return true;
  }
  return false;
}

void ScreenEncoder::drawPlan(const ScreenBuffer& next, const CursorState& cursor,
                             const FramePlan& plan, std::string& out) {
  if (plan.hideCursor) setCursorVisible(false, out);
  if (plan.scroll) {
    sendScroll(*plan.scroll, next.height(), out);
    // Once the band scrolled, any row may differ from what the terminal shows.
    for (int y = 0; y < next.height(); ++y) drawRow(next, plan, y, out);
  } else if (plan.cursorRowLast) {
    for (const int y : changedRows_)
      if (y != cursor.y) drawRow(next, plan, y, out);
    drawRow(next, plan, cursor.y, out);
  } else {
    for (const int y : changedRows_) drawRow(next, plan, y, out);
  }
  showCursor(cursor, next.width(), next.height(), out);
}

void ScreenEncoder::drawRow(const ScreenBuffer& next, const FramePlan& plan, int y,
                            std::string& out) {
  if (plan.scroll && openedRows_[static_cast<std::size_t>(y)] != 0) {
    drawCells(next, y, RowDraw{}, out);
    return;
  }
  const ScreenBuffer& before = *plan.before;
  if (sameRow(next, y, before, y)) return;
  const std::optional<RowShift> shift =
      shiftsRows_ ? findRowShift(before.row(y), next.row(y)) : std::nullopt;
  if (!shift || !canShift(*shift, next.width())) {
    drawCells(next, y, RowDraw{before.row(y), {}}, out);
    return;
  }
  // The row with its shift and without; the shorter is sent.
  const WireState start = wire_;
  rowOutputs_[0].clear();
  drawShiftedRow(next, before, y, *shift, rowOutputs_[0]);
  const WireState shifted = wire_;
  wire_ = start;
  rowOutputs_[1].clear();
  drawCells(next, y, RowDraw{before.row(y), {}}, rowOutputs_[1]);
  if (rowOutputs_[0].size() < rowOutputs_[1].size()) {
    out += rowOutputs_[0];
    wire_ = shifted;
  } else {
    out += rowOutputs_[1];
  }
}

void ScreenEncoder::drawShiftedRow(const ScreenBuffer& next, const ScreenBuffer& before, int y,
                                   const RowShift& shift, std::string& out) {
  const int width = next.width();
  const EditingCapabilities& e = editing_;
  // What leaves the run at one end is made up for at the other, so the cells after the run stay.
  if (shift.count > 0) {
    if (shift.end < width) {
      moveCursor(shift.end - shift.count, y, out);
      sendCounted(e.deleteCharacters, e.deleteCharacter, shift.count, out);
    }
    moveCursor(shift.start, y, out);
    sendCounted(e.insertCharacters, e.insertCharacter, shift.count, out);
  } else {
    moveCursor(shift.start, y, out);
    sendCounted(e.deleteCharacters, e.deleteCharacter, -shift.count, out);
    if (shift.end < width) {
      moveCursor(shift.end + shift.count, y, out);
      sendCounted(e.insertCharacters, e.insertCharacter, -shift.count, out);
    }
  }
  shiftedRow_.assign(before.row(y).begin(), before.row(y).end());
  openedCells_.resize(shiftedRow_.size());
  applyRowShift(shift, shiftedRow_, openedCells_);
  drawCells(next, y, RowDraw{shiftedRow_, openedCells_}, out);
}

bool ScreenEncoder::canShift(const RowShift& shift, int width) const {
  const bool insert = hasCounted(editing_.insertCharacters, editing_.insertCharacter);
  const bool remove = hasCounted(editing_.deleteCharacters, editing_.deleteCharacter);
  const bool atRowEnd = shift.end == width;
  return shift.count > 0 ? insert && (atRowEnd || remove) : remove && (atRowEnd || insert);
}

void ScreenEncoder::drawCells(const ScreenBuffer& next, int y, const RowDraw& row,
                              std::string& out) {
  const int width = next.width();
  const bool insertLast = lastCellScrolls_ && y == next.height() - 1;
  for (int x = 0; x < width; ++x) {
    if (!row.passes.empty()) {
      // Straight on to the next cell of the pass.
      const auto from = row.passes.begin() + x;
      const auto found =
          row.pass == kEveryPass
              ? std::ranges::find_if(from, row.passes.end(),
                                     [](std::uint8_t pass) { return pass != kNoPass; })
              : std::ranges::find(from, row.passes.end(), row.pass);
      x = static_cast<int>(found - row.passes.begin());
      if (x == width) break;
    } else if (!needsDrawing(next, x, y, row)) {
      continue;
    }
    if (erasesBlanks_ && output(next.at(x, y)).glyph == " ") {
      const int after = eraseBlanks(next, x, y, row, out);
      if (after > x) {
        x = after - 1;
        continue;
      }
    }
    if (insertLast && x == width - 1) {
      drawLastCellByInsert(next, out);
      continue;
    }
    moveTo(next, x, y, out);
    drawCell(next, x, y, out);
    // The cells after it in the same SGR state, short of the last column and of a blank that may
    // be erased, go out as their glyphs alone, as drawCell would send them.
    for (; x + 2 < width && needsDrawing(next, x + 1, y, row); ++x) {
      const CellOutput cell = output(next.at(x + 1, y));
      if (wire_.sgr != cell.rendition || (erasesBlanks_ && cell.glyph == " ")) break;
      out += cell.glyph;
      wire_.spot.x = x + 2;
    }
  }
}

void ScreenEncoder::moveTo(const ScreenBuffer& next, int x, int y, std::string& out) {
  const CursorSpot& spot = wire_.spot;
  if (spot.at(x, y)) return;
  const std::size_t moveCost = cursorMoveCost(spot, x, y);
  // The cells in between are unchanged (else they would have been drawn on the way here), so
  // writing them again costs only their glyphs, if they share the SGR state in force.
  if (spot.rowKnown && spot.columnKnown && spot.y == y && spot.x < x && wire_.sgr &&
      rewriteCost(next, y, spot.x, x, *wire_.sgr, moveCost) <= moveCost) {
    for (int between = spot.x; between < x; ++between) out += output(next.at(between, y)).glyph;
    wire_.spot.x = x;
    return;
  }
  moveCursor(x, y, out);
}

std::size_t ScreenEncoder::rewriteCost(const ScreenBuffer& next, int y, int from, int to,
                                       const Rendition& sgr, std::size_t limit) const {
  std::size_t cost = 0;
  for (int x = from; x < to && cost <= limit; ++x) {
    const CellOutput cell = output(next.at(x, y));
    if (cell.rendition != sgr) return limit + 1;
    cost += cell.glyph.size();
  }
  return cost;
}

std::size_t ScreenEncoder::skipCost(const ScreenBuffer& next, int y, int from, int to,
                                    const Rendition& sgr) const {
  if (from == to) return 0;
  const std::size_t moveCost = cursorMoveCost(CursorSpot{from, y, true, true}, to, y);
  return std::min(moveCost, rewriteCost(next, y, from, to, sgr, moveCost));
}

void ScreenEncoder::moveCursor(int x, int y, std::string& out) {
  appendCursorMove(wire_.spot, x, y, out);
  wire_.spot = CursorSpot{x, y, true, true};
}

void ScreenEncoder::drawCell(const ScreenBuffer& next, int x, int y, std::string& out) {
  const CellOutput cell = output(next.at(x, y));
  appendSgrChange(wire_.sgr, cell.rendition, out);
  wire_.sgr = cell.rendition;
  out += cell.glyph;
  if (x + 1 < next.width()) {
    wire_.spot.x = x + 1;
  } else {
    wire_.spot.columnKnown = false;
    if (lastCellScrolls_) wire_.spot.rowKnown = false;
  }
}

void ScreenEncoder::drawLastCellByInsert(const ScreenBuffer& next, std::string& out) {
  const int width = next.width();
  const int y = next.height() - 1;
  // Without a cell to its left, or a way to insert, it cannot be written without scrolling.
  if (width < 2 || !hasCounted(editing_.insertCharacters, editing_.insertCharacter)) return;
  moveTo(next, width - 2, y, out);
  const CellOutput last = output(next.at(width - 1, y));
  appendSgrChange(wire_.sgr, last.rendition, out);
  wire_.sgr = last.rendition;
  out += last.glyph;
  out += '\b';
  sendCounted(editing_.insertCharacters, editing_.insertCharacter, 1, out);
  wire_.spot = CursorSpot{width - 2, y, true, true};
  drawCell(next, width - 2, y, out);
}

bool ScreenEncoder::canScroll(const LineScroll& scroll, int height) const {
  return canScrollByLines(scroll, height) || canScrollByRegion(scroll);
}

bool ScreenEncoder::canScrollByLines(const LineScroll& scroll, int height) const {
  const bool insert = hasCounted(editing_.insertLines, editing_.insertLine);
  const bool remove = hasCounted(editing_.deleteLines, editing_.deleteLine);
  const bool toBottom = scroll.bottom == height;
  return scroll.count > 0 ? remove && (toBottom || insert) : insert && (toBottom || remove);
}

bool ScreenEncoder::canScrollByRegion(const LineScroll& scroll) const {
  return editing_.scrollRegion.present() &&
         (scroll.count > 0 ? editing_.scrollForward : editing_.scrollReverse).present();
}

void ScreenEncoder::sendScroll(const LineScroll& scroll, int height, std::string& out) {
  // Both ways from the same state; the shorter is sent.
  const WireState start = wire_;
  std::string byLines;
  const bool linesDone = scrollByLines(scroll, height, byLines);
  const WireState afterLines = wire_;
  wire_ = start;
  std::string byRegion;
  const bool regionDone = scrollByRegion(scroll, height, byRegion);
  if (linesDone && (!regionDone || byLines.size() <= byRegion.size())) {
    out += byLines;
    wire_ = afterLines;
  } else {
    out += byRegion;
  }
}

bool ScreenEncoder::scrollByLines(const LineScroll& scroll, int height, std::string& out) {
  if (!canScrollByLines(scroll, height)) return false;
  const EditingCapabilities& e = editing_;
  const int lines = scroll.count > 0 ? scroll.count : -scroll.count;
  const bool toBottom = scroll.bottom == height;
  // To a row, keeping the column when it is known: the sequences act on the whole row.
  const auto toRow = [&](int row) {
    moveCursor(wire_.spot.columnKnown ? wire_.spot.x : 0, row, out);
  };
  // Lines deleted at one end and as many inserted at the other, so the rows below stay; the
  // terminals differ in where the cursor's column is afterwards.
  if (scroll.count > 0) {
    toRow(scroll.top);
    sendCounted(e.deleteLines, e.deleteLine, lines, out);
    wire_.spot.columnKnown = false;
    if (!toBottom) {
      toRow(scroll.bottom - lines);
      sendCounted(e.insertLines, e.insertLine, lines, out);
    }
  } else {
    if (!toBottom) {
      toRow(scroll.bottom - lines);
      sendCounted(e.deleteLines, e.deleteLine, lines, out);
      wire_.spot.columnKnown = false;
    }
    toRow(scroll.top);
    sendCounted(e.insertLines, e.insertLine, lines, out);
  }
  wire_.spot.columnKnown = false;
  return true;
}

bool ScreenEncoder::scrollByRegion(const LineScroll& scroll, int height, std::string& out) {
  if (!canScrollByRegion(scroll)) return false;
  const EditingCapabilities& e = editing_;
  const TerminfoString& step = scroll.count > 0 ? e.scrollForward : e.scrollReverse;
  // Setting a region puts the cursor home, which the terminals do not all mean the same way;
  // the region is given back at once, so that no line move scrolls it.
  e.scrollRegion.append(out, scroll.top, scroll.bottom - 1);
  wire_.spot = CursorSpot{};
  moveCursor(0, scroll.count > 0 ? scroll.bottom - 1 : scroll.top, out);
  const int lines = scroll.count > 0 ? scroll.count : -scroll.count;
  for (int i = 0; i < lines; ++i) step.append(out);
  e.scrollRegion.append(out, 0, height - 1);
  wire_.spot = CursorSpot{};
  return true;
}

void ScreenEncoder::setCursorVisible(bool visible, std::string& out) {
  if (wire_.cursorVisible == visible) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  wire_.cursorVisible = visible;
}

void ScreenEncoder::showCursor(const CursorState& cursor, int width, int height, std::string& out) {
  const bool inside = cursor.x >= 0 && cursor.y >= 0 && cursor.x < width && cursor.y < height;
  if (!cursor.visible || !inside) {
    setCursorVisible(false, out);
    return;
  }
  moveCursor(cursor.x, cursor.y, out);
  setCursorVisible(true, out);
  if (wire_.cursorShape == cursor.shape) return;
  const bool block = cursor.shape == CursorShape::Block;
  if (cursorShapeForm_ == CursorShapeForm::LinuxConsole)
    out += block ? "\x1b[?8c" : "\x1b[?2c";
  else
    out += block ? "\x1b[2 q" : "\x1b[4 q";
  wire_.cursorShape = cursor.shape;
}

}  // namespace quorlane
