// A program for the end-to-end tests of the screen output: an editor window that spans the
// terminal, on the real backend, editing the file given with --file. After each frame it writes
// what it drew to the file given with --dump (see typist_dump.h), so that a test can compare what
// a terminal emulator made of the bytes it sent with the frame itself.
#include <cstdio>
#include <string>
#include <string_view>

#include "editor/editor_window.h"
#include "framework/program/application.h"
#include "framework/windows/desktop.h"
#include "terminal/tty_terminal.h"
#include "tests/e2e/typist_dump.h"

namespace quorlane::testing {
namespace {

// The real terminal, with every flushed frame also written to the dump file.
class DumpingTerminal : public Terminal {
 public:
  DumpingTerminal(TtyTerminal& terminal, std::string dumpPath)
      : terminal_(terminal), dumpPath_(std::move(dumpPath)) {}

  ScreenBuffer& screen() override { return terminal_.screen(); }
  void setCursor(const CursorState& cursor) override {
    cursor_ = cursor;
    terminal_.setCursor(cursor);
  }
  void flush() override {
    terminal_.flush();
    if (!writeTypistDump(dumpPath_, terminal_.screen(), cursor_)) std::perror("typist: dump");
  }
  std::optional<InputEvent> nextEvent(int timeoutMs) override {
    return terminal_.nextEvent(timeoutMs);
  }
  std::uint64_t nowMs() const override { return terminal_.nowMs(); }
  PaletteKind paletteKind() const override { return terminal_.paletteKind(); }
  void suspend() override { terminal_.suspend(); }
  void resume() override { terminal_.resume(); }

 private:
  TtyTerminal& terminal_;
  std::string dumpPath_;
  CursorState cursor_;
};

// No menu bar and no status line: the desktop, and the window on it, take the whole screen.
class TypistApp : public Application {
 public:
  explicit TypistApp(Terminal& terminal) : Application(terminal) { buildViews(); }
  Desktop* buildDesktop(const Rect&) override { return Application::buildDesktop(getExtent()); }
};

int run(const std::string& file, const std::string& dumpPath) {
  TtyTerminalOpening opening = TtyTerminal::open();
  if (!opening.terminal) {
    std::fprintf(stderr, "typist: %s\n", opening.error.c_str());
    return 1;
  }
  DumpingTerminal terminal(*opening.terminal, dumpPath);
  TypistApp app(terminal);
  app.desktop->insert(new EditorWindow(app.desktop->getExtent(), file, 0));
  app.run();
  return 0;
}

}  // namespace
}  // namespace quorlane::testing

int main(int argc, char** argv) {
  std::string file;
  std::string dump;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--file") {
      file = argv[i + 1];
    } else if (flag == "--dump") {
      dump = argv[i + 1];
    } else {
      std::fprintf(stderr, "typist: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (file.empty() || dump.empty()) {
    std::fprintf(stderr, "typist: --file and --dump are needed\n");
    return 2;
  }
  return quorlane::testing::run(file, dump);
}
