// The decoder against hostile input: random byte streams in random reads at random times, reports
// with absurd numbers, sequences that never end, and pastes that never end. Whatever comes, no
// event carries a field out of its range, the bytes held back stay bounded, and a key that
// follows the garbage still arrives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "input_events.h"
#include "system/cp866.h"
#include "terminal/input_decoder.h"
#include "terminal/input_event.h"

namespace quorlane::testing {
namespace {

// What the decoder may hold at most: the text of a paste and one unfinished sequence.
constexpr std::size_t kHeldLimit = InputDecoder::kMaxPasteText + 4096;
constexpr std::uint64_t kQuiet = 5'000;  // longer than every timeout of the decoder

// The ways the decoder is set up for the terminals it serves.
enum class DecoderSetup { Plain, MetaSendsEscape, LinuxConsole, TerminfoStrings, kCount };

InputDecoder decoderFor(DecoderSetup setup) {
  switch (setup) {
    case DecoderSetup::MetaSendsEscape: {
      InputDecoder decoder;
      decoder.setMetaSendsEscape(true);
      return decoder;
    }
    case DecoderSetup::TerminfoStrings:
      return InputDecoder({{"\x1B[2$", 0x5200, kModShift},
                           {"\x1B[d", 0x4B00, kModShift},
                           {"\x1B[7~", 0x4700, 0},
                           {"\x1B[[A", 0x3B00, 0},
                           {"\x08", 0x0E08, 0}});
    default:  // the Linux console's reader is set by CheckedDecoder, which drives its state
      return InputDecoder();
  }
}

// Feeds the decoder and checks every event it delivers and the bytes it holds back after it.
class CheckedDecoder {
 public:
  explicit CheckedDecoder(std::string context, DecoderSetup setup = DecoderSetup::Plain)
      : context_(std::move(context)), decoder_(decoderFor(setup)) {
    if (setup == DecoderSetup::LinuxConsole) {
      // The console's shift state, changing from one look to the next until the test holds it.
      decoder_.setShiftStateReader([this] {
        if (shiftStateMoves_)
          shiftState_ = static_cast<std::uint8_t>((shiftState_ + 5) & kKnownModifiers);
        return shiftState_;
      });
    }
  }
  CheckedDecoder(const CheckedDecoder&) = delete;
  CheckedDecoder& operator=(const CheckedDecoder&) = delete;
  // From now on no modifier key is held.
  void releaseModifiers() {
    shiftStateMoves_ = false;
    shiftState_ = 0;
  }

  void feed(std::string_view bytes, std::uint64_t nowMs) {
    decoder_.feed(bytes, nowMs, out_);
    check();
  }
  void expire(std::uint64_t nowMs) {
    decoder_.expire(nowMs, out_);
    check();
  }
  // The events delivered since the last call.
  std::vector<InputEvent> take() {
    checked_ = 0;
    return std::exchange(out_, {});
  }
  std::size_t pastedBytes() const { return pastedBytes_; }
  InputDecoder& decoder() { return decoder_; }

 private:
  void check() {
    for (std::size_t i = checked_; i < out_.size(); ++i) {
      const std::string wrong = eventFault(out_[i]);
      ASSERT_TRUE(wrong.empty()) << context_ << ": " << wrong << ": " << describeOne(out_[i]);
      if (out_[i].kind == InputKind::Paste) pastedBytes_ += out_[i].text.size();
    }
    checked_ = out_.size();
    ASSERT_LE(decoder_.pendingBytes(), kHeldLimit) << context_;
  }

