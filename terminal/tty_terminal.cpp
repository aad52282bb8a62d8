// The real backend's event loop, frames and terminal hand-over.
#include "terminal/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string_view>

#include "terminal/console_shift_state.h"
#include "terminal/terminal_guard.h"
#include "terminal/terminfo_keys.h"
#include "terminal/tty_io.h"
#include "terminal/tty_sequences.h"

namespace quorlane {

namespace {

// The size assumed when the terminal does not know its own (a fresh pseudo-terminal).
constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 24;
constexpr std::size_t kReadChunk = 4096;
// While input waits to be handled, frames are held back, but the screen is never left unshown
// for longer than this.
constexpr std::uint64_t kHeldFrameLimitMs = 100;

TtyTerminalOpening refuse(std::string reason) {
  TtyTerminalOpening opening;
  opening.error = std::move(reason);
  return opening;
}

}  // namespace

TtyTerminalOpening TtyTerminal::open() {
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1)
    return refuse("standard input and output must be a terminal");
  const TerminalProfile profile = TerminalProfile::detect();
  if (!profile.canAddressCursor) {
    const char* term = std::getenv("TERM");
    return refuse(std::string("the terminal (TERM=") + (term != nullptr ? term : "") +
                  ") cannot move the cursor");
  }

  // A descriptor of our own on the terminal can be made non-blocking without touching the one
  // the shell shares with us; standard input and output serve when there is no /dev/tty.
  int inputFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  const bool ownsFd = inputFd >= 0;
  int outputFd = inputFd;
  if (!ownsFd) {
    inputFd = STDIN_FILENO;
    outputFd = STDOUT_FILENO;
  }

  TerminalModes modes;
  if (!getTerminalModes(inputFd, modes.normal)) {
    const std::string reason =
        std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    if (ownsFd) ::close(inputFd);
    return refuse(reason);
  }
  modes.raw = rawModesFrom(modes.normal);
  TtySequences sequences = ttySequences(profile);
  modes.enter = std::move(sequences.enter);
  modes.leave = std::move(sequences.leave);

  int columns = kDefaultColumns;
  int rows = kDefaultRows;
  readWindowSize(outputFd, columns, rows);

  std::unique_ptr<TtyTerminal> terminal(
      new TtyTerminal(inputFd, outputFd, ownsFd, profile, columns, rows));
  std::string refusal;
  terminal->guard_ = TerminalGuard::take(inputFd, outputFd, modes, refusal);
  if (!terminal->guard_) return refuse(refusal);
  TtyTerminalOpening opening;
  opening.terminal = std::move(terminal);
  return opening;
}

TtyTerminal::TtyTerminal(int inputFd, int outputFd, bool ownsFd, const TerminalProfile& profile,
                         int columns, int rows)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      ownsFd_(ownsFd),
      profile_(profile),
      decoder_(loadTerminfoKeys()),
      encoder_(profile_),
      screen_(columns, rows) {
  // The switching sequences ask xterm for Esc before an Alt key (CSI ? 1036 h); inside GNU screen
  // that request does not reach it, and Alt may come as the key's character with bit 7 set.
  decoder_.setMetaSendsEscape(profile_.metaSendsEscape);
  if (auto reader = consoleShiftStateReader(inputFd_))
    decoder_.setShiftStateReader(std::move(reader));
  decoder_.setKeyboardFlagsListener([this](long /*flags*/) { turnOnKeyboardProtocol(); });
}

TtyTerminal::~TtyTerminal() {
  guard_.reset();
  if (ownsFd_) ::close(inputFd_);
}

