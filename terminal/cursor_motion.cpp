#include "terminal/cursor_motion.h"

#include <charconv>

namespace quorlane {

namespace {

// A candidate sequence, built on the stack: a move is never longer than a few dozen bytes.
class Move {
 public:
  void text(const char* literal) {
    while (*literal != '\0') put(*literal++);
  }
  void number(int value) {
    size_ = static_cast<std::size_t>(
        std::to_chars(bytes_ + size_, bytes_ + sizeof bytes_, value).ptr - bytes_);
  }
  // CSI n final, the count left out when it is 1 (the default).
  void relative(int count, char final) {
    text("\x1b[");
    if (count != 1) number(count);
    put(final);
  }
  std::size_t size() const { return size_; }
  const char* data() const { return bytes_; }

 private:
  void put(char ch) {
    if (size_ < sizeof bytes_) bytes_[size_++] = ch;
  }

  char bytes_[48];
  std::size_t size_ = 0;
};

void absolute(int x, int y, Move& move) {
  move.text("\x1b[");
  if (y != 0 || x != 0) move.number(y + 1);
  if (x != 0) {
    move.text(";");
    move.number(x + 1);
  }
  move.text("H");
}

// From a known column to column x on the same row; back by up to three columns as backspaces,
// which is shorter than CUB.
void horizontal(int fromX, int x, Move& move) {
  if (x > fromX)
    move.relative(x - fromX, 'C');
  else if (x >= fromX - 3)
    for (int step = x; step < fromX; ++step) move.text("\b");
  else
    move.relative(fromX - x, 'D');
}

// From anywhere on the row to column x: CR, then forward.
void fromLineStart(int x, Move& move) {
  move.text("\r");
  if (x > 0) move.relative(x, 'C');
}

Move bestMove(const CursorSpot& from, int x, int y) {
  Move best;
  absolute(x, y, best);
  auto consider = [&best](const Move& candidate) {
    if (candidate.size() < best.size()) best = candidate;
  };
  if (!from.rowKnown) return best;
  Move vertical;
  if (y > from.y) vertical.relative(y - from.y, 'B');
  if (y < from.y) vertical.relative(from.y - y, 'A');
  {
    Move candidate = vertical;
    fromLineStart(x, candidate);
    consider(candidate);
  }
  if (from.columnKnown) {
    Move candidate = vertical;
    horizontal(from.x, x, candidate);
    consider(candidate);
  }
  if (y == from.y + 1) {
    // CR LF reaches the next line's start whether or not the terminal turns LF into CR LF.
    Move candidate;
    candidate.text("\r\n");
    if (x > 0) candidate.relative(x, 'C');
    consider(candidate);
  }
  return best;
}

}  // namespace

void appendCursorMove(const CursorSpot& from, int x, int y, std::string& out) {
  if (from.at(x, y)) return;
  const Move move = bestMove(from, x, y);
  out.append(move.data(), move.size());
}

std::size_t cursorMoveCost(const CursorSpot& from, int x, int y) {
  return from.at(x, y) ? 0 : bestMove(from, x, y).size();
}

}  // namespace quorlane