  std::string context_;
  std::uint8_t shiftState_ = 0;  // the console's modifiers, in the LinuxConsole setup
  bool shiftStateMoves_ = true;
  InputDecoder decoder_;
  std::vector<InputEvent> out_;
  std::size_t checked_ = 0;
  std::size_t pastedBytes_ = 0;
};

// Sequences whose meaning is known, to follow the garbage.
struct Known {
  const char* what;
  std::string bytes;
  std::vector<InputEvent> events;
};
const std::vector<Known>& knownSequences() {
  static const std::vector<Known> known = {
      {"Up", "\x1B[A", {key(0x4800)}},
      {"Ctrl-Left", "\x1B[1;5D", {key(0x7300, kModCtrl)}},
      {"F5", "\x1B[15~", {key(0x3F00)}},
      {"F1 in SS3 form", "\x1BOP", {key(0x3B00)}},
      {"Alt-x", "\x1Bx", {key(0x2D00, kModAlt)}},
      {"a paste", "\x1B[200~ab\x1B[201~", {paste("ab")}},
      {"a wheel step", "\x1B[<65;10;5M", {wheel(9, 4, 1)}},
      {"a press and release",
       "\x1B[<0;3;4M\x1B[<0;3;4m",
       {mouse(InputKind::MousePress, 2, 3, kButtonLeft), mouse(InputKind::MouseRelease, 2, 3, 0)}},
  };
  return known;
}
// Sequences that need no Esc, known after a quiet time only.
const std::vector<Known>& plainSequences() {
  static const std::vector<Known> plain = {
      {"q", "q", {key(0x1071)}},
      {"Cyrillic l", "л", {key(0x25AB)}},
      {"Enter", "\r", {key(0x1C0D)}},
  };
  return plain;
}

// Garbage that reaches the corners of the decoder: random bytes, and pieces of real sequences
// cut and joined at random.
std::string garbage(std::mt19937& random, std::size_t length) {
  using namespace std::string_literals;  // "\0"s: a NUL byte that the string keeps
  static const std::vector<std::string> pieces = {
      "\x1B",     "\x1B[",     "\x1BO",    "\x1B[<",    "\x1B[M",
      "\x1B[[",   "\x1B[?",    "\x1B\x1B", "1",         "12",
      ";",        ":",         "~",        "M",         "m",
      "u",        "<",         "$",        " ",         "99999999999999999999",
      "65;",      "-1",        "\xD0",     "\xBB",      "\xF0\x9F",
      "\xC3",     "\x7F",      "\0"s,      "\x1B[200~", "\x1B[201~",
      "\x1B[27;", "\x1B[<35;", "\x1BO5",   "\x1B[1;",
  };
  std::string bytes;
  std::uniform_int_distribution<int> choice(0, 3);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  while (bytes.size() < length) {
    if (choice(random) == 0)
      bytes += static_cast<char>(byte(random));
    else
      bytes += pieces[piece(random)];
  }
  return bytes;
}

// Feeds `bytes` in reads of random size; the gap before each read is mostly short, now and then
// longer than the Esc timeout, and sometimes the timeout is run on its own in between.
std::uint64_t feedRandomly(CheckedDecoder& decoder, std::mt19937& random, const std::string& bytes,
                           std::uint64_t now, std::uint64_t longestGap) {
  std::uniform_int_distribution<std::size_t> chunk(1, 40);
  std::uniform_int_distribution<std::uint64_t> gap(0, longestGap);
  std::uniform_int_distribution<int> coin(0, 7);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = std::min(chunk(random), bytes.size() - at);
    now += coin(random) == 0 ? gap(random) : gap(random) / 50;
    if (coin(random) == 0) decoder.expire(now);
    decoder.feed(std::string_view(bytes).substr(at, length), now);
    at += length;
  }
  return now;
}

// Mouse events as the known sequences expect them: the buttons a garbage press left held are
// not the known sequence's business.
std::vector<InputEvent> withoutHeldButtons(std::vector<InputEvent> events, const Known& known) {
  for (std::size_t i = 0; i < events.size() && i < known.events.size(); ++i)
    if (events[i].kind == known.events[i].kind && events[i].kind != InputKind::Key &&
        events[i].kind != InputKind::Paste)
      events[i].buttons = known.events[i].buttons;
  return events;
}

TEST(InputDecoderHostile, RandomStreamsGiveSoundEventsAndKnownKeysAfterThem) {
  constexpr std::uint32_t kSeeds = 3000;
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 random(seed);
    const auto setup =
        static_cast<DecoderSetup>(seed % static_cast<std::uint32_t>(DecoderSetup::kCount));
    const std::string context =
        "seed " + std::to_string(seed) + ", setup " + std::to_string(static_cast<int>(setup));
    SCOPED_TRACE(context);
    const std::string junk =
        garbage(random, std::uniform_int_distribution<std::size_t>(1, 600)(random));

    // A sequence straight after the garbage: it starts with Esc, which ends whatever unfinished
    // item the garbage left, unless the garbage ends in an Esc of its own (then the two are Alt
    // with the sequence) or left a paste open.
    const Known& known = knownSequences()[random() % knownSequences().size()];
    const bool joins = junk.back() == '\x1B' || junk.find("\x1B[200~") != std::string::npos;
    {
      CheckedDecoder decoder(context, setup);
      std::uint64_t now = feedRandomly(decoder, random, junk, 0, 400);
      if (::testing::Test::HasFatalFailure()) return;
      decoder.take();
      decoder.releaseModifiers();
      now = feedRandomly(decoder, random, known.bytes, now, 0);
      decoder.expire(now + kQuiet);
      if (::testing::Test::HasFatalFailure()) return;
      if (!joins) {
        std::vector<InputEvent> events = decoder.take();
        ASSERT_GE(events.size(), known.events.size()) << known.what << " " << describe(events);
        events.erase(events.begin(), events.end() - static_cast<long>(known.events.size()));
        EXPECT_EQ(describe(withoutHeldButtons(events, known)), describe(known.events))
            << known.what;
      }
    }

    // After a quiet time any sequence decodes as it would on a fresh decoder.
    const Known& later =
        random() % 2 == 0 ? known : plainSequences()[random() % plainSequences().size()];
    {
      CheckedDecoder decoder(context, setup);
      std::uint64_t now = feedRandomly(decoder, random, junk, 0, 1500);
      now += kQuiet;
      decoder.expire(now);
      if (::testing::Test::HasFatalFailure()) return;
      decoder.take();
      decoder.releaseModifiers();
      feedRandomly(decoder, random, later.bytes, now, 0);
      if (::testing::Test::HasFatalFailure()) return;
      const std::vector<InputEvent> events = decoder.take();
      EXPECT_EQ(describe(withoutHeldButtons(events, later)), describe(later.events)) << later.what;
      EXPECT_EQ(decoder.decoder().pendingBytes(), 0u);
    }
  }
}

