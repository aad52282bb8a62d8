// The editor's text engine on the largest text it holds (65520 bytes of Russian and Latin lines
// ended by CR LF), with a plain memmove, memchr and CR count over the same bytes as the yardstick
// each operation is measured against.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/sample_text.h"
#include "editor/editor_globals.h"
#include "editor/editor_view.h"
#include "system/program_state.h"

namespace quorlane {
namespace {

// An editor holding `size` bytes of the sample text.
struct Loaded {
  ProgramState state;
  EditorView editor{Rect(0, 0, 80, 25), nullptr, nullptr, nullptr, kFull};
  std::string text;
  explicit Loaded(std::size_t size) : text(sampleText(size)) { reload(); }
  void reload() {
    std::memcpy(editor.textArea(static_cast<std::uint16_t>(text.size())), text.data(), text.size());
    editor.setTextLength(static_cast<std::uint16_t>(text.size()));
  }
};

void plainMemmove(benchmark::State& state) {
  std::vector<char> bytes(kFull + 16, 'x');
  for (auto _ : state) {
    std::memmove(bytes.data() + 16, bytes.data(), kFull);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFull);
}
BENCHMARK(plainMemmove);

void plainMemchr(benchmark::State& state) {
  const std::string text = sampleText(kFull);
  for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text.data(), 0x01, text.size()));
  state.SetBytesProcessed(state.iterations() * kFull);
}
BENCHMARK(plainMemchr);

void plainCountLineBreaks(benchmark::State& state) {
  const std::string text = sampleText(kFull);
  for (auto _ : state) benchmark::DoNotOptimize(TextStorage::countLineBreaks(text.data(), kFull));
  state.SetBytesProcessed(state.iterations() * kFull);
}
BENCHMARK(plainCountLineBreaks);

// A byte-for-byte table look-up over the same bytes: the floor for any rewrite through a table.
void plainTableLookup(benchmark::State& state) {
  std::string text = sampleText(kFull);
  std::uint8_t table[256];
  for (int b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(255 - b);
  auto* bytes = reinterpret_cast<unsigned char*>(text.data());
  for (auto _ : state) {
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = table[bytes[i]];
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFull);
}
BENCHMARK(plainTableLookup);

// The cursor from the start to the end of the text and back: the whole text passes the gap
// twice, its line breaks counted on the way.
void cursorStartToEndAndBack(benchmark::State& state) {
  Loaded loaded(kFull);
  EditorView& e = loaded.editor;
  for (auto _ : state) {
    e.setCursor(e.storage().textLength(), 0);
    e.setCursor(0, 0);
  }
  state.SetBytesProcessed(state.iterations() * 2 * kFull);
}
BENCHMARK(cursorStartToEndAndBack);

// 1000 characters typed one at a time in the middle of a 64520-byte text, ending at 65520.
void typing1000(benchmark::State& state) {
  Loaded loaded(kFull - 1000);
  EditorView& e = loaded.editor;
  for (auto _ : state) {
    state.PauseTiming();
    loaded.reload();
    e.setCursor(e.storage().lineStartOf(32000), 0);
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      const char ch = static_cast<char>('a' + i % 26);
      e.insertText(&ch, 1, false);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(typing1000);

// 1000 backspaces in the middle of the full text, over letters and line breaks alike.
void deleting1000(benchmark::State& state) {
  Loaded loaded(kFull);
  EditorView& e = loaded.editor;
  for (auto _ : state) {
    state.PauseTiming();
    loaded.reload();
    e.setCursor(32000, 0);
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i)
      e.deleteRange(e.storage().prevCharOffset(e.storage().cursorOffset()),
                    e.storage().cursorOffset(), true);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(deleting1000);

// A page up and a page down (24 lines) from the end of the full text, the cursor's column kept.
void moveLinesPageAtEnd(benchmark::State& state) {
  Loaded loaded(kFull);
  EditorView& e = loaded.editor;
  e.setCursor(e.storage().textLength(), 0);
  const std::uint16_t end = e.storage().cursorOffset();
  std::uint16_t up = 0;
  for (auto _ : state) {
    up = e.storage().moveLines(end, -24);
    benchmark::DoNotOptimize(e.storage().moveLines(up, 24));
  }
  state.SetBytesProcessed(state.iterations() * 2 * (end - up));
}
BENCHMARK(moveLinesPageAtEnd);

// memchr over the bytes of one page, for the page motion above.
void plainMemchrPage(benchmark::State& state) {
  Loaded loaded(kFull);
  EditorView& e = loaded.editor;
  const std::uint16_t up = e.storage().moveLines(kFull, -24);
  const std::size_t page = kFull - up;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memchr(loaded.text.data() + up, 0x01, page));
    benchmark::DoNotOptimize(std::memchr(loaded.text.data() + up, 0x01, page));
  }
  state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(page));
}
BENCHMARK(plainMemchrPage);

// The Windows-1251 repair over the whole text, the gap in the middle.
void fullConversion(benchmark::State& state) {
  Loaded loaded(kFull);
  EditorView& e = loaded.editor;
  e.setCursor(32000, 0);
  for (auto _ : state) e.convertFromWin();
  state.SetBytesProcessed(state.iterations() * kFull);
}
BENCHMARK(fullConversion);

// The look-alike substitution done on saving, over the whole text.
void lookalikeSubstitution(benchmark::State& state) {
  Loaded loaded(kFull);
  EditorView& e = loaded.editor;
  e.setCursor(32000, 0);
  // The same work on every pass: each byte is looked at, whether it still needs replacing or not.
  for (auto _ : state) e.applyLookalikeSubstitution();
  state.SetBytesProcessed(state.iterations() * kFull);
}
BENCHMARK(lookalikeSubstitution);

}  // namespace
}  // namespace quorlane
