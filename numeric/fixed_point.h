#pragma once
// Fixed-point arithmetic in 128-bit and 64-bit integer words, for the fast paths of the
// correctly rounded functions.
//
// A fast path keeps its value as an integer with an implied scale (Q0.128: the word is the value
// times 2^128; Q1.127: times 2^127) and an error bound in units of the word's last bit. Integer
// products and sums cost the same on every processor and with either extended arithmetic, and
// each truncation is a plain bound: that is what makes them fast in the software build and
// easy to prove. The result is rounded to the extended format once, at the end, by
// roundApproximation, which also tells whether the error bound leaves that rounding certain.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "extended.h"
#include "extended_pair.h"
#include "extended_triple.h"
#include "wide_integer.h"

namespace varnosk::math {

// (a b) / 2^128, from 0 to 3 below the exact value: the high words' product in full, the high
// words of the two cross products, and no product of the low words.
constexpr Wide multiplyHigh(Wide a, Wide b) {
    const std::uint64_t aHigh = highWord(a);
    const std::uint64_t aLow = lowWord(a);
    const std::uint64_t bHigh = highWord(b);
    const std::uint64_t bLow = lowWord(b);
    return product(aHigh, bHigh) + (product(aHigh, bLow) >> 64) + (product(aLow, bHigh) >> 64);
}

// (a b) / 2^64, up to 1 below the exact value.
constexpr std::uint64_t multiplyHigh(std::uint64_t a, std::uint64_t b) {
    return highWord(product(a, b));
}

// (a b) / 2^128 for a word times a 64-bit integer, up to 1 below: exact but for the truncation.
constexpr Wide multiplyHigh(Wide a, std::uint64_t b) {
    return (product(highWord(a), b) + (product(lowWord(a), b) >> 64)) >> 64;
}

// c[0] - z (c[1] - z (c[2] - ...)) on 64-bit words, z on the scale 2^64 and the coefficients
// on the scale of the result; each term must outweigh the rest of its bracket, so that every
// bracket is positive. Within a unit per coefficient, when z <= 1/2.
template <std::size_t count>
constexpr std::uint64_t alternatingSeries(std::uint64_t z,
                                          const std::array<std::uint64_t, count>& c) {
    std::uint64_t sum = c[count - 1];
    for (std::size_t n = count - 1; n-- > 0;) {
        sum = c[n] - multiplyHigh(z, sum);
    }
    return sum;
}

// c[0] + z (c[1] + z (c[2] + ...)) on 64-bit words, the same way; the sum must fit the word.
template <std::size_t count>
constexpr std::uint64_t positiveSeries(std::uint64_t z, const std::array<std::uint64_t, count>& c) {
    std::uint64_t sum = c[count - 1];
    for (std::size_t n = count - 1; n-- > 0;) {
        sum = c[n] + multiplyHigh(z, sum);
    }
    return sum;
}

// A signed fixed-point value as magnitude and sign, for the few quantities that change sign
// (the distance to a table point, a correction).
struct SignedWide {
    Wide magnitude;
    bool negative;
};

// The value as a two's complement word: sums of terms with different signs are then plain
// additions modulo 2^128, exact as long as the true sum fits.
constexpr Wide twosComplement(const SignedWide& x) {
    return x.negative ? Wide{0} - x.magnitude : x.magnitude;
}

constexpr SignedWide fromTwosComplement(Wide x) {
    return (x >> 127) != 0 ? SignedWide{Wide{0} - x, true} : SignedWide{x, false};
}

// A fast path's result: (-1)^negative x significand x 2^(exponent - 127), with the significand's
// top bit set, within `error` units of its last bit of the exact value.
struct WideApproximation {
    bool negative = false;
    int exponent = 0;
    Wide significand = 0;
    Wide error = 0;
};

// A non-negative word with its value's binary exponent (value = word x 2^-scale), normalised so
// that the top bit is set; the error in units of the word's last bit grows with the shift.
constexpr WideApproximation normalizedApproximation(Wide word, int scale, Wide error,
                                                    bool negative) {
    const int shift = countLeadingZeros(word);
    return {negative, 127 - shift - scale, word << shift, error << shift};
}

// The nearest extended value to the approximation, and whether every value within its error
// rounds to the same: true unless the exact value may lie on the other side of a midpoint.
// The error must be far below 2^62 units, so that it cannot reach the next binade's midpoints.
inline Attempt roundApproximation(const WideApproximation& a) {
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    std::uint64_t significand = highWord(a.significand);
    const std::uint64_t below = lowWord(a.significand);
    int exponent = a.exponent;
    const bool up = below > half || (below == half && (significand & 1) != 0);
    if (up && ++significand == 0) {
        significand = half;
        ++exponent;
    }
    const Wide distance = below >= half ? Wide{below - half} : Wide{half - below};
    const auto signAndExponent = static_cast<std::uint16_t>((a.negative ? extendedSignBit : 0) |
                                                            (exponent + extendedExponentBias));
    return {extendedFromBits({signAndExponent, significand}), distance > a.error};
}

// A function's correctly rounded value at x: the fast path's when its rounding is certain, the
// accurate path's otherwise.
inline extended fastOrAccurate(double x, WideApproximation (*fastApproximation)(double),
                               Triple (*accurateValue)(double)) {
    const Attempt fast = roundApproximation(fastApproximation(x));
    return fast.certain ? fast.value
                        : roundToNearest(accurateValue(x), accurateRelativeBound).value;
}

}  // namespace varnosk::math
