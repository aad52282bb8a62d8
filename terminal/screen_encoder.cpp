#include "terminal/screen_encoder.h"

#include <algorithm>

namespace quorlane {

ScreenEncoder::ScreenEncoder(const TerminalProfile& profile)
    : lastCellScrolls_(profile.lastCellScrolls),
      cursorShapeForm_(profile.cursorShapeForm),
      rendition_(profile),
      glyphs_(profile.charset) {}

void ScreenEncoder::invalidate() {
  valid_ = false;
  sgr_.reset();
  spot_ = CursorSpot{};
  cursorVisible_.reset();
  cursorShape_.reset();
}

ScreenEncoder::CellOutput ScreenEncoder::output(const Cell& cell) const {
  const AttributeLook& look = rendition_.look(cell.attr);
  return {look.rendition, look.blank ? std::string_view(" ") : glyphs_.glyph(cell.ch)};
}

bool ScreenEncoder::looksSame(const Cell& a, const Cell& b) const {
  if (a == b) return true;
  const CellOutput first = output(a);
  const CellOutput second = output(b);
  return first.rendition == second.rendition && first.glyph == second.glyph;
}

void ScreenEncoder::encode(const ScreenBuffer& next, const CursorState& cursor, std::string& out) {
  if (next.width() != shown_.width() || next.height() != shown_.height()) invalidate();
  const bool whole = !valid_;
  if (whole || !(next == shown_)) {
    setCursorVisible(false, out);
    if (whole) {
      out += "\x1b[0m\x1b[2J";
      sgr_ = Rendition{};
    }
    for (int y = 0; y < next.height(); ++y) drawRow(next, y, whole, out);
    shown_ = next;
    valid_ = true;
  }
  showCursor(cursor, next.width(), next.height(), out);
}

void ScreenEncoder::drawRow(const ScreenBuffer& next, int y, bool whole, std::string& out) {
  if (!whole && std::ranges::equal(next.row(y), shown_.row(y))) return;
  const int width = next.width();
  const bool insertLast = lastCellScrolls_ && y == next.height() - 1;
  for (int x = 0; x < width; ++x) {
    if (!whole && looksSame(next.at(x, y), shown_.at(x, y))) continue;
    if (insertLast && x == width - 1) {
      drawLastCellByInsert(next, out);
    } else {
      moveTo(next, x, y, out);
      drawCell(next, x, y, out);
    }
  }
}

void ScreenEncoder::moveTo(const ScreenBuffer& next, int x, int y, std::string& out) {
  if (spot_.at(x, y)) return;
  const std::size_t moveCost = cursorMoveCost(spot_, x, y);
  if (spot_.rowKnown && spot_.columnKnown && spot_.y == y && spot_.x < x && sgr_) {
    // The cells in between are unchanged (else they would have been drawn on the way here), so
    // writing them again costs only their glyphs, if they share the SGR state in force.
    std::size_t rewriteCost = 0;
    for (int between = spot_.x; between < x && rewriteCost <= moveCost; ++between) {
      const CellOutput cell = output(next.at(between, y));
      if (cell.rendition != *sgr_)
        rewriteCost = moveCost + 1;
      else
        rewriteCost += cell.glyph.size();
    }
    if (rewriteCost <= moveCost) {
      for (int between = spot_.x; between < x; ++between) out += output(next.at(between, y)).glyph;
      spot_.x = x;
      return;
    }
  }
  appendCursorMove(spot_, x, y, out);
  spot_ = CursorSpot{x, y, true, true};
}

void ScreenEncoder::drawCell(const ScreenBuffer& next, int x, int y, std::string& out) {
  const CellOutput cell = output(next.at(x, y));
  appendSgrChange(sgr_, cell.rendition, out);
  sgr_ = cell.rendition;
  out += cell.glyph;
  if (x + 1 < next.width()) {
    spot_.x = x + 1;
  } else {
    spot_.columnKnown = false;
    if (lastCellScrolls_) spot_.rowKnown = false;
  }
}

void ScreenEncoder::drawLastCellByInsert(const ScreenBuffer& next, std::string& out) {
  const int width = next.width();
  const int y = next.height() - 1;
  if (width < 2) return;  // no cell to its left: it cannot be written without scrolling
  moveTo(next, width - 2, y, out);
  const CellOutput last = output(next.at(width - 1, y));
  appendSgrChange(sgr_, last.rendition, out);
  sgr_ = last.rendition;
  out += last.glyph;
  out += "\b\x1b[@";
  spot_ = CursorSpot{width - 2, y, true, true};
  drawCell(next, width - 2, y, out);
}

void ScreenEncoder::setCursorVisible(bool visible, std::string& out) {
  if (cursorVisible_ == visible) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursorVisible_ = visible;
}

void ScreenEncoder::showCursor(const CursorState& cursor, int width, int height, std::string& out) {
  const bool inside = cursor.x >= 0 && cursor.y >= 0 && cursor.x < width && cursor.y < height;
  if (!cursor.visible || !inside) {
    setCursorVisible(false, out);
    return;
  }
  appendCursorMove(spot_, cursor.x, cursor.y, out);
  spot_ = CursorSpot{cursor.x, cursor.y, true, true};
  setCursorVisible(true, out);
  if (cursorShape_ == cursor.shape) return;
  const bool block = cursor.shape == CursorShape::Block;
  if (cursorShapeForm_ == CursorShapeForm::LinuxConsole)
    out += block ? "\x1b[?8c" : "\x1b[?2c";
  else
    out += block ? "\x1b[2 q" : "\x1b[4 q";
  cursorShape_ = cursor.shape;
}

}  // namespace quorlane