// Pastes of megabytes, read as a terminal delivers them: each is handed on as one event, when it
// ends, its text cut at the longest a view can be given (so that the program refuses it whole);
// what the decoder holds meanwhile stays bounded. A paste whose end marker never comes ends
// after a quiet time.
TEST(InputDecoderHostile, EndlessPasteIsHandedOnOnceCutAtTheLongestText) {
  struct Row {
    const char* what;
    std::string unit;      // repeated to make the pasted bytes
    std::string unitText;  // the CP866 text one unit gives
  };
  const std::vector<Row> rows = {
      {"ASCII", "abcdefg", "abcdefg"},
      {"Cyrillic, whose characters the reads cut", "жук", std::string("жук"_cp866)},
      {"CR LF line breaks, which the reads cut", "x\r\n", "x\r"},
      {"characters CP866 lacks, which give no text", "€😀", ""},
  };
  constexpr std::size_t kUnits = 1 << 18;
  constexpr std::size_t kRead = 4093;  // odd, so that reads cut characters and line breaks
  for (const Row& row : rows) {
    for (const bool endMarker : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (endMarker ? ", ended" : ", never ended"));
      std::string stream;
      std::string expected;
      for (std::size_t i = 0; i < kUnits; ++i) {
        stream += row.unit;
        expected += row.unitText;
      }
      if (endMarker) stream += "\x1B[201~";
      expected.resize(std::min(expected.size(), InputDecoder::kMaxPasteText));
      CheckedDecoder decoder(row.what);
      decoder.feed("\x1B[200~", 0);
      std::uint64_t now = 0;
      bool handedOnEarly = false;  // something came before the paste's end
      for (std::size_t at = 0; at < stream.size(); at += kRead) {
        handedOnEarly = handedOnEarly || decoder.pastedBytes() != 0;
        decoder.feed(std::string_view(stream).substr(at, kRead), ++now);
        if (::testing::Test::HasFatalFailure()) return;
      }
      EXPECT_FALSE(handedOnEarly);
      decoder.expire(now + kQuiet);
      if (::testing::Test::HasFatalFailure()) return;
      const std::vector<InputEvent> events = decoder.take();
      ASSERT_EQ(events.size(), expected.empty() ? 0u : 1u);
      if (expected.empty()) continue;
      EXPECT_EQ(events[0].text.size(), expected.size());
      EXPECT_TRUE(events[0].text == expected) << "the pasted text differs";
      EXPECT_EQ(decoder.decoder().pendingBytes(), 0u);
    }
  }
}

// A paste that CP866 makes short enough for a text comes whole, however long it is as UTF-8.
TEST(InputDecoderHostile, APasteLongerAsUtf8ThanAsCp866ComesWhole) {
  std::string pasted;
  std::string expected;
  while (expected.size() + 2 < InputDecoder::kMaxPasteText) {
    pasted += "ж\n";
    expected += std::string("ж"_cp866) + "\r";
  }
  ASSERT_GT(pasted.size(), InputDecoder::kMaxPasteText);
  CheckedDecoder decoder("Cyrillic");
  const std::string stream = "\x1B[200~" + pasted + "\x1B[201~";
  for (std::size_t at = 0; at < stream.size(); at += 4096)
    decoder.feed(std::string_view(stream).substr(at, 4096), 1);
  const std::vector<InputEvent> events = decoder.take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].text == expected);
}

