/*
 * Plays a byte stream against a grid of cells and stops at the first thing it refuses. feed passes
 * printable characters to print and control bytes to control, which parses one sequence and hands
 * it to a handler; a fault returns false through fail and so travels straight back to the caller.
 * The handlers share the cursor, the scroll region, the SGR state and the pending-wrap flag
 * lastColumnWritten_, which moveTo clears. What was done before a fault stays done. No parse state
 * survives between calls, so an escape sequence must arrive complete in one feed.
 */
#include "terminal_model.h"

#include <algorithm>
#include <cstdlib>

#include "system/cp866.h"

namespace quorlane::testing {

// The region starts as the whole screen, so a line feed on the bottom row scrolls everything until
// a region is set.
TerminalModel::TerminalModel(int width, int height, bool wrapsAtOnce, bool backgroundErase)
    : width_(width),
      height_(height),
      wrapsAtOnce_(wrapsAtOnce),
      backgroundErase_(backgroundErase),
      cells_(static_cast<std::size_t>(width * height)),
      regionBottom_(height - 1) {}

ModelCell TerminalModel::erased() const {
  Rendition blank;
  if (backgroundErase_) {
    blank.foreground = current_.foreground;
    blank.background = current_.background;
  }
  return {U' ', blank};
}

// Returns false so that callers can report and leave in one statement. The position is the
// cursor's before the refused move, since moveTo checks before it assigns.
bool TerminalModel::fail(std::string message) {
  error_ = message + " at (" + std::to_string(x_) + "," + std::to_string(y_) + ")";
  return false;
}

bool TerminalModel::feed(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    // control moves `at` past all it consumed, hence no step here. DEL goes there too and is
    // refused as unknown.
    if (byte < 0x20 || byte == 0x7F) {
      if (!control(bytes, at)) return false;
      continue;
    }
    const auto ch = decodeUtf8(bytes.substr(at));
    if (!ch) return fail("malformed UTF-8");
    if ((ch->codePoint >= 0x80 && ch->codePoint < 0xA0)) return fail("C1 control");
    at += ch->length;
    if (!print(ch->codePoint)) return false;
  }
  return true;
}

// Every character takes one cell. In the last column the cursor either stays with the wrap pending
// or goes to the next row at once: at width 5, a write at x = 4 leaves x = 4 with the flag set, or
// gives x = 0 one row down. The cell is stored before the bottom-right fault is reported.
bool TerminalModel::print(char32_t ch) {
  if (lastColumnWritten_) return fail("second write into the last column");
  cells_[static_cast<std::size_t>(y_ * width_ + x_)] = {ch, current_};
  if (x_ + 1 < width_) {
    ++x_;
  } else if (!wrapsAtOnce_) {
    lastColumnWritten_ = true;
  } else if (y_ + 1 < height_) {
    x_ = 0, ++y_;
  } else {
    return fail("scrolled by writing the last cell");
  }
  return true;
}

// Takes zero-based coordinates. Even a move to the same place clears the pending wrap, which is
// what makes the last column writable again.
bool TerminalModel::moveTo(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return fail("cursor moved off the screen");
  x_ = x, y_ = y;
  lastColumnWritten_ = false;
  return true;
}

