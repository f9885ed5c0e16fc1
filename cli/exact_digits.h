#pragma once
// Values written so that they are identified exactly, the same on every system: the digits that
// C's printf gives with "%.17g" for a double and "%.21Lg" for an extended value, from the exact
// binary value rounded once to that many significant digits (ties to even). The C library's own
// printf is not used, since MinGW's and emscripten's do not all round exactly, nor know the
// extended format where long double is another. Extended values come as their bits
// (numeric/extended_bits.h), as the trace keeps them, never as the arithmetic's type.

#include <cstdint>
#include <string>

#include "numeric/extended_bits.h"

namespace varnosk::cli {

// Enough digits to tell every double, and every extended value, from its neighbours.
inline constexpr int doubleDigits = 17;
inline constexpr int extendedDigits = 21;

// "%.<digits>g": fixed notation for decimal exponents -4 to digits - 1, else d.ddde+XX; trailing
// zeros dropped; "inf", "-inf", "nan" and "-nan" as glibc writes them.
std::string generalDigits(double value, int digits = doubleDigits);
std::string generalDigits(ExtendedBits bits, int digits = extendedDigits);

// The bit patterns in hexadecimal: "400921FB54442D28", and "3FF7 B60B60B60B60B60B" (the sign and
// biased exponent, then the significand).
std::string bitsText(double value);
std::string bitsText(ExtendedBits bits);

}  // namespace varnosk::cli
