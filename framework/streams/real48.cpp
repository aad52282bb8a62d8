// The six-byte real to and from a double, through the bits of the double's own format.
#include "framework/streams/real48.h"

#include <bit>
#include <cmath>

namespace quorlane {

namespace {

constexpr int kRealBias = 129;
constexpr int kDoubleBias = 1023;
constexpr int kDoubleFractionBits = 52;
constexpr int kRealFractionBits = 39;
constexpr int kDroppedBits = kDoubleFractionBits - kRealFractionBits;
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 39;  // of the 40-bit word

}  // namespace

std::optional<Real48> toReal48(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<int>((bits >> kDoubleFractionBits) & 0x7FF);
  Real48 real{};
  // Zeros and the double's subnormals, far below the smallest six-byte real.
  if (biased == 0) return real;
  std::uint64_t mantissa = (bits & ((std::uint64_t{1} << kDoubleFractionBits) - 1)) |
                           (std::uint64_t{1} << kDoubleFractionBits);
  int exponent = biased - kDoubleBias;
  // Round the 53-bit mantissa to 40 bits, to nearest, ties to even.
  const std::uint64_t dropped = mantissa & ((std::uint64_t{1} << kDroppedBits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (kDroppedBits - 1);
  mantissa >>= kDroppedBits;
  if (dropped > half || (dropped == half && (mantissa & 1) != 0)) ++mantissa;
  if (mantissa >> (kRealFractionBits + 1) != 0) {
    // 1.111...1 rounded up to 10.000...0: the next power of two.
    mantissa >>= 1;
    ++exponent;
  }
  const int realExponent = exponent + kRealBias;
  if (realExponent > 0xFF) return std::nullopt;
  if (realExponent < 1) return real;
  std::uint64_t word = mantissa & (kSignBit - 1);
  if (negative) word |= kSignBit;
  real[0] = static_cast<std::uint8_t>(realExponent);
  for (std::size_t i = 1; i < real.size(); ++i) {
    real[i] = static_cast<std::uint8_t>(word & 0xFF);
    word >>= 8;
  }
  return real;
}

double fromReal48(const Real48& real) {
  if (real[0] == 0) return 0.0;
  std::uint64_t word = 0;
  for (std::size_t i = real.size() - 1; i >= 1; --i) word = (word << 8) | real[i];
  const std::uint64_t mantissa = (word & (kSignBit - 1)) | kSignBit;
  const double magnitude =
      std::ldexp(static_cast<double>(mantissa), real[0] - kRealBias - kRealFractionBits);
  return (word & kSignBit) != 0 ? -magnitude : magnitude;
}

}  // namespace quorlane
