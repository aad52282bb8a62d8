// The six-byte real both ways: known values, rounding to nearest with ties to even, the carry
// into the exponent, both zeros, negatives, and what the format cannot hold.
#include "framework/streams/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace quorlane::testing {
namespace {

constexpr double kLargestReal48 = 0x1.FFFFFFFFFEp126;  // 2^127 × (1 - 2^-40)
constexpr double kSmallestReal48 = 0x1p-128;

TEST(Real48Test, KnownValuesConvertBothWays) {
  const struct {
    double value;
    Real48 bytes;
  } cases[] = {
      {1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {10.0, {0x84, 0x00, 0x00, 0x00, 0x00, 0x20}},
      {-10.0, {0x84, 0x00, 0x00, 0x00, 0x00, 0xA0}},
      {-1.5, {0x81, 0x00, 0x00, 0x00, 0x00, 0xC0}},
      {100.0, {0x87, 0x00, 0x00, 0x00, 0x00, 0x48}},
      {kSmallestReal48, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {kLargestReal48, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-kLargestReal48, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0.0, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toReal48(c.value), c.bytes) << c.value;
    EXPECT_EQ(fromReal48(c.bytes), c.value) << c.value;
  }
}

TEST(Real48Test, ValuesBetweenRealsRoundToTheNearest) {
  const struct {
    const char* name;
    double value;
    Real48 bytes;
  } cases[] = {
      // 0.1 has no exact form; the nearest is the run-time's familiar 7D CD CC CC CC 4C.
      {"one tenth", 0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {"123.456", 123.456, {0x87, 0xFE, 0xD4, 0x78, 0xE9, 0x76}},
      {"half a unit: to the even 0", 1.0 + 0x1p-40, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"a unit and a half: to the even 2", 1.0 + 0x3p-40, {0x81, 0x02, 0x00, 0x00, 0x00, 0x00}},
      {"just over half a unit: up", 1.0 + 0x1p-40 + 0x1p-52, {0x81, 0x01, 0x00, 0x00, 0x00, 0x00}},
      {"just under half a unit: down", 1.0 + 0x1p-40 - 0x1p-52, {0x81, 0, 0, 0, 0, 0}},
      {"rounding up into the next power of two", 2.0 - 0x1p-41, {0x82, 0, 0, 0, 0, 0}},
      {"a negative value rounds by its magnitude", -(1.0 + 0x3p-40), {0x81, 0x02, 0, 0, 0, 0x80}},
  };
  for (const auto& c : cases) EXPECT_EQ(toReal48(c.value), c.bytes) << c.name;
  // The six-byte form of 0.1 is within half a unit (2^-44 here) of it.
  EXPECT_NEAR(fromReal48({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}), 0.1, 0x1p-44);
}

TEST(Real48Test, ZeroAndWhatLiesBelowTheSmallestRealAreZero) {
  const Real48 zero{0, 0, 0, 0, 0, 0};
  EXPECT_EQ(toReal48(-0.0), zero) << "the format has one zero";
  EXPECT_EQ(toReal48(0x1p-129), zero);
  EXPECT_EQ(toReal48(-1e-40), zero);
  EXPECT_EQ(toReal48(std::numeric_limits<double>::denorm_min()), zero);
  // Exponent 0 is zero whatever the other bytes hold.
  EXPECT_EQ(fromReal48({0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}), 0.0);
  EXPECT_FALSE(std::signbit(fromReal48({0x00, 0, 0, 0, 0, 0x80})));
}

TEST(Real48Test, ValuesTheFormatCannotHoldAreRefused) {
  const double cases[] = {0x1p127, -0x1p127, 1e39, std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          // Rounds up to 2^127: a tie, and the largest fraction is odd.
                          0x1.FFFFFFFFFFp126};
  for (const double value : cases) EXPECT_EQ(toReal48(value), std::nullopt) << value;
}

TEST(Real48Test, EverySixByteRealSurvivesTheTripThroughADouble) {
  std::uint64_t seed = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    Real48 real{};
    for (std::size_t b = 0; b < real.size(); ++b)
      real[b] = static_cast<std::uint8_t>(seed >> (8 * b + 8));
    if (real[0] == 0) real[0] = 1;
    ASSERT_EQ(toReal48(fromReal48(real)), real) << "pattern " << i;
  }
}

}  // namespace
}  // namespace quorlane::testing
