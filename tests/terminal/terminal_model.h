// A small terminal that understands exactly the sequences the screen encoder may send, with
// autowrap off, and reports anything else: an unknown sequence, a move off the screen, a second
// write into the last column without a move, an erase right after it, an insert or delete of
// lines outside the scroll region, an empty region. It erases characters, the rest of a row and
// the screen, inserts and deletes characters and lines and scrolls its region as xterm does: the
// cells that erases and opens are blanks in the colours in force without bold, dim, underline or
// reverse, or in the default colours for a terminal without background colour erase. Saving the
// cursor (ESC 7, ESC 8) is a fault: the alternate screen keeps the cursor of the shell in that
// same slot. Tests feed it the encoder's output and compare what it shows with the frame.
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
  // `backgroundErase`: erased and opened cells take the colours in force (xterm, the Linux
  // console), else the default colours (GNU screen and tmux without that setting).
  TerminalModel(int width, int height, bool wrapsAtOnce = false, bool backgroundErase = true);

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

 private:
  bool fail(std::string message);
  bool print(char32_t ch);
  bool control(std::string_view bytes, std::size_t& at);
  bool sgr(const std::vector<int>& params);
  // 38 or 48 at params[i], with its 5;n or 2;r;g;b; moves `i` to the last of them.
  bool extendedColor(const std::vector<int>& params, std::size_t& i, SgrColor& color);
  bool moveTo(int x, int y);
  bool escape(char final);
  // ECH of `count` cells, or EL: from the cursor, which stays.
  bool erase(int count);
  bool editing(char final, int count);
  bool setRegion(const std::vector<int>& params);
  // Rows [top, bottom] (inclusive) moved up by `count` (down when negative), the rows opened
  // blank.
  void scrollRows(int top, int bottom, int count);
  // A blank as an erase leaves it.
  ModelCell erased() const;

  int width_;
  int height_;
  bool wrapsAtOnce_;
  bool backgroundErase_;
  std::vector<ModelCell> cells_;
  int regionTop_ = 0;     // the scroll region's first row
  int regionBottom_ = 0;  // and its last
  int x_ = 0;
  int y_ = 0;
  bool lastColumnWritten_ = false;  // the cursor sits on the last column it just wrote
  Rendition current_;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  std::string error_;
};

}  // namespace quorlane::testing
