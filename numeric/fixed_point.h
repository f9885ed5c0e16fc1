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
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "double_bits.h"
#include "extended.h"
#include "extended_pair.h"
#include "extended_triple.h"
#include "ties_to_even.h"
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

// 1/n on a Q0.128 word: (2^128 - 1) / n, truncated, is at most one unit below 2^128 / n
// (exactly one when n is a power of two, less otherwise).
constexpr Wide reciprocal(std::uint64_t n) {
    return ~Wide{0} / n;
}

// (numerator / denominator) 2^scale on a 64-bit word, truncated: less than a unit low. The
// series' coefficients, each on the scale that its place in the series needs.
constexpr std::uint64_t scaledRatio(std::uint64_t numerator, std::uint64_t denominator, int scale) {
    assert(std::bit_width(numerator) + scale <= 128);
    const Wide ratio = (Wide{numerator} << scale) / denominator;
    assert(highWord(ratio) == 0);
    return lowWord(ratio);
}

// c[0] - z (c[1] - z (c[2] - ...)) on 64-bit words, z on the scale 2^64 and the coefficients
// on the scale of the result; each term must outweigh the rest of its bracket, so that every
// bracket is positive. Within a unit per coefficient, when z <= 1/2. Nested at compile time
// rather than a loop: GCC schedules a kernel around a loop here worse, by some thirty
// instructions in the arctangent's fast path.
template <std::size_t count, std::size_t n = 0>
constexpr std::uint64_t alternatingSeries(std::uint64_t z,
                                          const std::array<std::uint64_t, count>& c) {
    if constexpr (n + 1 == count) {
        return c[n];
    } else {
        return c[n] - multiplyHigh(z, alternatingSeries<count, n + 1>(z, c));
    }
}

// c[0] + z (c[1] + z (c[2] + ...)) on 64-bit words, the same way; the sum must fit the word.
template <std::size_t count, std::size_t n = 0>
constexpr std::uint64_t positiveSeries(std::uint64_t z, const std::array<std::uint64_t, count>& c) {
    if constexpr (n + 1 == count) {
        return c[n];
    } else {
        return c[n] + multiplyHigh(z, positiveSeries<count, n + 1>(z, c));
    }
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

// A positive value as mantissa x 2^(exponent - 127), the mantissa's top bit set, within `error`
// units of its last bit: an argument or a partial result of a fast path.
struct Mantissa {
    Wide mantissa;
    int exponent;
    Wide error;
};

// |x| exactly, for a finite x other than zero.
constexpr Mantissa magnitudeOf(double x) {
    const DoubleParts parts = partsOf(x);
    assert(parts.significand != 0);
    const int width = std::bit_width(parts.significand);
    return {Wide{parts.significand} << (128 - width), parts.unitExponent + width - 1, 0};
}

// A value on a fixed-point word, within `error` units of the word's last bit. Which word (a
// Q0.128 or a Q1.127 one) its maker says.
struct FixedValue {
    Wide word;
    Wide error;
};

// x on the word whose value is word x 2^-scale (scale 128: Q0.128; 127: Q1.127), for
// 2^-scale <= x < 2^(128 - scale): from the word's last bit to its top. The word is truncated
// (a unit) and the error, brought to the word's units, gains less than a unit by being rounded
// down: two units more than x's own.
constexpr FixedValue fixedValueOf(const Mantissa& x, int scale) {
    const int shift = 127 - scale - x.exponent;
    assert(shift >= 0 && shift < 128);
    return {x.mantissa >> shift, (x.error >> shift) + 2};
}

// x^2 on a Q0.128 word for x below 1, from x's mantissa (whose own error it leaves to the
// caller): multiplyHigh's 3 units below the exact product and the shift's truncation make it
// less than 4 units low. Zero once x^2 is below 2^-128.
constexpr Wide squareOf(const Mantissa& x) {
    const Wide square = multiplyHigh(x.mantissa, x.mantissa);  // x^2 2^(-2 exponent + 126)
    const int shift = -2 * x.exponent - 2;
    assert(shift >= 0);
    return shift < 128 ? square >> shift : 0;
}

// x (1 - D) for the word d of D on Q0.128, 0 <= D < 1/2, where `dError` bounds what d's own
// error and the product's truncation (3 units) add, in units of x's mantissa: x / 2^128 times
// d's error is at most d's error. 1 - D is above 1/2, so normalising the product shifts it by
// one place at most. A d of zero means D below 8 units (the product that made d came to less
// than 4, and z was less than 4 units low), and x then stands for the result within those 8.
constexpr Mantissa timesOneMinus(const Mantissa& x, Wide d, Wide dError) {
    if (d == 0) {
        return {x.mantissa, x.exponent, x.error + 8};
    }
    const Wide value = multiplyHigh(x.mantissa, Wide{0} - d);  // top bit maybe clear
    const int shift = countLeadingZeros(value);
    return {value << shift, x.exponent - shift, (x.error + dError) << shift};
}

// The point of a table at the multiples i 2^shift of a word nearest the word (a tie goes up),
// and the word's distance from it, exactly: at most 2^(shift - 1), so its two's complement
// carries the sign for every shift up to 127.
struct TablePoint {
    std::uint64_t index;
    SignedWide offset;
};

constexpr TablePoint nearestTablePoint(Wide word, int shift) {
    assert(shift >= 1 && shift < 128);
    const auto index = static_cast<std::uint64_t>(((word >> (shift - 1)) + 1) >> 1);
    return {index, fromTwosComplement(word - (Wide{index} << shift))};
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
    assert(word != 0);
    const int shift = countLeadingZeros(word);
    return {negative, 127 - shift - scale, word << shift, error << shift};
}

// A positive value of a fast path as its result, with the result's sign.
constexpr WideApproximation approximationOf(const Mantissa& x, bool negative) {
    return {negative, x.exponent, x.mantissa, x.error};
}

// The nearest extended value to the approximation, and whether every value within its error
// rounds to the same: true unless the exact value may lie on the other side of a midpoint.
// The error must be far below 2^62 units, so that it cannot reach the next binade's midpoints.
inline Attempt roundApproximation(const WideApproximation& a) {
    std::uint64_t significand = highWord(a.significand);
    const std::uint64_t below = lowWord(a.significand);
    int exponent = a.exponent;
    if (roundsUp(significand, below) && ++significand == 0) {
        significand = extendedIntegerBit;
        ++exponent;
    }
    const Wide distance = below >= halfOfWord ? Wide{below - halfOfWord} : Wide{halfOfWord - below};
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

// The same for an odd function that is zero at zero (the sine, the arctangent, the arcsine),
// whose value at a zero of either sign is that zero.
inline extended oddFastOrAccurate(double x, WideApproximation (*fastApproximation)(double),
                                  Triple (*accurateValue)(double)) {
    if (x == 0) {
        return x;
    }
    return fastOrAccurate(x, fastApproximation, accurateValue);
}

}  // namespace varnosk::math
