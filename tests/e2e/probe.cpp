// A program for the end-to-end tests: it runs the real terminal backend alone, draws a chart of
// every foreground on every background, and shows each event it decodes on the screen and, one
// line each, in the log file given with --log. With --on-f12 the F12 key ends it, normally
// ("exit") or by a crash ("segv", "abort", "throw"), for the tests of the terminal's restore; or
// ("shell") leaves the screen to read a line as a child program would, and takes it back.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal/key_codes.h"
#include "terminal/tty_terminal.h"
#include "tests/e2e/probe_layout.h"

namespace {

using quorlane::Cell;
using quorlane::InputEvent;
using quorlane::InputKind;
using quorlane::ScreenBuffer;

using quorlane::testing::kChartTop;
using quorlane::testing::kEventRow;
using quorlane::testing::kGlyphBytes;
using quorlane::testing::kGlyphRow;

struct Options {
  std::string logPath;  // where each event goes as a line; none when empty
  std::string onF12;    // what F12 does: "exit", "shell", "segv", "abort", "throw", or nothing
};

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string describe(const InputEvent& event) {
  const std::string where = std::to_string(event.x) + "," + std::to_string(event.y);
  const std::string held = " buttons " + hex(event.buttons, 2) + " mods " + hex(event.modifiers, 2);
  switch (event.kind) {
    case InputKind::Key:
      return "key " + hex(event.keyCode, 4) + " mods " + hex(event.modifiers, 2);
    case InputKind::MousePress:
      return "press " + where + held;
    case InputKind::MouseRelease:
      return "release " + where + held;
    case InputKind::MouseMove:
      return "move " + where + held;
    case InputKind::MouseWheel:
      return "wheel " + where + " " + std::to_string(event.wheel) + " mods " +
             hex(event.modifiers, 2);
    case InputKind::Paste: {
      std::string text = "paste";
      for (const char c : event.text) text += " " + hex(static_cast<unsigned char>(c), 2);
      return text;
    }
    case InputKind::Resize:
      return "resize " + std::to_string(event.width) + "x" + std::to_string(event.height);
    case InputKind::HangUp:
      return "hangup";
    case InputKind::Terminate:
      return "terminate";
  }
  return "unknown";
}

void putText(ScreenBuffer& screen, int x, int y, std::string_view text, std::uint8_t attr) {
  for (const char c : text) {
    if (screen.contains(x, y)) screen.at(x, y) = Cell{static_cast<std::uint8_t>(c), attr};
    ++x;
  }
}

void draw(ScreenBuffer& screen, const std::string& lastEvent) {
  screen.fill(Cell{' ', 0x07});
  putText(screen, 0, 0,
          "probe " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()), 0x07);
  for (int background = 0; background < 16; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      const int x = foreground;
      const int y = kChartTop + background;
      if (screen.contains(x, y))
        screen.at(x, y) = Cell{'#', static_cast<std::uint8_t>(background << 4 | foreground)};
    }
  }
  for (std::size_t i = 0; i < kGlyphBytes.size(); ++i) {
    const int x = static_cast<int>(i);
    if (screen.contains(x, kGlyphRow)) screen.at(x, kGlyphRow) = Cell{kGlyphBytes[i], 0x07};
  }
  putText(screen, 0, kEventRow, lastEvent, 0x0F);
}

class Log {
 public:
  explicit Log(const std::string& path)
      : fd_(path.empty() ? -1
                         : ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {}
  ~Log() {
    if (fd_ >= 0) ::close(fd_);
  }
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  // Written at once, so that a crash right after loses nothing.
  void line(const std::string& text) const {
    if (fd_ < 0) return;
    const std::string whole = text + "\n";
    if (::write(fd_, whole.data(), whole.size()) < 0) std::perror("probe: log");
  }

 private:
  int fd_;
};

[[noreturn]] void crash(const std::string& how) {
  if (how == "segv") {
    volatile std::uintptr_t address = 64;
    *reinterpret_cast<volatile int*>(address) = 1;
  }
  if (how == "throw") throw std::runtime_error("the probe was told to throw");
  std::abort();
}

// Leaves the screen as the editor's shell command does, reads one line in the terminal's normal
// modes (echoed, with line editing), and takes the screen again.
std::string shellLine(quorlane::TtyTerminal& terminal) {
  terminal.suspend();
  std::fputs("shell> ", stdout);
  std::fflush(stdout);
  char line[256] = {};
  if (std::fgets(line, sizeof line, stdin) == nullptr) line[0] = '\0';
  terminal.resume();
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Returns the exit status.
int run(const Options& options) {
  quorlane::TtyTerminalOpening opening = quorlane::TtyTerminal::open();
  if (!opening.terminal) {
    std::fprintf(stderr, "probe: %s\n", opening.error.c_str());
    return 1;
  }
  quorlane::TtyTerminal& terminal = *opening.terminal;
  const Log log(options.logPath);
  std::string lastEvent = "ready";
  // Ins steps the cursor at the end of the event row through hidden, underline and block.
  int cursorStep = 0;
  for (;;) {
    draw(terminal.screen(), lastEvent);
    quorlane::CursorState cursor;
    cursor.x = static_cast<std::int16_t>(lastEvent.size());
    cursor.y = static_cast<std::int16_t>(kEventRow);
    cursor.visible = cursorStep != 0;
    cursor.shape =
        cursorStep == 2 ? quorlane::CursorShape::Block : quorlane::CursorShape::Underline;
    terminal.setCursor(cursor);
    terminal.flush();
    const std::optional<InputEvent> event = terminal.nextEvent(-1);
    if (!event) continue;
    lastEvent = describe(*event);
    log.line(lastEvent);
    if (event->kind == InputKind::Key && event->keyCode == quorlane::kKeyIns)
      cursorStep = (cursorStep + 1) % 3;
    if (event->kind == InputKind::Terminate || event->kind == InputKind::HangUp) return 0;
    if (event->kind == InputKind::Key && event->keyCode == quorlane::keyF(12) &&
        !options.onF12.empty()) {
      if (options.onF12 == "exit") return 0;
      if (options.onF12 == "shell") {
        log.line("shell " + shellLine(terminal));
        continue;
      }
      crash(options.onF12);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--log") {
      options.logPath = argv[i + 1];
    } else if (flag == "--on-f12") {
      options.onF12 = argv[i + 1];
    } else {
      std::fprintf(stderr, "probe: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  return run(options);
}
