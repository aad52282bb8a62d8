// Turns frames of cells into the bytes a terminal needs: it keeps what the terminal shows and
// sends only the cells that changed, with as few cursor moves and SGR changes as it can, then
// places, shows or hides and shapes the cursor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/attribute_rendition.h"
#include "terminal/cursor_motion.h"
#include "terminal/glyph_encoder.h"
#include "terminal/screen_buffer.h"
#include "terminal/terminal.h"
#include "terminal/terminal_profile.h"

namespace quorlane {

class ScreenEncoder {
 public:
  explicit ScreenEncoder(const TerminalProfile& profile);

  // Appends to `out` the bytes that turn what the terminal shows into `next` and then place and
  // shape the cursor; remembers `next` as shown. A frame of another size than the last one is
  // drawn whole, as after invalidate(). A cursor outside the frame is hidden.
  void encode(const ScreenBuffer& next, const CursorState& cursor, std::string& out);
  // Forget what is shown (after a resize or a return from the shell): the next encode clears the
  // screen and draws every cell.
  void invalidate();

 private:
  // What a cell puts on the screen: its SGR state and the bytes of its glyph.
  struct CellOutput {
    Rendition rendition;
    std::string_view glyph;
  };
  CellOutput output(const Cell& cell) const;
  bool looksSame(const Cell& a, const Cell& b) const;

  void drawRow(const ScreenBuffer& next, int y, bool whole, std::string& out);
  // Moves to (x, y), rewriting the unchanged cells before it instead when that is shorter.
  void moveTo(const ScreenBuffer& next, int x, int y, std::string& out);
  void drawCell(const ScreenBuffer& next, int x, int y, std::string& out);
  // The bottom-right cell on a terminal that would scroll when it is written: drawn one cell to
  // the left and pushed into place by inserting a blank before it.
  void drawLastCellByInsert(const ScreenBuffer& next, std::string& out);
  void showCursor(const CursorState& cursor, int width, int height, std::string& out);
  void setCursorVisible(bool visible, std::string& out);

  bool lastCellScrolls_;             // the terminal scrolls when its last cell is written
  CursorShapeForm cursorShapeForm_;  // how the cursor shape is set
  AttributeRendition rendition_;     // attribute byte -> SGR state
  GlyphEncoder glyphs_;              // CP866 byte -> bytes in the terminal's charset

  ScreenBuffer shown_;                      // what the terminal shows, when `valid_`
  bool valid_ = false;                      // `shown_` is what the terminal shows
  std::optional<Rendition> sgr_;            // the SGR state in force, when known
  CursorSpot spot_;                         // where the terminal's cursor is
  std::optional<bool> cursorVisible_;       // the cursor is shown, when known
  std::optional<CursorShape> cursorShape_;  // the shape last set, when known
};

}  // namespace quorlane
