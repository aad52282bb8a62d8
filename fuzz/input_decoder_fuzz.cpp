// Fuzzes the terminal input decoder. The input is a program: the decoder's setup, then reads of
// bytes (given, or a piece repeated up to 256 KiB and cut into reads of a chosen size), quiet
// times between them, timeouts run on their own, and the Linux console's shift state changing.
// After every call each event is one the decoder may deliver, none comes without a byte of its
// own, what the decoder holds stays bounded and always has a deadline; after the program and a
// quiet time it holds nothing, and a plain key, a cursor key and a lone Esc arrive as
// themselves. The same bytes read at one instant in one read, in the program's reads and one by
// one must decode alike.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "terminal/input_decoder.h"
#include "terminal/input_event.h"
#include "terminal/key_codes.h"
#include "tests/terminal/input_events.h"

namespace quorlane::fuzzing {
namespace {

using testing::describeOne;
using testing::eventFault;
using testing::kKnownModifiers;

// What the decoder may hold after a call: the longest paste text it keeps, the few raw bytes of a
// character or CR LF still cut in two, and one unfinished sequence (64 bytes of a CSI at most, a
// few more with the Esc of an Alt before it).
constexpr std::size_t kHeldLimit = InputDecoder::kMaxPasteText + 128;
// Longer than every timeout of the decoder (the Esc timeout, and a paste's idle end).
constexpr std::uint64_t kQuietMs = 2000;
// The longest repeated run: four times the longest paste kept, and far past every other bound.
constexpr std::size_t kRepeatLimit = 256 * 1024;
constexpr std::size_t kMostReads = 65536;  // the most reads one run is cut into
// The longest streams also read in one read (to compare), and also byte by byte.
constexpr std::size_t kCompareLimit = 256 * 1024;
constexpr std::size_t kOneByOneLimit = 16 * 1024;
constexpr std::array<std::uint64_t, 16> kGapsMs = {0,   1,   2,   10,   50,   99,   100,  101,
                                                   150, 400, 999, 1000, 1001, 1500, 5000, 60000};

enum class Setup : std::uint8_t { Plain, MetaSendsEscape, LinuxConsole, TerminfoStrings };

// One step of the program.
struct Step {
  enum class Kind : std::uint8_t { Read, Gap, Expire, ShiftState };
  Kind kind = Kind::Read;
  std::string bytes;           // Read: the bytes that arrive
  std::size_t readSize = 0;    // Read: they arrive in reads of this many bytes
  std::uint64_t gapMs = 0;     // Gap, Expire: the time that passes first
  std::uint8_t modifiers = 0;  // ShiftState: what the console says is held from now on
};

struct Program {
  Setup setup = Setup::Plain;
  std::vector<Step> steps;
  std::string stream;  // every byte read, in order
};

// Reads the program from the fuzzer's bytes; whatever they hold is some program.
Program parse(const std::uint8_t* data, std::size_t size) {
  Program program;
  if (size == 0) return program;
  program.setup = static_cast<Setup>(data[0] % 4);
  std::size_t at = 1;
  auto take = [&](std::size_t count) {
    count = std::min(count, size - at);
    std::string bytes(reinterpret_cast<const char*>(data + at), count);
    at += count;
    return bytes;
  };
  while (at < size) {
    const std::uint8_t op = data[at++];
    const unsigned kind = op & 7u;
    const unsigned arg = op >> 3;
    Step step;
    if (kind <= 3) {
      step.bytes = take(kind * 32 + arg + 1);
      step.readSize = step.bytes.size();
    } else if (kind == 4) {
      // A piece of up to 8 bytes, repeated 1 to 256 times; with the high bit of `arg` that
      // many times 2 to the power of 0 to 15 (at most 256 KiB). In reads of 1 to 65536
      // bytes, but no more than 65536 reads.
      if (size - at < 2) break;
      const std::uint8_t shape = data[at];
      const std::size_t count = data[at + 1] + 1u;
      at += 2;
      const std::string piece = take((shape & 7u) + 1);
      const std::size_t total =
          std::min(kRepeatLimit, (count * piece.size()) << (arg >= 16 ? arg & 15u : 0u));
      while (step.bytes.size() < total) step.bytes += piece;
      step.bytes.resize(total);
      step.readSize = std::max(total / kMostReads,
                               std::size_t{1} << std::min(16u, static_cast<unsigned>(shape >> 3)));
    } else if (kind == 5 || kind == 6) {
      step.kind = kind == 5 ? Step::Kind::Gap : Step::Kind::Expire;
      step.gapMs = kGapsMs[arg & 15u];
    } else {
      step.kind = Step::Kind::ShiftState;
      step.modifiers = static_cast<std::uint8_t>(arg & kKnownModifiers);
    }
    if (step.kind == Step::Kind::Read) {
      if (step.bytes.empty()) continue;
      program.stream += step.bytes;
    }
    program.steps.push_back(std::move(step));
  }
  return program;
}

InputDecoder decoderFor(Setup setup, const std::uint8_t* shiftState) {
  InputDecoder decoder;
  switch (setup) {
    case Setup::MetaSendsEscape:
      decoder.setMetaSendsEscape(true);
      break;
    case Setup::LinuxConsole:
      decoder.setShiftStateReader([shiftState] { return *shiftState; });
      break;
    case Setup::TerminfoStrings:
      // rxvt's Shift-Ins and Shift-Left, an alternative Home, a console F1, Backspace as 08.
      decoder = InputDecoder({{"\x1B[2$", kKeyIns, kModShift},
                              {"\x1B[d", kKeyLeft, kModShift},
                              {"\x1B[7~", kKeyHome, 0},
                              {"\x1B[[A", keyF(1), 0},
                              {"\x08", kKeyBackspace, 0}});
      break;
    case Setup::Plain:
      break;
  }
  return decoder;
}

// What a run of events comes to, with every run of pastes as one: where a paste is cut into
// pieces depends on the reads, its text may not. Each event's fields go into a running FNV-1a
// digest, a paste's text bytes alone; with `keep` each event is written down too, to show where
// two runs part.
class EventDigest {
 public:
  explicit EventDigest(bool keep) : keep_(keep) {}

