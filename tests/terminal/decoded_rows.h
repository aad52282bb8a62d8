// Decoder cases as data: the bytes a terminal sends and the events they must give, checked in
// one read, byte by byte and cut in two at every point, each run ended by the Esc timeout.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input_events.h"
#include "terminal/input_decoder.h"

namespace quorlane::testing {

struct DecodedRow {
  const char* what;                // what was pressed, or what the terminal answered
  std::string bytes;               // what the terminal sends
  std::vector<InputEvent> events;  // what the program must get
};

inline void expectDecoded(const std::vector<DecodedRow>& rows,
                          const std::function<void(InputDecoder&)>& setUp = {}) {
  constexpr std::uint64_t kLater = 10'000;  // long after every timeout
  auto run = [&](const std::string& bytes, std::size_t readSize) {
    InputDecoder decoder;
    if (setUp) setUp(decoder);
    std::vector<InputEvent> out;
    for (std::size_t at = 0; at < bytes.size(); at += readSize)
      decoder.feed(bytes.substr(at, readSize), 0, out);
    decoder.expire(kLater, out);
    return describe(out);
  };
  for (const DecodedRow& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string expected = describe(row.events);
    EXPECT_EQ(run(row.bytes, row.bytes.size()), expected) << "in one read";
    EXPECT_EQ(run(row.bytes, 1), expected) << "byte by byte";
    for (std::size_t cut = 1; cut < row.bytes.size(); ++cut) {
      InputDecoder decoder;
      if (setUp) setUp(decoder);
      std::vector<InputEvent> out;
      decoder.feed(row.bytes.substr(0, cut), 0, out);
      decoder.feed(row.bytes.substr(cut), 5, out);
      decoder.expire(kLater, out);
      EXPECT_EQ(describe(out), expected) << "cut after " << cut;
    }
  }
}

}  // namespace quorlane::testing