std::uint64_t TtyTerminal::nowMs() const {
  timespec now{};
  // The monotonic clock is always there on Linux: this call has no way to fail.
  static_cast<void>(::clock_gettime(CLOCK_MONOTONIC, &now));
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

void TtyTerminal::flush() {
  // Stopped, in the shell, or gone: nothing reaches the screen, and the next frame that can be
  // shown repaints all of it.
  if (hungUp_ || !guard_->holding()) {
    encoder_.invalidate();
    return;
  }
  // A frame drawn while more input waits is outdated by the next one: a paste typed as keys, or
  // a flood of them, is shown as it goes rather than key by key.
  const std::uint64_t now = nowMs();
  if (!events_.empty() && now - lastFrameMs_ < kHeldFrameLimitMs) return;
  lastFrameMs_ = now;
  frame_.clear();
  encoder_.encode(screen_, cursor_, frame_);
  if (encoder_.cursorShapeSet() && profile_.cursorShapeForm == CursorShapeForm::Decscusr)
    guard_->cursorShapeSet();
  if (!writeAll(outputFd_, frame_.data(), frame_.size(), -1)) hangUp();
}

std::optional<InputEvent> TtyTerminal::nextEvent(int timeoutMs) {
  const std::uint64_t start = nowMs();
  // The first round looks at the terminal even when no time is left (a timeout of 0).
  for (bool first = true;; first = false) {
    takeSignals();
    const std::uint64_t now = nowMs();
    if (decoder_.msUntilExpiry(now) == 0) {
      decoder_.expire(now, decoded_);
      queueDecoded();
    }
    if (!events_.empty()) {
      InputEvent event = std::move(events_.front());
      events_.pop_front();
      return event;
    }

    int waitMs = -1;
    if (timeoutMs >= 0) {
      const std::uint64_t elapsed = now - start;
      const bool timeUp = elapsed >= static_cast<std::uint64_t>(timeoutMs);
      if (timeUp && !first) return std::nullopt;
      waitMs = timeUp ? 0 : timeoutMs - static_cast<int>(elapsed);
    }
    const int expiry = decoder_.msUntilExpiry(now);
    if (expiry > 0 && (waitMs < 0 || expiry < waitMs)) waitMs = expiry;

    pollfd ready[2] = {{guard_->wakeFd(), POLLIN, 0}, {inputFd_, POLLIN, 0}};
    // After a hang-up the terminal reports readiness for ever; only signals can wake us then.
    const nfds_t watched = hungUp_ ? 1 : 2;
    if (::poll(ready, watched, waitMs) < 0 && errno != EINTR) return std::nullopt;
    if (watched == 2 && ready[1].revents != 0) {
      if ((ready[1].revents & POLLIN) != 0) {
        readInput();
      } else {
        hangUp();  // POLLHUP, POLLERR or POLLNVAL with nothing left to read
      }
    }
  }
}

void TtyTerminal::readInput() {
  char bytes[kReadChunk];
  const ssize_t got = ::read(inputFd_, bytes, sizeof bytes);
  if (got > 0) {
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(got)), nowMs(), decoded_);
    queueDecoded();
  } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    hangUp();  // end of input or EIO: the terminal is gone
  }
}

void TtyTerminal::queueDecoded() {
  events_.insert(events_.end(), std::make_move_iterator(decoded_.begin()),
                 std::make_move_iterator(decoded_.end()));
  decoded_.clear();
}

void TtyTerminal::takeSignals() {
  const GuardSignals signals = guard_->takeSignals();
  if (signals.hangUp) hangUp();
  if (signals.continued && guard_->holding()) {
    // Back from a stop: the terminal's screen was the shell's meanwhile, and its size may have
    // changed without a signal reaching us.
    updateSize();
    repaint();
  } else if (signals.resize && !updateSize()) {
    // The size reads as before, but the terminal may have been smaller in between and lost what
    // it showed beyond that: everything is drawn again.
    repaint();
  }
  if (signals.terminate) {
    InputEvent event;
    event.kind = InputKind::Terminate;
    events_.push_back(std::move(event));
  }
}

bool TtyTerminal::updateSize() {
  int columns = screen_.width();
  int rows = screen_.height();
  if (hungUp_ || !readWindowSize(outputFd_, columns, rows)) return false;
  // A terminal larger than the largest screen shows one in its top-left corner.
  columns = std::min(columns, kMaxScreenWidth);
  rows = std::min(rows, kMaxScreenHeight);
  if (columns == screen_.width() && rows == screen_.height()) return false;
  screen_.resize(columns, rows);
  encoder_.invalidate();
  InputEvent event;
  event.kind = InputKind::Resize;
  event.width = static_cast<std::int16_t>(columns);
  event.height = static_cast<std::int16_t>(rows);
  events_.push_back(std::move(event));
  return true;
}

void TtyTerminal::repaint() {
  encoder_.invalidate();
  flush();
}

void TtyTerminal::turnOnKeyboardProtocol() {
  // A stray answer (another program's, or a second one) changes nothing; neither does one where
  // the query was never sent.
  if (keyboardProtocol_ || !asksForKeysByCode(profile_)) return;
  const TtySequences sequences = ttySequences(profile_, true);
  // The way out knows of the protocol before it is turned on, so that no crash in between leaves
  // it on.
  if (!guard_->setSequences(sequences.enter, sequences.leave)) return;
  keyboardProtocol_ = true;
  if (!hungUp_ && guard_->holding() &&
      !writeAll(outputFd_, kKeyboardProtocolOn.data(), kKeyboardProtocolOn.size(), -1))
    hangUp();
}

void TtyTerminal::hangUp() {
  if (hungUp_) return;
  hungUp_ = true;
  InputEvent event;
  event.kind = InputKind::HangUp;
  events_.push_back(std::move(event));
}

void TtyTerminal::suspend() {
  guard_->release();
}

void TtyTerminal::resume() {
  if (hungUp_) return;
  if (!guard_->retake()) {
    hangUp();
    return;
  }
  encoder_.invalidate();
  updateSize();
}

}  // namespace quorlane