  void add(const InputEvent& e) {
    if (e.kind == InputKind::Paste) {
      if (!inPaste_) {
        mix(0xFF);
        if (keep_) records_.emplace_back("paste of ");
      }
      inPaste_ = true;
      for (const char ch : e.text) mix(static_cast<std::uint8_t>(ch));
      if (keep_) records_.back() += std::to_string(e.text.size()) + "+";
      return;
    }
    inPaste_ = false;
    for (const int field :
         {static_cast<int>(e.kind), e.keyCode >> 8, e.keyCode & 0xFF, int{e.modifiers},
          int{e.buttons}, e.x >> 8, e.x & 0xFF, e.y >> 8, e.y & 0xFF, int{e.wheel}})
      mix(static_cast<std::uint8_t>(field));
    ++count_;
    if (keep_) records_.push_back(describeOne(e));
  }
  bool operator==(const EventDigest& other) const {
    return hash_ == other.hash_ && count_ == other.count_;
  }
  // Where the kept records of two digests part.
  std::string firstDifference(const EventDigest& other) const {
    std::size_t i = 0;
    while (i < records_.size() && i < other.records_.size() && records_[i] == other.records_[i])
      ++i;
    auto at = [i](const std::vector<std::string>& r) { return i < r.size() ? r[i] : "(end)"; };
    return "record " + std::to_string(i) + ": " + at(records_) + " vs " + at(other.records_);
  }

 private:
  void mix(std::uint8_t byte) { hash_ = (hash_ ^ byte) * 0x100000001B3u; }

  bool keep_;
  bool inPaste_ = false;
  std::size_t count_ = 0;  // the events other than pastes
  std::uint64_t hash_ = 0xCBF29CE484222325u;
  std::vector<std::string> records_;  // with `keep_`: each event's record
};

// Feeds a decoder and checks, after every call, each new event and what the decoder holds.
// The events go into the digest and are then let go, but for those of the latest call.
class CheckedDecoder {
 public:
  explicit CheckedDecoder(Setup setup, bool keepRecords = false)
      : decoder_(decoderFor(setup, &shiftState_)), digest_(keepRecords) {}

  void setShiftState(std::uint8_t modifiers) { shiftState_ = modifiers; }
  void feed(std::string_view bytes, std::uint64_t nowMs) {
    events_.clear();
    bytesFed_ += bytes.size();
    decoder_.feed(bytes, nowMs, events_);
    checkAfterCall(nowMs, "a read");
  }
  void expire(std::uint64_t nowMs) {
    events_.clear();
    decoder_.expire(nowMs, events_);
    checkAfterCall(nowMs, "a timeout");
  }
  // Reads `bytes` in reads of `readSize` bytes, all at `nowMs`.
  void feedInReads(std::string_view bytes, std::size_t readSize, std::uint64_t nowMs) {
    for (std::size_t at = 0; at < bytes.size(); at += readSize)
      feed(bytes.substr(at, readSize), nowMs);
  }

  InputDecoder& decoder() { return decoder_; }
  // The events of the latest call.
  const std::vector<InputEvent>& latest() const { return events_; }
  const EventDigest& digest() const { return digest_; }