bool TerminalModel::control(std::string_view bytes, std::size_t& at) {
  const char first = bytes[at++];
  if (first == '\r') return moveTo(0, y_);
  if (first == '\n') {
    // Tested before the screen's edge because with a full-height region the bottom row is both.
    // The cursor stays on its row while the text moves.
    if (y_ == regionBottom_) {
      scrollRows(regionTop_, regionBottom_, 1);
      lastColumnWritten_ = false;
      return true;
    }
    if (y_ + 1 >= height_) return fail("line feed below the scroll region at the bottom");
    return moveTo(x_, y_ + 1);
  }
  if (first == '\b') {
    if (x_ == 0) return fail("backspace at the first column");
    return moveTo(x_ - 1, y_);
  }
  if (first != '\x1b' || at >= bytes.size()) return fail("unknown control");
  if (bytes[at] != '[') return escape(bytes[at++]);
  ++at;
  bool isPrivate = false;
  if (at < bytes.size() && bytes[at] == '?') isPrivate = true, ++at;
  std::vector<int> params;
  std::string number;
  while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) {
    if (bytes[at] == ';') {
      params.push_back(number.empty() ? 0 : std::stoi(number));
      number.clear();
    } else {
      number.push_back(bytes[at]);
    }
    ++at;
  }
  // A semicolon closes a parameter and the end closes the last one: "2;3" gives {2, 3}, ";5" gives
  // {0, 5}, and no digits or semicolons give an empty list.
  if (!number.empty() || !params.empty()) params.push_back(number.empty() ? 0 : std::stoi(number));
  bool space = false;
  if (at < bytes.size() && bytes[at] == ' ') space = true, ++at;
  if (at >= bytes.size()) return fail("truncated sequence");
  const char final = bytes[at++];
  // A missing parameter and an explicit 0 both take the fallback, so ESC[A and ESC[0A each move up
  // one row.
  const auto param = [&params](std::size_t i, int fallback) {
    return i < params.size() && params[i] != 0 ? params[i] : fallback;
  };
  if (isPrivate) {
    if (params.size() != 1) return fail("private sequence without one parameter");
    // The comma operator assigns and then returns true; without it, hiding the cursor below would
    // return false and count as a fault.
    if (final == 'h' && params[0] == 25) return cursorVisible_ = true, true;
    if (final == 'l' && params[0] == 25) return cursorVisible_ = false, true;
    if (final == 'c') return cursorShape_ = 100 + params[0], true;
    return fail("unknown private sequence");
  }
  if (space) {
    if (final != 'q' || params.size() != 1) return fail("unknown sequence with a space");
    cursorShape_ = params[0];
    return true;
  }
  switch (final) {
    case 'H':
      // The sequence gives row before column, both from 1: ESC[2;3H becomes moveTo(2, 1).
      return moveTo(param(1, 1) - 1, param(0, 1) - 1);
    case 'A':
      return moveTo(x_, y_ - param(0, 1));
    case 'B':
      return moveTo(x_, y_ + param(0, 1));
    case 'C':
      return moveTo(x_ + param(0, 1), y_);
    case 'D':
      return moveTo(x_ - param(0, 1), y_);
    case 'm':
      return sgr(params);
    case 'J':
      // The fallback 0 means that a bare ESC[J is refused as well; only ESC[2J passes.
      if (param(0, 0) != 2) return fail("partial erase");
      std::fill(cells_.begin(), cells_.end(), erased());
      return true;
    case 'X':
    case 'K':
      if (final == 'K' && param(0, 0) != 0) return fail("erase of a row's start");
      return erase(final == 'X' ? param(0, 1) : width_ - x_);
    case '@':
    case 'P':
    case 'L':
    case 'M':
      return editing(final, param(0, 1));
    case 'r':
      return setRegion(params);
    default:
      return fail(std::string("unknown final byte ") + final);
  }
}

bool TerminalModel::escape(char final) {
  switch (final) {
    case 'M':
      // Reverse index: up a row, or at the region's top the region down a row.
      if (y_ == regionTop_) {
        scrollRows(regionTop_, regionBottom_, -1);
        lastColumnWritten_ = false;
        return true;
      }
      if (y_ == 0) return fail("reverse index above the scroll region at the top");
      return moveTo(x_, y_ - 1);
    default:
      return fail(std::string("unknown escape ") + final);
  }
}

// The count is clipped to the row: at column 3 of 5, ESC[9X blanks two cells.
bool TerminalModel::erase(int count) {
  // Terminals differ in whether an erase there takes back the pending wrap.
  if (lastColumnWritten_) return fail("erase after writing the last column");
  const auto from = cells_.begin() + y_ * width_ + x_;
  std::fill_n(from, std::min(count, width_ - x_), erased());
  return true;
}

bool TerminalModel::editing(char final, int count) {
  // Unlike erase, these are accepted right after a write to the last column and drop the pending
  // wrap.
  lastColumnWritten_ = false;
  const auto rowStart = cells_.begin() + y_ * width_;
  // Without this limit the fills below would run past the row. When it equals the rest of the row,
  // the shift moves nothing and the fill blanks it all.
  const int chars = std::min(count, width_ - x_);
  switch (final) {
    case '@':  // ICH: the cursor stays
      std::shift_right(rowStart + x_, rowStart + width_, chars);
      std::fill_n(rowStart + x_, chars, erased());
      return true;
    case 'P':  // DCH
      std::shift_left(rowStart + x_, rowStart + width_, chars);
      std::fill(rowStart + width_ - chars, rowStart + width_, erased());
      return true;
    default:
      break;
  }
  // IL and DL act within the scroll region, and put the cursor in the first column.
  if (y_ < regionTop_ || y_ > regionBottom_)
    return fail("lines inserted or deleted outside the region");
  // Keeps scrollRows within its range: on row 1 of a region ending at row 2, at most two lines
  // move. The scroll starts at the cursor's row, not at the region's top.
  const int lines = std::min(count, regionBottom_ - y_ + 1);
  scrollRows(y_, regionBottom_, final == 'L' ? -lines : lines);
  x_ = 0;
  return true;
}