// Sequences that never end, and absurd numbers: the state stays small, and what follows the
// sequence's end arrives.
TEST(InputDecoderHostile, EndlessAndOverflowingSequences) {
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
  };
  const std::string megabyte(1 << 20, '1');
  std::string parameters;
  while (parameters.size() < (1 << 20)) parameters += "7;";
  std::string manyFields = "\x1B[<0";
  for (int i = 0; i < 1000; ++i) manyFields += ";5";
  const std::vector<Row> rows = {
      {"a megabyte of digits", "\x1B[" + megabyte + "~\x1B[A", {key(0x4800)}},
      {"a megabyte of parameters", "\x1B[" + parameters + "D\x1B[A", {key(0x4800)}},
      {"a megabyte of intermediates",
       "\x1B[" + std::string(1 << 20, '$') + "p\x1B[B",
       {key(0x5000)}},
      {"an SGR report with a thousand fields", manyFields + "M\x1B[A", {key(0x4800)}},
      {"an SGR report with numbers past every integer",
       "\x1B[<0;99999999999999999999999;99999999999999999999999M",
       {mouse(InputKind::MousePress, 32767, 32767, kButtonLeft)}},
      {"an SGR report with a button number past every integer",
       "\x1B[<99999999999999999999;5;5M\x1B[A",
       {key(0x4800)}},
      {"an SGR report at the largest cell",
       "\x1B[<0;32768;32768M",
       {mouse(InputKind::MousePress, 32767, 32767, kButtonLeft)}},
      {"an SGR report with zero coordinates", "\x1B[<0;0;0M\x1B[<0;1;0M\x1B[A", {key(0x4800)}},
      {"an SGR report with negative coordinates", "\x1B[<0;-5;-5M\x1B[A", {key(0x4800)}},
      {"an SGR report with empty fields", "\x1B[<;;M\x1B[A", {key(0x4800)}},
      {"a key number past every integer", "\x1B[99999999999999999999~\x1B[A", {key(0x4800)}},
      {"a CSI u code past Unicode", "\x1B[99999999999;5u\x1B[A", {key(0x4800)}},
      {"a legacy report of all zero bytes",
       std::string("\x1B[M\x20\x20\x20", 6) + "\x1B[A",
       {key(0x4800)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const std::size_t read : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      CheckedDecoder decoder(row.what);
      for (std::size_t at = 0; at < row.bytes.size(); at += read) {
        decoder.feed(std::string_view(row.bytes).substr(at, read), at / read);
        if (::testing::Test::HasFatalFailure()) return;
      }
      decoder.expire(kQuiet * 1000);
      if (::testing::Test::HasFatalFailure()) return;
      EXPECT_EQ(describe(decoder.take()), describe(row.events)) << "reads of " << read;
    }
  }
}

// A broken sequence is dropped whole, and what follows it is read afresh: neither eaten by the
// broken one nor typed as text.
TEST(InputDecoderHostile, BrokenSequencesNeitherEatNorTypeWhatFollows) {
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
  };
  const std::vector<Row> rows = {
      {"a legacy mouse report cut by a sequence", "\x1B[M\x1B[A", {key(0x4800)}},
      {"a legacy mouse report cut after one byte", "\x1B[M!\x1B[B", {key(0x5000)}},
      {"a legacy mouse report cut by a control key", "\x1B[M!!\r", {key(0x1C0D)}},
      // (After a lone number `$` is rxvt's Shift ending; after two it leads to the final.)
      {"a parameter after an intermediate", "\x1B[1;2$5;3Mq", {key(0x1071)}},
      {"a sign inside an SGR report", "\x1B[<0;-5;3Mq", {key(0x1071)}},
      {"a private marker inside the parameters", "\x1B[1;2<3Mq", {key(0x1071)}},
      {"a question mark after the parameters", "\x1B[5?~q", {key(0x1071)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const std::size_t read : {std::size_t{1}, row.bytes.size()}) {
      CheckedDecoder decoder(row.what);
      for (std::size_t at = 0; at < row.bytes.size(); at += read)
        decoder.feed(std::string_view(row.bytes).substr(at, read), at);
      decoder.expire(kQuiet * 1000);
      if (::testing::Test::HasFatalFailure()) return;
      EXPECT_EQ(describe(decoder.take()), describe(row.events)) << "reads of " << read;
    }
  }
}

}  // namespace
}  // namespace quorlane::testing