 private:
  void checkAfterCall(std::uint64_t nowMs, const char* call) {
    for (const InputEvent& e : events_) {
      const std::string wrong = eventFault(e);
      check(wrong.empty(),
            [&] { return std::string(call) + ": " + wrong + ": " + describeOne(e); });
      digest_.add(e);
    }
    eventCount_ += events_.size();
    // Each event takes one byte at least: none is made up or delivered twice.
    check(eventCount_ <= bytesFed_, [&] {
      return std::string(call) + ": " + std::to_string(eventCount_) + " events from " +
             std::to_string(bytesFed_) + " bytes";
    });
    const std::size_t held = decoder_.pendingBytes();
    check(held <= kHeldLimit,
          [&] { return std::string(call) + ": holds " + std::to_string(held) + " bytes"; });
    // Bytes held with no deadline would wait for input that may never come.
    const int wait = decoder_.msUntilExpiry(nowMs);
    check(held == 0 || wait >= 0,
          [&] { return std::string(call) + ": holds bytes without a deadline"; });
    check(wait <= static_cast<int>(kQuietMs),
          [&] { return std::string(call) + ": a deadline too far away"; });
  }

  std::uint8_t shiftState_ = 0;  // the console's modifiers (LinuxConsole only)
  InputDecoder decoder_;
  std::vector<InputEvent> events_;  // those of the latest call
  EventDigest digest_;
  std::size_t bytesFed_ = 0;    // all the bytes read so far
  std::size_t eventCount_ = 0;  // all the events delivered so far
};

// The program as it runs: reads at their times, the quiet times and the timeouts between.
void runTimed(const Program& program) {
  CheckedDecoder decoder(program.setup);
  std::uint64_t now = 0;
  for (const Step& step : program.steps) {
    switch (step.kind) {
      case Step::Kind::Read:
        decoder.feedInReads(step.bytes, step.readSize, now);
        break;
      case Step::Kind::Gap:
        now += step.gapMs;
        break;
      case Step::Kind::Expire:
        now += step.gapMs;
        decoder.expire(now);
        break;
      case Step::Kind::ShiftState:
        decoder.setShiftState(step.modifiers);
        break;
    }
  }
  // After a quiet time nothing is held back, and the decoder reads a key as a fresh one does:
  // at once when the key needs no timeout, and after it when it does.
  now += kQuietMs;
  decoder.expire(now);
  check(decoder.decoder().pendingBytes() == 0,
        [] { return std::string("holds bytes after a quiet time"); });
  check(decoder.decoder().msUntilExpiry(now) == -1,
        [] { return std::string("waits after a quiet time"); });
  decoder.setShiftState(0);
  struct Probe {
    std::string_view bytes;
    std::uint16_t keyCode;
  };
  for (const Probe probe : {Probe{"q", 0x1071}, Probe{"\x1B[A", kKeyUp}, Probe{"\x1B", kKeyEsc}}) {
    decoder.feed(probe.bytes, now);
    std::vector<InputEvent> after = decoder.latest();
    now += kQuietMs;
    decoder.expire(now);
    after.insert(after.end(), decoder.latest().begin(), decoder.latest().end());
    check(after.size() == 1 && after[0].kind == InputKind::Key &&
              after[0].keyCode == probe.keyCode && after[0].modifiers == 0,
          [&] {
            std::string seen;
            for (const InputEvent& e : after) seen += describeOne(e);
            return "a key after the program came as " + (seen.empty() ? "nothing" : seen);
          });
  }
}

// The whole stream at one instant: in one read, in the program's reads, and byte by byte.
void runSplitsAlike(const Program& program) {
  if (program.stream.empty() || program.stream.size() > kCompareLimit) return;
  auto whole = [&](CheckedDecoder& d) { d.feed(program.stream, 0); };
  auto inReads = [&](CheckedDecoder& d) {
    for (const Step& step : program.steps)
      if (step.kind == Step::Kind::Read) d.feedInReads(step.bytes, step.readSize, 0);
  };
  auto oneByOne = [&](CheckedDecoder& d) { d.feedInReads(program.stream, 1, 0); };
  auto digestOf = [&](auto feedAll, bool keep) {
    CheckedDecoder decoder(program.setup, keep);
    feedAll(decoder);
    decoder.expire(kQuietMs);
    return decoder.digest();
  };
  const EventDigest wholeDigest = digestOf(whole, false);
  auto compare = [&](auto feedAll, const char* how) {
    if (digestOf(feedAll, false) == wholeDigest) return;
    fail(std::string("the stream read ") + how + " decodes otherwise than in one read, at " +
         digestOf(whole, true).firstDifference(digestOf(feedAll, true)));
  };
  compare(inReads, "in the program's reads");
  if (program.stream.size() <= kOneByOneLimit) compare(oneByOne, "byte by byte");
}

}  // namespace
}  // namespace quorlane::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quorlane::fuzzing::Program program = quorlane::fuzzing::parse(data, size);
  quorlane::fuzzing::runTimed(program);
  quorlane::fuzzing::runSplitsAlike(program);
  return 0;
}
