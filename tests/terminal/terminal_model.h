// A small terminal that understands exactly the sequences the screen encoder may send, with
// autowrap off, and reports anything else: an unknown sequence, a move off the screen, a line
// feed that would scroll, a second write into the last column without a move. Tests feed it the
// encoder's output and compare what it shows with the frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terminal/attribute_rendition.h"

namespace quorlane::testing {

struct ModelCell {
  char32_t glyph = U' ';  // the character shown
  Rendition sgr;          // the SGR state it was written with
};

class TerminalModel {
 public:
  // `wrapsAtOnce`: a terminal with auto margins and no deferred wrap, which moves to the next line
  // as soon as the last column is written and scrolls when that was the bottom-right cell.
  TerminalModel(int width, int height, bool wrapsAtOnce = false);

  // Interprets `bytes`; false at the first fault, which `error()` then names.
  bool feed(std::string_view bytes);
  const std::string& error() const { return error_; }

  const ModelCell& at(int x, int y) const {
    return cells_[static_cast<std::size_t>(y * width_ + x)];
  }
  int cursorX() const { return x_; }
  int cursorY() const { return y_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // DECSCUSR parameter, or the console's + 100
  int cursorMoves() const { return moves_; }        // CUP, CUU/CUD/CUF/CUB, CR, LF and BS seen

 private:
  bool fail(std::string message);
  bool print(char32_t ch);
  bool control(std::string_view bytes, std::size_t& at);
  bool sgr(const std::vector<int>& params);
  // 38 or 48 at params[i], with its 5;n or 2;r;g;b; moves `i` to the last of them.
  bool extendedColor(const std::vector<int>& params, std::size_t& i, SgrColor& color);
  bool moveTo(int x, int y);

  int width_;
  int height_;
  bool wrapsAtOnce_;
  std::vector<ModelCell> cells_;
  int x_ = 0;
  int y_ = 0;
  bool lastColumnWritten_ = false;  // the cursor sits on the last column it just wrote
  Rendition current_;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  int moves_ = 0;
  std::string error_;
};

}  // namespace quorlane::testing
