// The editor view on the largest text it holds: a full redraw of the view at two sizes (the
// rows built from the gap buffer and written through the window to the screen buffer), and a
// replace-all without the question, in a window on the screen and with no screen at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "bench/sample_text.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"
#include "editor/search_records.h"
#include "framework/program/application.h"
#include "framework/windows/desktop.h"
#include "framework/windows/window.h"
#include "system/program_state.h"
#include "terminal/headless_terminal.h"

namespace quorlane {
namespace {

// An editor of `width` by `height` cells in a window that fills the desktop of a headless
// screen just large enough, holding `text` with the cursor in its middle.
class OnScreen {
 public:
  OnScreen(int width, int height, const std::string& text)
      : terminal_(width + 2, height + 4), app_(terminal_) {
    auto* window = new Window({0, 0, width + 2, height + 2}, "", 0);
    editor = new EditorView({1, 1, width + 1, height + 1}, nullptr, nullptr, nullptr, kFull);
    window->insert(editor);
    app_.desktop->insert(window);
    load(text);
  }
  void load(const std::string& text) {
    std::memcpy(editor->textArea(static_cast<std::uint16_t>(text.size())), text.data(),
                text.size());
    editor->setTextLength(static_cast<std::uint16_t>(text.size()));
  }
  void flush() { app_.flushScreen(); }

  EditorView* editor = nullptr;

 private:
  struct Plain : Application {
    explicit Plain(Terminal& t) : Application(t) { buildViews(); }
  };
  HeadlessTerminal terminal_;
  Plain app_;
};

void fullRedraw(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  OnScreen screen(width, height, sampleText(kFull));
  EditorView& e = *screen.editor;
  e.beginUpdate();
  e.setCursor(e.storage().lineStartOf(kFull / 2), 0);
  e.keepCursorVisible(true);
  e.endUpdate();
  for (auto _ : state) e.drawView();
  state.SetItemsProcessed(state.iterations() * width * height);  // cells
}
BENCHMARK(fullRedraw)->Args({80, 25})->Args({300, 100});

// The longest prefix of the sample text that still fits once every `letter` in it is doubled.
// The last replacement needs a byte more than it leaves, for the letter it keeps for undo, so
// the text ends one byte short of the most an editor holds.
std::string textToDouble(char letter) {
  const std::string sample = sampleText(kFull);
  std::size_t length = 0;
  std::size_t grown = 0;
  while (length < sample.size() && grown + (sample[length] == letter ? 2 : 1) < kFull)
    grown += sample[length++] == letter ? 2 : 1;
  return sample.substr(0, length);
}

// Every "e" replaced by "ee", without the question; the text grows to 65519 bytes.
void replaceAllLetter(benchmark::State& state, bool onScreen) {
  const std::string text = textToDouble('e');
  const auto occurrences = std::count(text.begin(), text.end(), 'e');
  // The program state the editor with no screen works in; one on the screen works in its
  // application's.
  const ProgramState programState;
  std::unique_ptr<OnScreen> screen;
  std::unique_ptr<EditorView> bare;
  EditorView* e = nullptr;
  if (onScreen) {
    screen = std::make_unique<OnScreen>(78, 21, text);
    e = screen->editor;
  } else {
    bare = std::make_unique<EditorView>(Rect(0, 0, 78, 21), nullptr, nullptr, nullptr, kFull);
    e = bare.get();
  }
  EditorGlobals& g = editorGlobals();
  g.searchText = std::string(1, 'e');
  g.replaceText = std::string(2, 'e');
  g.searchOptions = SearchCaseSensitive | SearchReplaceAll | SearchDoReplace;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(e->textArea(static_cast<std::uint16_t>(text.size())), text.data(), text.size());
    e->setTextLength(static_cast<std::uint16_t>(text.size()));
    state.ResumeTiming();
    e->searchAndReplace();
    if (screen) screen->flush();
  }
  if (e->storage().textLength() != text.size() + static_cast<std::size_t>(occurrences))
    state.SkipWithError("not every occurrence was replaced");
  state.SetItemsProcessed(state.iterations() * occurrences);
  state.counters["text"] = static_cast<double>(text.size());
  state.counters["replaced"] = static_cast<double>(occurrences);
}
BENCHMARK_CAPTURE(replaceAllLetter, inAWindow, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(replaceAllLetter, offScreen, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorlane
