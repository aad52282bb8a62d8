// How fast the terminal input decoder reads what arrives: a stream of keys with modifiers and
// mouse drags, and one large bracketed paste of Cyrillic text.
#include "terminal/input_decoder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace quorlane {
namespace {

// One round of the pieces is 57 bytes, so the stream is 57,000. The last three are a mouse press,
// a drag and a release, and must stay in that order.
std::string keyStream() {
  const char* const pieces[] = {"a",          "\x1B[1;5D",     "\x1B[A",         "\x1BOP",
                                "\x1B[15;5~", "\x1Bx",         "\xD0\xBB",       "\x7F",
                                "\r",         "\x1B[<0;10;5M", "\x1B[<32;11;5M", "\x1B[<0;11;5m"};
  std::string stream;
  for (int i = 0; i < 1000; ++i)
    for (const char* piece : pieces) stream += piece;
  return stream;
}

void BM_DecodeKeyStream(benchmark::State& state) {
  const std::string stream = keyStream();
  std::vector<InputEvent> out;
  for (auto _ : state) {
    // A new decoder each pass keeps state from carrying over, while clearing `out` keeps its
    // capacity, so later passes needn't grow it again.
    InputDecoder decoder;
    out.clear();
    decoder.feed(stream, 0, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_DecodeKeyStream);

void BM_DecodePaste(benchmark::State& state) {
  std::string paste = "\x1B[200~";
  while (paste.size() < 65536) paste += "Съешь же ещё этих мягких французских булок\r\n";
  paste += "\x1B[201~";
  const auto chunk = static_cast<std::size_t>(state.range(0));
  std::vector<InputEvent> out;
  for (auto _ : state) {
    InputDecoder decoder;
    out.clear();
    // `substr` shortens the last chunk. The paste is 65,612 bytes, so 4096 gives 17 feeds, the
    // last of 76 bytes. The cut at 8192 falls inside a two-byte letter, which the decoder has to
    // carry over to the next feed.
    for (std::size_t at = 0; at < paste.size(); at += chunk)
      decoder.feed(std::string_view(paste).substr(at, chunk), 0, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paste.size()));
}
BENCHMARK(BM_DecodePaste)->Arg(4096)->Arg(65536 + 64);

}  // namespace
}  // namespace quorlane
