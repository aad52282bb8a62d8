// The one interface through which the framework reaches a terminal: it draws into the screen
// buffer, flushes, places the cursor, and takes input events with a timeout. The real backend
// drives the process's terminal; the headless one serves tests.
#pragma once

#include <cstdint>
#include <optional>

#include "terminal/input_event.h"
#include "terminal/screen_buffer.h"

namespace quorlane {

enum class CursorShape : std::uint8_t {
  Underline,  // the normal text cursor (insert mode)
  Block,      // the block cursor (overwrite mode)
};

struct CursorState {
  std::int16_t x = 0;  // column
  std::int16_t y = 0;  // row
  bool visible = false;
  CursorShape shape = CursorShape::Underline;

  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// Which of the three palettes fits the display: colour, black-and-white (NO_COLOR set), or
// monochrome (a terminal without colours, drawn with bold, underline and reverse).
enum class PaletteKind : std::uint8_t { Color = 0, BlackWhite = 1, Monochrome = 2 };

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The cells the framework draws into; always as large as the terminal.
  virtual ScreenBuffer& screen() = 0;
  // Where the cursor goes, and how it looks, at the next flush.
  virtual void setCursor(const CursorState& cursor) = 0;
  // Shows what changed in the screen buffer since the last flush, then the cursor. While input
  // waits to be handled, the real terminal may hold the frame back a little: the next one shows
  // it.
  virtual void flush() = 0;
  // The next input event: waits at most `timeoutMs` milliseconds for one (0 does not wait,
  // a negative timeout waits without limit); none when the time ran out.
  virtual std::optional<InputEvent> nextEvent(int timeoutMs) = 0;
  // A monotonic clock in milliseconds, for auto-repeat, double clicks and timeouts.
  virtual std::uint64_t nowMs() const = 0;
  // The palette the display calls for.
  virtual PaletteKind paletteKind() const = 0;
  // Leaves the screen to a child program (the shell): the terminal is back in its normal modes
  // until `resume`, which takes it again and repaints everything at the next flush.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

}  // namespace quorlane
