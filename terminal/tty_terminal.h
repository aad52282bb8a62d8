// The real backend: the process's terminal in raw mode with the editor's screen, keys and mouse
// decoded into events, frames sent as the changed cells only. Signals become events (a new size,
// the terminal going away, a request to end), and the terminal is given back on every way out.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "terminal/input_decoder.h"
#include "terminal/screen_encoder.h"
#include "terminal/terminal.h"
#include "terminal/terminal_profile.h"

namespace quorlane {

class TerminalGuard;
class TtyTerminal;

// What opening the terminal gave: the terminal, or why there is none.
struct TtyTerminalOpening {
  std::unique_ptr<TtyTerminal> terminal;  // none when the terminal cannot be used
  std::string error;  // then the reason, one line without a line break, for standard error
};

class TtyTerminal : public Terminal {
 public:
  // Takes the process's terminal. Refused when standard input or output is not a terminal, when
  // the terminal cannot address the cursor (TERM=dumb), or when its modes cannot be set.
  static TtyTerminalOpening open();
  // Gives the terminal back.
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  ScreenBuffer& screen() override { return screen_; }
  void setCursor(const CursorState& cursor) override { cursor_ = cursor; }
  void flush() override;
  std::optional<InputEvent> nextEvent(int timeoutMs) override;
  std::uint64_t nowMs() const override;
  PaletteKind paletteKind() const override { return profile_.paletteKind(); }
  void suspend() override;
  void resume() override;

 private:
  TtyTerminal(int inputFd, int outputFd, bool ownsFd, const TerminalProfile& profile, int columns,
              int rows);

  // Turns the signals recorded since the last look into events and actions.
  void takeSignals();
  // Reads what the terminal sent and decodes it.
  void readInput();
  // Moves what the decoder produced to the events waiting for delivery.
  void queueDecoded();
  // Reads the size; when it changed, resizes the screen, queues a Resize event and says so.
  bool updateSize();
  // The terminal went away: one HangUp event, and no more reading or writing.
  void hangUp();
  // Sends the whole screen again (after a stop and continuation, or a size signal that left
  // the size as it was).
  void repaint();
  // The terminal answered the keyboard protocol's query: the protocol is turned on now and on
  // every later taking of the terminal, and off on every way out.
  void turnOnKeyboardProtocol();

  int inputFd_;
  int outputFd_;
  bool ownsFd_;  // the descriptor was opened here (/dev/tty) and is closed at the end
  TerminalProfile profile_;
  InputDecoder decoder_;
  ScreenEncoder encoder_;
  std::unique_ptr<TerminalGuard> guard_;
  ScreenBuffer screen_;
  CursorState cursor_;
  std::deque<InputEvent> events_;    // decoded, not yet delivered
  std::vector<InputEvent> decoded_;  // the decoder's output, moved to events_
  std::string frame_;                // the bytes of one flush, kept to reuse its memory
  bool hungUp_ = false;              // the terminal went away: no more reading or writing
  bool keyboardProtocol_ = false;    // the keyboard protocol answered and is in the sequences
  std::uint64_t lastFrameMs_ = 0;    // when the last frame was sent
};

}  // namespace quorlane
