#include "arctangent.h"

#include <array>

#include "nearest_integer.h"
#include "tables/accurate_constants.h"
#include "tables/arctangent_table.h"
#include "tables/reduction_constants.h"

// Fast path, in integer fixed point; "u" is 2^-128.
//
// The argument v: |x| itself up to 1, exactly; beyond 1, 1/|x| from two words of long division,
// within 2 units of its 128-bit mantissa, and then atan |x| = pi/2 - atan v.
//
// Below 2^-9 (i = 0): atan v = v (1 - D), D = z/3 - z^2/5 + ... - z^5/11, z = v^2 < 2^-18, the
// first term on 128-bit words and the others (below 2^-38.3) on 64-bit words at the scale 2^66,
// within 4 units there and so within 2^-101 once multiplied by z^2; the first term left out is
// below 2^-111.7.
//
// From 2^-9 to 1: with b = i/256 nearest v, atan v = atan b + atan u, u = (v - b) / (1 + v b),
// |u| <= 2^-9. v - b is exact on a Q1.127 word when v is (and otherwise carries v's error);
// 1 + v b is exact but for its last unit; its reciprocal comes from a 64-bit quotient and one
// Newton step on 128-bit words, within 2^-123; so u is within 4 units of its Q1.127 word.
// atan u = u - u z/3 + u z^2 (1/5 - z/7 + z^2/9 - z^3/11), z = u^2 <= 2^-18: the first two terms
// on 128-bit words (within 12 u with u's own error), the rest on 64-bit words at the scale
// 2^108 (within 4 units of it, 2^22 u); the first term left out is below 2^-120. With atan b
// rounded to 128 bits the value is within 2^23 u of atan v, at least 2^-9: 2^-96 relative.
//
// Beyond 1, pi/2 (rounded to 128 bits) less atan v on Q1.127 words adds a unit; the value is at
// least pi/4, so the bound holds with room.
//
// Accurate path. The same reduction in triple arithmetic (the quotient by long division),
// eleven terms of the series (remainder below 2^-198 |u|) and atan b in three words: within
// 2^-183. The code uses 2^-175; why that suffices is argued in sine_cosine.cpp.

