// Turns frames of cells into the bytes a terminal needs: it keeps what the terminal shows and
// sends only what changed, with as few cursor moves and SGR changes as it can, then places, shows
// or hides and shapes the cursor. Where the terminal has the sequences, a row whose cells moved
// sideways is redone by inserting and deleting characters, and a band of rows that moved up or
// down by inserting and deleting lines or scrolling a region; when the cursor has to come back
// from a short detour (the position indicator), it is saved and restored. Each such choice is
// made by comparing the bytes both ways. The cursor is hidden while drawing only when the frame
// changes more than its row and a short detour.
#pragma once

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
  // screen, gives back the whole screen as the scroll region, and draws every cell.
  void invalidate();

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
    bool saveCursor = false;  // the cursor's row first, then a detour from the cursor saved
    bool hideCursor = true;   // the cursor is hidden while drawing
  };

  CellOutput output(const Cell& cell) const;
  bool looksSame(const Cell& a, const Cell& b) const;

  // The bytes of the SGR change that a character typed at the cursor would need next.
  std::size_t typingCost(const ScreenBuffer& next, const CursorState& cursor) const;
  void drawWhole(const ScreenBuffer& next, const CursorState& cursor, std::string& out);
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
  // The cells of row y that differ from `shown` or are marked in `unknown`; every cell when
  // `shown` is empty (a row the terminal shows nothing known of).
  void drawCells(const ScreenBuffer& next, int y, std::span<const Cell> shown,
                 std::span<const std::uint8_t> unknown, std::string& out);
  // Moves to (x, y), rewriting the unchanged cells before it instead when that is shorter.
  void moveTo(const ScreenBuffer& next, int x, int y, std::string& out);
  // Moves the cursor only (for the sequences that act at the cursor).
  void moveCursor(int x, int y, std::string& out);
  void drawCell(const ScreenBuffer& next, int x, int y, std::string& out);
  // The bottom-right cell on a terminal that would scroll when it is written: drawn one cell to
  // the left and pushed into place by inserting a blank before it.
  void drawLastCellByInsert(const ScreenBuffer& next, std::string& out);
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
  EditingCapabilities editing_;      // the insert, delete, scroll and save sequences it has
  bool shiftsRows_;                  // it can insert or delete characters
  bool scrollsRows_;                 // it can insert or delete lines or scroll a region
  AttributeRendition rendition_;     // attribute byte -> SGR state
  GlyphEncoder glyphs_;              // CP866 byte -> bytes in the terminal's charset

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
};

}  // namespace quorlane
