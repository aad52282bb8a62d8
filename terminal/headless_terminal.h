// A terminal in memory for tests: any size, scripted input, a clock advanced by hand, and the
// flushed screen and cursor read back cell by cell.
#pragma once

#include <deque>
#include <string>

#include "terminal/terminal.h"

namespace quorlane {

class HeadlessTerminal : public Terminal {
 public:
  HeadlessTerminal(int width, int height, PaletteKind palette = PaletteKind::Color);

  ScreenBuffer& screen() override { return screen_; }
  void setCursor(const CursorState& cursor) override { pendingCursor_ = cursor; }
  void flush() override;
  // Returns the next scripted event, or none at once: the clock moves only by `advance`.
  std::optional<InputEvent> nextEvent(int timeoutMs) override;
  std::uint64_t nowMs() const override { return now_; }
  PaletteKind paletteKind() const override { return palette_; }
  void suspend() override { ++suspendCount_; }
  void resume() override { ++resumeCount_; }

  // Scripted input, delivered in the order given.
  void pushEvent(InputEvent event) { input_.push_back(std::move(event)); }
  void pushKey(std::uint16_t keyCode, std::uint8_t modifiers = 0);
  void pushMouse(InputKind kind, int x, int y, std::uint8_t buttons, std::uint8_t modifiers = 0);
  void pushWheel(int x, int y, int direction, std::uint8_t modifiers = 0);
  void pushPaste(std::string cp866Text);
  // A size change: the screen takes the new size when the event is delivered; the event says
  // the size it took (none below 0, none beyond the largest screen).
  void pushResize(int width, int height);
  bool inputPending() const { return !input_.empty(); }

  void advance(std::uint64_t ms) { now_ += ms; }

  // What the last flush showed.
  const ScreenBuffer& shown() const { return shown_; }
  Cell shownCell(int x, int y) const { return shown_.at(x, y); }
  std::string shownRow(int y) const { return shown_.rowText(y); }
  const CursorState& shownCursor() const { return shownCursor_; }
  int flushCount() const { return flushCount_; }
  int suspendCount() const { return suspendCount_; }
  int resumeCount() const { return resumeCount_; }

 private:
  ScreenBuffer screen_;  // what the framework draws into
  ScreenBuffer shown_;   // the screen as of the last flush
  CursorState pendingCursor_;
  CursorState shownCursor_;
  std::deque<InputEvent> input_;
  std::uint64_t now_ = 0;
  PaletteKind palette_;
  int flushCount_ = 0;
  int suspendCount_ = 0;
  int resumeCount_ = 0;
};

}  // namespace quorlane
