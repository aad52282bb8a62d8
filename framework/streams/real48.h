// The six-byte real of the old run-time libraries, as streams store it: byte 0 the exponent,
// biased by 129 (0 means the value is zero), bytes 1 to 5 a 40-bit little-endian word whose top
// bit is the sign and whose lower 39 bits are the fraction behind a hidden leading 1. So the
// value is ±2^(exponent-129) × (1 + fraction/2^39): about 11 to 12 decimal digits, magnitudes
// from 2^-128 (about 2.9e-39) to just below 2^127 (about 1.7e38).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quorlane {

using Real48 = std::array<std::uint8_t, 6>;

// `value` rounded to the nearest six-byte real (ties to the even fraction). Magnitudes below
// the smallest one, and both zeros, give zero; none for infinities, NaNs and magnitudes that
// round to 2^127 or above, which the format cannot hold.
std::optional<Real48> toReal48(double value);
// The six-byte real as a double, exactly (every six-byte real is a double).
double fromReal48(const Real48& real);

}  // namespace quorlane