namespace varnosk::math {

namespace {

// The fast path's error bounds, in units of the last bit of the word each goes with, and the
// paragraph of the analysis above that gives each.
constexpr Wide seriesAtZeroTailError = Wide{1} << 28;  // "Below 2^-9": D within 2^-101
constexpr Wide tablePointError = Wide{1} << 23;        // "From 2^-9 to 1": within 2^23 u

// 1 / |x| for |x| > 1, from the 53-bit significand by long division in two 64-bit steps.
Mantissa reciprocalOf(const Mantissa& x) {
    const std::uint64_t divisor = highWord(x.mantissa);  // the significand, exactly
    // (2^127 - 1) 2^64 / divisor: 2^191 / divisor within 2 units, in (2^127, 2^128).
    const QuotientAndRemainder first =
        divideWide((std::uint64_t{1} << 63) - 1, ~std::uint64_t{0}, divisor);
    const QuotientAndRemainder second = divideWide(first.remainder, 0, divisor);
    // |x| = divisor 2^(exponent - 63): 1/|x| = (2^191 / divisor) 2^(-128 - exponent).
    return {wide(first.quotient, second.quotient), -1 - x.exponent, 3};
}

// The series' brackets 1/5 - z/7 + z^2/9 - z^3/11: about 0 on the scale 2^66, about a table
// point on the scale 2^64.
constexpr std::array<std::uint64_t, 4> seriesAtZeroRest = {
    scaledRatio(1, 5, 66), scaledRatio(1, 7, 66), scaledRatio(1, 9, 66), scaledRatio(1, 11, 66)};

constexpr std::array<std::uint64_t, 4> seriesAtTablePointRest = {
    scaledRatio(1, 5, 64), scaledRatio(1, 7, 64), scaledRatio(1, 9, 64), scaledRatio(1, 11, 64)};

// atan v for v < 2^-9 by the series about 0; returns the value as mantissa and exponent.
Mantissa seriesAtZero(const Mantissa& v) {
    const Wide z = squareOf(v);
    // D = z/3 - z^2 (1/5 - z/7 + z^2/9 - z^3/11), the bracket on 64-bit words at the scale 2^66
    // (within 4 units there); the terms left out weigh below 2^-111 of D.
    const Wide tail = Wide{alternatingSeries(highWord(z), seriesAtZeroRest)} << 62;
    const Wide d = multiplyHigh(z, reciprocal(3) - multiplyHigh(z, tail));
    return timesOneMinus(v, d, seriesAtZeroTailError);
}

// atan v for 2^-9 <= v <= 1 about i/256, on a Q0.128 word, and its error in units.
FixedValue seriesAtTablePoint(const Mantissa& v) {
    // v on a Q1.127 word (v may be 1), and b = i/256 nearest it.
    const FixedValue fixed = fixedValueOf(v, 127);
    const Wide value = fixed.word;
    const TablePoint nearest = nearestTablePoint(value, 119);
    const std::uint64_t i = nearest.index;
    const SignedWide& n = nearest.offset;  // v - b
    Wide u = 0;                            // |u| on a Q1.127 word
    if (n.magnitude != 0) {
        // 1 + v b on a Q2.126 word: v b = value i / 2^9 in Q1.127 units, halved.
        const Wide vb = ((value >> 8) * i + (((value & 0xFF) * i) >> 8)) >> 1;
        const Wide denominator = (Wide{1} << 126) + vb;  // in [2^126, 2^127): 1 <= 1 + v b < 2
        // Its reciprocal: 2^126 / (denominator / 2^63), a 64-bit quotient, then a Newton step
        // y (2 - d y) on 128-bit words.
        const std::uint64_t top = lowWord(denominator >> 63);  // in [2^63, 2^64)
        const Wide estimate =
            Wide{divideWide((std::uint64_t{1} << 63) - 1, ~std::uint64_t{0}, top).quotient}
            << 64;                                                     // 1/(1 + v b) 2^128
        const Wide product = multiplyHigh(denominator, estimate);      // d y 2^126
        const Wide correction = (Wide{1} << 127) - product;            // (2 - d y) 2^126
        const Wide inverse = multiplyHigh(estimate, correction) << 2;  // y 2^128
        u = multiplyHigh(n.magnitude, inverse);
    }
    // atan u = u - u z/3 + u z^2 T on Q0.128 words, z = u^2.
    const Wide u128 = u << 1;
    const Wide z = multiplyHigh(u128, u128);
    const Wide uz = multiplyHigh(u128, z);
    const Wide third = multiplyHigh(uz, reciprocal(3));
    const std::uint64_t t = alternatingSeries(highWord(z), seriesAtTablePointRest);
    const std::uint64_t uzz = lowWord(multiplyHigh(uz, z) >> 20);  // u z^2 2^108
    const Wide tail = Wide{multiplyHigh(uzz, t)} << 20;
    const Wide atanU = u128 - third + tail;
    const Wide atanB = tables::arctangentFixed[i];
    const Wide sum = n.negative ? atanB - atanU : atanB + atanU;
    // v's own error moves v - b, and so u and atan u, by as much at most.
    return {sum, tablePointError + 2 * fixed.error};
}

// atan u for |u| <= 2^-9 + 2^-60: u (1 - u^2/3 + ... - u^18/19 + u^20/21).
Triple arctangentSeries(const Triple& u) {
    const Triple z = u * u;
    Triple sum = tables::oddReciprocals[10];
    for (int n = 9; n >= 0; --n) {
        const Triple& c = tables::oddReciprocals[n];
        sum = sum * z + (n % 2 == 1 ? -c : c);
    }
    return u * sum;
}

}  // namespace

Triple arctangentOfFraction(const Triple& t) {
    const int i = static_cast<int>(nearestInteger(t.hi * 256));
    const extended b = static_cast<extended>(i) * 0x1p-8;
    const Triple u = (t - tripleOf(b)) / (t * b + tripleOf(1));
    return tables::arctangentOf256ths[i] + arctangentSeries(u);
}

Triple arctangentOfReciprocal(const Triple& t) {
    return tables::halfPiTriple - arctangentOfFraction(t);
}

extended correctlyRoundedArctangent(double x) {
    return oddFastOrAccurate(x, arctangentFastApproximation, arctangentAccurateValue);
}

WideApproximation arctangentFastApproximation(double x) {
    const Mantissa magnitude = magnitudeOf(x);
    const bool beyondOne = magnitude.exponent >= 0 &&
                           !(magnitude.exponent == 0 && magnitude.mantissa == Wide{1} << 127);
    const Mantissa v = beyondOne ? reciprocalOf(magnitude) : magnitude;
    const bool negative = x < 0;
    if (v.exponent <= -10) {
        const Mantissa a = seriesAtZero(v);
        if (!beyondOne) {
            return approximationOf(a, negative);
        }
        // pi/2 - atan v on Q1.127 words; an atan v below the word's last bit leaves the word 0.
        const FixedValue small = a.exponent > -128 ? fixedValueOf(a, 127) : FixedValue{0, 2};
        return normalizedApproximation(tables::halfPiFixed - small.word, 127, small.error,
                                       negative);
    }
    const FixedValue a = seriesAtTablePoint(v);
    if (!beyondOne) {
        return normalizedApproximation(a.word, 128, a.error, negative);
    }
    return normalizedApproximation(tables::halfPiFixed - (a.word >> 1), 127, a.error / 2 + 2,
                                   negative);
}

Triple arctangentAccurateValue(double x) {
    const extended ax = magnitude(x);
    // A raw comparison: the callers keep NaN out, so |x| is always ordered.
    const Triple v = ax <= 1 ? arctangentOfFraction(tripleOf(ax))
                             : arctangentOfReciprocal(tripleOf(1) / tripleOf(ax));
    return x < 0 ? -v : v;
}

}  // namespace varnosk::math
