// What the editor sends to the terminal, through the real editor window on an application and
// the real screen encoder: the bytes of the first screen, of a new empty text and of the largest
// text, and of the frame that follows a character typed (or taken back) in the middle of an
// 80-column line, at the end of a short one and at the view's right edge of a long one, a cursor
// move within the view, and a Down arrow that scrolls the view by a line, for each colour form;
// and the time (and bytes) of a full redraw at 80x25 and 300x100.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/sample_text.h"
#include "editor/editor_window.h"
#include "framework/program/application.h"
#include "framework/windows/desktop.h"
#include "terminal/headless_terminal.h"
#include "terminal/key_codes.h"
#include "terminal/key_layout.h"
#include "terminal/screen_encoder.h"
#include "terminal/terminal_profile.h"

namespace quorlane {
namespace {

// The profile of an xterm-256color in a UTF-8 locale, read from its terminfo entry, with the
// colours in the given form (0: the terminal's 16 ANSI colours, 1: the 256-colour palette, 2:
// direct colour).
TerminalProfile xtermProfile(int colorForm) {
  static const char* const kForms[] = {"ansi", "256", "direct"};
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("QUORLANE_COLORS", kForms[colorForm], 1);
  TerminalProfile profile = TerminalProfile::detect();
  profile.charset = "UTF-8";
  return profile;
}

// The headless terminal with every flush also sent through a screen encoder; the bytes of the
// last flush are kept.
class EncodingTerminal : public HeadlessTerminal {
 public:
  EncodingTerminal(int width, int height, const TerminalProfile& profile)
      : HeadlessTerminal(width, height), encoder_(profile) {}

  void setCursor(const CursorState& cursor) override {
    cursor_ = cursor;
    HeadlessTerminal::setCursor(cursor);
  }
  void flush() override {
    HeadlessTerminal::flush();
    frame.clear();
    encoder_.encode(screen(), cursor_, frame);
  }
  void invalidate() { encoder_.invalidate(); }

  std::string frame;  // the bytes of the last flush

 private:
  ScreenEncoder encoder_;
  CursorState cursor_;
};

// An editor window that fills a screen of its own, with no menu bar and no status line, holding
// `text`.
class EditorOnScreen {
 public:
  EditorOnScreen(int width, int height, const TerminalProfile& profile, const std::string& text)
      : terminal(width, height, profile), app_(terminal) {
    window_ = new EditorWindow(Rect(0, 0, width, height), "", 0);
    app_.desktop->insert(window_);
    editor = window_->editor;
    if (!editor->resizeBuffer(static_cast<std::uint16_t>(text.size())))
      std::abort();  // the text is sized to fit
    std::memcpy(editor->textArea(static_cast<std::uint16_t>(text.size())), text.data(),
                text.size());
    editor->setTextLength(static_cast<std::uint16_t>(text.size()));
    app_.redraw();
    app_.flushScreen();
  }

  // Puts the cursor at `column` of `line` with `top` as the view's first line, and shows it.
  void place(int line, int column, int top) {
    editor->beginUpdate();
    editor->scrollTo(0, top);
    editor->setCursor(static_cast<std::uint16_t>(editor->storage().moveLines(0, line) + column), 0);
    editor->endUpdate();
    app_.flushScreen();
  }
  // Handles one key and shows the frame; returns the bytes it sent.
  std::size_t key(std::uint16_t keyCode) {
    terminal.pushKey(keyCode);
    app_.step();
    app_.flushScreen();
    return terminal.frame.size();
  }
  // Draws every view again and sends the whole screen as to a terminal that shows nothing.
  std::size_t fullRedraw() {
    terminal.invalidate();
    app_.redraw();
    app_.flushScreen();
    return terminal.frame.size();
  }

  EncodingTerminal terminal;
  FileEditorView* editor = nullptr;

