// Turns frames of cells into the bytes a terminal needs: it keeps what the terminal shows and
// sends only what changed, with as few cursor moves and SGR changes as it can, then places, shows
// or hides and shapes the cursor. Where the terminal has the sequences, a row whose cells moved
// sideways is redone by inserting and deleting characters, and a band of rows that moved up or
// down by inserting and deleting lines or scrolling a region; a run of blanks is erased instead
// of written, and a whole redraw clears the screen in the frame's most common blank and draws the
// rest row by row or a rendition at a time; a short detour (the position indicator, the clock)
// may be drawn before the cursor's row, so that drawing ends where the cursor is to be. The cursor
// is never saved (ESC 7): terminals keep the shell's cursor in that same slot while the alternate
// screen is shown, and bring it back from there on leaving it.
// Each such choice is made by comparing the bytes both ways. The cursor is hidden while drawing
// only when the frame changes more than its row and a short detour.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/attribute_rendition.h"
#include "terminal/cursor_motion.h"
#include "terminal/glyph_encoder.h"
#include "terminal/screen_buffer.h"
#include "terminal/screen_changes.h"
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
  // screen, gives back the whole screen as the scroll region, and draws every cell that differs
  // from the blanks the clear left.
  void invalidate();
  // Whether the bytes sent since the last invalidate() set the cursor's shape.
  bool cursorShapeSet() const { return wire_.cursorShape.has_value(); }

 private:
  // What a cell puts on the screen: its SGR state and the bytes of its glyph.
  struct CellOutput {
    Rendition rendition;
    std::string_view glyph;
  };
  // What is known of the terminal's state beside the cells it shows.
  struct WireState {
    std::optional<Rendition> sgr;            // the SGR state in force, when known
    CursorSpot spot;                         // where the terminal's cursor is
    std::optional<bool> cursorVisible;       // the cursor is shown, when known
    std::optional<CursorShape> cursorShape;  // the shape last set, when known
  };
  // One way of drawing a frame that changed.
  struct FramePlan {
    const ScreenBuffer* before = nullptr;  // what the rows show once the scroll is done
    std::optional<LineScroll> scroll;      // a band of rows scrolled first
    bool cursorRowLast = false;  // the other rows first, so that drawing ends on the cursor's
    bool hideCursor = true;      // the cursor is hidden while drawing
  };

  // In a whole redraw: the pass of a cell that need not be drawn, and the one that draws the cells
  // of every pass, row by row.
  static constexpr std::uint8_t kNoPass = 0xFF;
  static constexpr std::uint8_t kEveryPass = 0xFE;
  // What drawing a row goes by: the cells the terminal shows there (none: nothing is known of
  // them) and which of them are unknown all the same (none: every one is known); or, in a whole
  // redraw, the pass of each cell and the one being drawn.
  struct RowDraw {
    std::span<const Cell> cells = {};
    std::span<const std::uint8_t> unknown = {};
    std::span<const std::uint8_t> passes = {};  // when not empty, what is drawn goes by these alone
    std::uint8_t pass = kEveryPass;
  };

  CellOutput output(const Cell& cell) const;
  // The cell's glyph as sameGlyph_ names it (a blank's is the space's): cells look the same when
  // these and their renditions match.
  std::uint8_t glyphKey(const Cell& cell) const;
  bool looksSame(const Cell& a, const Cell& b) const;
  // Cell (x, y) of `next` is to be drawn, in this pass, over what `row` tells.
  bool needsDrawing(const ScreenBuffer& next, int x, int y, const RowDraw& row) const;

  // The bytes of the SGR change that a character typed at the cursor would need next.
  std::size_t typingCost(const ScreenBuffer& next, const CursorState& cursor) const;
  // The screen cleared and drawn whole: row by row, or a rendition at a time, whichever is
  // shorter.
  void drawWhole(const ScreenBuffer& next, const CursorState& cursor, std::string& out);
  // Gives each cell of `next` that differs from `blank` (every cell, without one) the pass of its
  // rendition, kNoPass to the others, and lists the rows of each pass but the last row in the
  // order the passes are drawn; false when there are too few renditions for passes to gain
  // anything, or too many to be worth it.
  bool assignPasses(const ScreenBuffer& next, const std::optional<Cell>& blank);
  // Row y of the whole redraw, for `pass`.
  RowDraw passRow(const ScreenBuffer& next, int y, std::uint8_t pass) const;
  // The plans worth comparing for a frame that changed; the first is the plain one.
  void choosePlans(const ScreenBuffer& next, const CursorState& cursor);
  // The changes are more than the cursor's row and a short detour.
  bool changesBeyondDetour(const ScreenBuffer& next, int cursorRow) const;
  void drawPlan(const ScreenBuffer& next, const CursorState& cursor, const FramePlan& plan,
                std::string& out);

  // Row y, given what the terminal shows there; a row that scrolled in is drawn whole.
  void drawRow(const ScreenBuffer& next, const FramePlan& plan, int y, std::string& out);
  // Row y by the shift: the inserts and deletes, then the cells that still differ.
  void drawShiftedRow(const ScreenBuffer& next, const ScreenBuffer& before, int y,
                      const RowShift& shift, std::string& out);
  // The cells of row y that need drawing.
  void drawCells(const ScreenBuffer& next, int y, const RowDraw& row, std::string& out);
  // Moves to (x, y), rewriting the unchanged cells before it instead when that is shorter.
  void moveTo(const ScreenBuffer& next, int x, int y, std::string& out);
  // The bytes of rewriting cells [from, to) of row y with `sgr` in force; more than `limit` when
  // one of them needs another SGR state, or once the count passes `limit`.
  std::size_t rewriteCost(const ScreenBuffer& next, int y, int from, int to, const Rendition& sgr,
                          std::size_t limit) const;
  // The bytes moveTo sends to go from column `from` to `to` (not before it) on row y with `sgr`
  // in force.
  std::size_t skipCost(const ScreenBuffer& next, int y, int from, int to,
                       const Rendition& sgr) const;
  // Moves the cursor only (for the sequences that act at the cursor).
  void moveCursor(int x, int y, std::string& out);
  void drawCell(const ScreenBuffer& next, int x, int y, std::string& out);
  // The bottom-right cell on a terminal that would scroll when it is written: drawn one cell to
  // the left and pushed into place by inserting a blank before it.
  void drawLastCellByInsert(const ScreenBuffer& next, std::string& out);
  // An erase with `rendition` in force leaves cells that look as blanks in that rendition.
  bool erasable(const Rendition& rendition) const;
  // The blank a clear before drawing `next` whole is to leave: the frame's most common blank
  // that an erase can make; none when it has none.
  std::optional<Cell> clearingBlank(const ScreenBuffer& next) const;
  // The run of blanks of one rendition that starts at (x, y), a cell that needs drawing, sent as
  // an erase of characters or of the rest of the row where that is shorter than writing it.
  // Returns the column to go on from, or x when the cells are to be written.
  int eraseBlanks(const ScreenBuffer& next, int x, int y, const RowDraw& row, std::string& out);
  void sendScroll(const LineScroll& scroll, int height, std::string& out);
  void showCursor(const CursorState& cursor, int width, int height, std::string& out);
  void setCursorVisible(bool visible, std::string& out);
  // The terminal has the sequences that redo the shift or the scroll.
  bool canShift(const RowShift& shift, int width) const;
  bool canScroll(const LineScroll& scroll, int height) const;
  bool canScrollByLines(const LineScroll& scroll, int height) const;
  bool canScrollByRegion(const LineScroll& scroll) const;
  // The scroll by inserting and deleting lines, or by a scroll region: false when the terminal
  // lacks the sequences of that way.
  bool scrollByLines(const LineScroll& scroll, int height, std::string& out);
  bool scrollByRegion(const LineScroll& scroll, int height, std::string& out);

  bool lastCellScrolls_;             // the terminal scrolls when its last cell is written
  CursorShapeForm cursorShapeForm_;  // how the cursor shape is set
  EditingCapabilities editing_;      // the insert, delete, scroll and erase sequences it has
  bool shiftsRows_;                  // it can insert or delete characters
  bool scrollsRows_;                 // it can insert or delete lines or scroll a region
  bool erasesBlanks_;                // it can erase characters or the rest of a row
  AttributeRendition rendition_;     // attribute byte -> SGR state
  GlyphEncoder glyphs_;              // CP866 byte -> bytes in the terminal's charset
  // CP866 byte -> one byte that stands for all whose glyphs send the same bytes, so that
  // comparing two cells' looks compares no glyph bytes.
  std::array<std::uint8_t, 256> sameGlyph_{};

  ScreenBuffer shown_;  // what the terminal shows, when `valid_`
  bool valid_ = false;  // `shown_` is what the terminal shows
  WireState wire_;      // the terminal's state as the bytes sent so far leave it

  // Scratch, kept to reuse its memory.
  std::vector<FramePlan> plans_;           // the plans compared for this frame
  std::vector<std::string> planOutputs_;   // the bytes of each plan
  ScreenBuffer scrolled_;                  // what the terminal shows once the band scrolled
  std::vector<std::uint8_t> openedRows_;   // the rows the scroll opens, one per row
  std::vector<int> changedRows_;           // the rows of the frame that differ, in order
  std::vector<Cell> shiftedRow_;           // a row as it shows once its run moved
  std::vector<std::uint8_t> openedCells_;  // the cells that shift opens
  std::string rowOutputs_[2];              // a row drawn with and without its shift
  std::vector<std::uint8_t> cellPasses_;   // the pass of each cell of a whole redraw
  std::vector<Rendition> passRenditions_;  // the rendition of each pass
  std::vector<std::pair<std::uint8_t, int>> passRows_;  // the rows of each pass, by pass
};

}  // namespace quorlane
