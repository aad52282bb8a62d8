// Decoder cases as data: the bytes a terminal sends and the events they must give, checked in
// one read, byte by byte and cut in two at every point, each run ended by the Esc timeout.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "input_events.h"
#include "terminal/input_decoder.h"

namespace quorlane::testing {

inline constexpr std::uint64_t kLater = 10'000;  // long after every timeout

// The bytes in one read, then the timeout.
inline std::vector<InputEvent> decodeWhole(InputDecoder& decoder, const std::string& bytes) {
  std::vector<InputEvent> out;
  decoder.feed(bytes, 0, out);
  decoder.expire(kLater, out);
  return out;
}

// The bytes in reads of one byte each, all within the timeout.
inline std::vector<InputEvent> decodeBytewise(InputDecoder& decoder, const std::string& bytes) {
  std::vector<InputEvent> out;
  for (std::size_t i = 0; i < bytes.size(); ++i) decoder.feed(bytes.substr(i, 1), i, out);
  decoder.expire(kLater, out);
  return out;
}

struct DecodedRow {
  std::string what;                // what was pressed, or what the terminal answered
  std::string bytes;               // what the terminal sends
  std::vector<InputEvent> events;  // what the program must get
};

// `make` gives each run a decoder set up as the rows need.
inline void expectDecoded(
    const std::vector<DecodedRow>& rows,
    const std::function<InputDecoder()>& make = [] { return InputDecoder(); }) {
  for (const DecodedRow& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string expected = describe(row.events);
    InputDecoder whole = make();
    EXPECT_EQ(describe(decodeWhole(whole, row.bytes)), expected) << "in one read";
    InputDecoder bytewise = make();
    EXPECT_EQ(describe(decodeBytewise(bytewise, row.bytes)), expected) << "byte by byte";
    for (std::size_t cut = 1; cut < row.bytes.size(); ++cut) {
      InputDecoder split = make();
      std::vector<InputEvent> out;
      split.feed(row.bytes.substr(0, cut), 0, out);
      split.feed(row.bytes.substr(cut), 5, out);
      split.expire(kLater, out);
      EXPECT_EQ(describe(out), expected) << "cut after " << cut;
    }
  }
}

}  // namespace quorlane::testing