bool TerminalModel::setRegion(const std::vector<int>& params) {
  // Absent or zero bounds mean the screen's first and last rows. ESC[2;3r gives rows 1 to 2; a
  // region of a single row is refused.
  const int top = (params.size() > 0 && params[0] != 0 ? params[0] : 1) - 1;
  const int bottom = (params.size() > 1 && params[1] != 0 ? params[1] : height_) - 1;
  if (top >= bottom || bottom >= height_) return fail("bad scroll region");
  regionTop_ = top;
  regionBottom_ = bottom;
  // DECSTBM puts the cursor home.
  return moveTo(0, 0);
}

// Rows lie one after another in cells_, so moving rows is one shift by whole row widths. The
// count's magnitude must not exceed the number of rows, or the fill leaves the range. At width 5,
// rows 1 to 3 moved up by 2 shift 10 of 15 cells' distance, and the last 10 become blank.
void TerminalModel::scrollRows(int top, int bottom, int count) {
  const auto first = cells_.begin() + top * width_;
  const auto last = cells_.begin() + (bottom + 1) * width_;
  const int cells = std::abs(count) * width_;
  if (count > 0) {
    std::shift_left(first, last, cells);
    std::fill(last - cells, last, erased());
  } else {
    std::shift_right(first, last, cells);
    std::fill(first, first + cells, erased());
  }
}

bool TerminalModel::sgr(const std::vector<int>& params) {
  if (params.empty()) {
    current_ = Rendition{};
    return true;
  }
  // Parameters apply from left to right, so "0;1" resets and then sets bold. extendedColor
  // advances `i` itself, which keeps its components from being read as codes of their own.
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0)
      current_ = Rendition{};
    else if (p == 1)
      current_.flags |= Rendition::kBold;
    else if (p == 2)
      current_.flags |= Rendition::kDim;
    else if (p == 4)
      current_.flags |= Rendition::kUnderline;
    else if (p == 7)
      current_.flags |= Rendition::kReverse;
    else if (p == 22)
      current_.flags &= static_cast<std::uint8_t>(~(Rendition::kBold | Rendition::kDim));
    else if (p == 24)
      current_.flags &= static_cast<std::uint8_t>(~Rendition::kUnderline);
    else if (p == 27)
      current_.flags &= static_cast<std::uint8_t>(~Rendition::kReverse);
    else if (p >= 30 && p <= 37)
      current_.foreground = SgrColor::ansi(p - 30);
    else if (p >= 90 && p <= 97)
      current_.foreground = SgrColor::ansi(p - 90 + 8);
    else if (p == 39)
      current_.foreground = SgrColor{};
    else if (p >= 40 && p <= 47)
      current_.background = SgrColor::ansi(p - 40);
    else if (p >= 100 && p <= 107)
      current_.background = SgrColor::ansi(p - 100 + 8);
    else if (p == 49)
      current_.background = SgrColor{};
    else if (p == 38 || p == 48) {
      if (!extendedColor(params, i, p == 38 ? current_.foreground : current_.background))
        return false;
    } else
      return fail("unknown SGR " + std::to_string(p));
  }
  return true;
}

bool TerminalModel::extendedColor(const std::vector<int>& params, std::size_t& i, SgrColor& color) {
  // A missing component reads as -1, which `valid` rejects, so a cut-off colour is a fault and
  // leaves `color` untouched.
  const auto component = [&](std::size_t at) { return at < params.size() ? params[at] : -1; };
  const auto valid = [](int value) { return value >= 0 && value <= 255; };
  if (component(i + 1) == 5 && valid(component(i + 2))) {
    color = SgrColor::indexed(component(i + 2));
    i += 2;
    return true;
  }
  if (component(i + 1) == 2 && valid(component(i + 2)) && valid(component(i + 3)) &&
      valid(component(i + 4))) {
    // Red takes the high byte: 255, 128, 0 packs to 0xFF8000.
    color = SgrColor::rgb(static_cast<std::uint32_t>(component(i + 2) << 16 |
                                                     component(i + 3) << 8 | component(i + 4)));
    i += 4;
    return true;
  }
  return fail("malformed extended colour");
}

}  // namespace quorlane::testing
