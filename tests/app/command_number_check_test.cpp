// The command-number checks on made-up headers: each finds the number at fault, and nothing in
// headers that keep apart.
#include "app/command_number_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quorlane::testing {
namespace {

constexpr std::uint16_t kLow[] = {1, 2, 5};
constexpr CommandRange kLowRanges[] = {{0, 9}};
constexpr std::uint16_t kHigh[] = {300, 301};
constexpr CommandRange kHighRanges[] = {{10, 19}, {300, 399}};
constexpr std::uint16_t kHighTakingFive[] = {300, 5};
constexpr CommandRange kHighTakingFiveRanges[] = {{5, 5}, {300, 399}};
constexpr std::uint16_t kTwiceTwelve[] = {12, 300, 12};
constexpr CommandRange kRangesMeetingAtNine[] = {{9, 19}, {300, 399}};
constexpr std::uint16_t kStray[] = {300, 450};

TEST(CommandNumberCheck, FindsTheFirstNumberAtFault) {
  struct Case {
    const char* name;
    std::vector<CommandHeader> headers;
    int shared;       // the number two commands share
    int stray;        // the command outside its header's ranges
    int sharedRange;  // the number two headers' ranges both hold
  };
  const int none = kNoCommandNumber;
  const Case cases[] = {
      {"apart", {{kLow, kLowRanges}, {kHigh, kHighRanges}}, none, none, none},
      {"one number in two headers",
       {{kLow, kLowRanges}, {kHighTakingFive, kHighTakingFiveRanges}},
       5,
       none,
       5},
      {"one number twice in a header",
       {{kLow, kLowRanges}, {kTwiceTwelve, kHighRanges}},
       12,
       none,
       none},
      {"outside its ranges", {{kLow, kLowRanges}, {kStray, kHighRanges}}, none, 450, none},
      {"ranges that meet", {{kLow, kLowRanges}, {kHigh, kRangesMeetingAtNine}}, none, none, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sharedCommandNumber(c.headers), c.shared);
    EXPECT_EQ(strayCommandNumber(c.headers), c.stray);
    EXPECT_EQ(sharedRangeNumber(c.headers), c.sharedRange);
  }
}

}  // namespace
}  // namespace quorlane::testing
