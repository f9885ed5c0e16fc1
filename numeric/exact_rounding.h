#pragma once
// Rounding an exact rational to the extended format, once: to nearest, ties to even, with the
// extended exponent range (gradual underflow down to 2^-16445, infinity beyond the largest
// finite value). Entry and display fall back on it where powers of ten are no longer exact in
// extended arithmetic or a digit string no longer fits 64 bits.

#include <cstdint>
#include <string_view>

#include "big_unsigned.h"
#include "extended.h"

namespace varnosk {

// numerator / denominator x 2^binaryExponent, rounded to the nearest extended value.
// The numerator must not be zero, nor the denominator.
extended roundToExtended(BigUnsigned numerator, BigUnsigned denominator, long binaryExponent);

// |x| x 10^decimalExponent for a finite double x, rounded to the nearest extended value: what
// one extended multiplication (or division) by an exact power of ten gives, for every power.
extended scaleByPowerOfTen(double x, std::int64_t decimalExponent);

// digits x 10^decimalExponent for a string of decimal digits, rounded to the nearest extended
// value (zero when every digit is zero).
extended decimalToExtended(std::string_view digits, std::int64_t decimalExponent);

}  // namespace varnosk