 private:
  // The desktop takes the whole screen, the rows of the menu bar and status line too.
  struct Plain : Application {
    explicit Plain(Terminal& t) : Application(t) { buildViews(); }
    Desktop* buildDesktop(const Rect&) override { return Application::buildDesktop(getExtent()); }
  };
  Plain app_;
  EditorWindow* window_ = nullptr;
};

// `count` lines of `length` letters each, ended by CR LF; the letters of a line follow no
// pattern, so that no line looks like another moved sideways.
std::string linesOf(int count, int length) {
  std::string text;
  std::uint32_t seed = 12345;
  for (int line = 0; line < count; ++line) {
    for (int column = 0; column < length; ++column) {
      seed = seed * 1103515245u + 12345u;
      text.push_back(static_cast<char>('a' + (seed >> 16) % 26));
    }
    text += "\r\n";
  }
  return text;
}

const std::uint16_t kTypedX = typedKeyFor(U'x')->keyCode();

// The first frame the terminal gets, for an empty text (text 0) or the largest one (text 1); the
// counter is its bytes.
void firstScreen(benchmark::State& state) {
  const TerminalProfile profile = xtermProfile(static_cast<int>(state.range(0)));
  const std::string text = state.range(1) != 0 ? sampleText(kFull) : std::string();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const EditorOnScreen screen(80, 25, profile, text);
    bytes = screen.terminal.frame.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(firstScreen)->ArgNames({"colors", "text"})->ArgsProduct({{0, 1, 2}, {0, 1}});

// A word of eight characters typed at `column` of a line of `length` letters, then taken back
// with eight Backspaces; the counters are the mean bytes of a key of each run.
void typeAndTakeBack(benchmark::State& state, int length, int column) {
  constexpr int kWord = 8;
  EditorOnScreen screen(80, 25, xtermProfile(static_cast<int>(state.range(0))),
                        linesOf(40, length));
  std::size_t typed = 0;
  std::size_t erased = 0;
  for (auto _ : state) {
    state.PauseTiming();
    screen.place(10, column, 0);
    state.ResumeTiming();
    typed = 0;
    erased = 0;
    for (int i = 0; i < kWord; ++i) typed += screen.key(kTypedX);
    for (int i = 0; i < kWord; ++i) erased += screen.key(kKeyBackspace);
  }
  state.counters["bytes"] = static_cast<double>(typed) / kWord;
  state.counters["backspaceBytes"] = static_cast<double>(erased) / kWord;
}

void typeMidLine(benchmark::State& state) {
  typeAndTakeBack(state, 80, 40);
}

void typeAtLineEnd(benchmark::State& state) {
  typeAndTakeBack(state, 40, 40);
}

// At the view's right edge of a longer line: each key scrolls the view by a column.
void typePastTheRightEdge(benchmark::State& state) {
  typeAndTakeBack(state, 120, 76);
}

// Right then Left within the view; the counter is the bytes of one move.
void cursorMove(benchmark::State& state) {
  EditorOnScreen screen(80, 25, xtermProfile(static_cast<int>(state.range(0))), linesOf(40, 80));
  screen.place(10, 40, 0);
  std::size_t right = 0;
  for (auto _ : state) {
    right = screen.key(kKeyRight);
    screen.key(kKeyLeft);
  }
  state.counters["bytes"] = static_cast<double>(right);
}

// Down on the last line of the view, which scrolls it by a line; the view is put back between
// the steps. The counter is the bytes of the Down's frame.
void scrollDown(benchmark::State& state) {
  EditorOnScreen screen(80, 25, xtermProfile(static_cast<int>(state.range(0))), linesOf(60, 80));
  constexpr int kViewRows = 23;
  std::size_t down = 0;
  for (auto _ : state) {
    state.PauseTiming();
    screen.place(10 + kViewRows - 1, 40, 10);
    state.ResumeTiming();
    down = screen.key(kKeyDown);
  }
  state.counters["bytes"] = static_cast<double>(down);
}

BENCHMARK(typeMidLine)->ArgName("colors")->DenseRange(0, 2);
BENCHMARK(typeAtLineEnd)->ArgName("colors")->DenseRange(0, 2);
BENCHMARK(typePastTheRightEdge)->ArgName("colors")->DenseRange(0, 2);
BENCHMARK(cursorMove)->ArgName("colors")->DenseRange(0, 2);
BENCHMARK(scrollDown)->ArgName("colors")->DenseRange(0, 2);

// Every view drawn again and the whole screen sent, over the largest text an editor holds.
void fullRedraw(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  EditorOnScreen screen(width, height, xtermProfile(0), sampleText(kFull));
  screen.place(600, 0, 590);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = screen.fullRedraw();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(fullRedraw)->Args({80, 25})->Args({300, 100})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorlane
