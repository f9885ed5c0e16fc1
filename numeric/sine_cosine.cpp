#include "sine_cosine.h"

#include <array>
#include <bit>
#include <cassert>

#include "extended_triple.h"
#include "nearest_integer.h"
#include "tables/accurate_constants.h"
#include "tables/reduction_constants.h"
#include "tables/sine_cosine_table.h"

// Fast path, in integer fixed point. Errors are counted in units of the last bit of the word
// that holds a quantity; "u" is 2^-128.
//
// Reduction. Below 0.78 in magnitude the angle is its own reduced angle r, exactly. From there
// to 2^53, |x| = m 2^E with a 53-bit m and -53 <= E <= 0, and |x| 2/pi = m C 2^(E - 256) with C
// the first 256 bits of 2/pi: the product of m and C's four words, 309 bits, holds the integer
// k and the fraction f of |x| 2/pi, read 192 bits deep. The bits of 2/pi left out weigh less
// than m 2^(E - 256) <= 2^-203. k is rounded to nearest, so |f| <= 1/2 and r = f pi/2 lies
// within pi/4. No double below 2^53 lies closer than 2^-60.49 to a multiple of pi/2 (the
// continued fraction of pi/2 bounds it per binade), so |f| > 2^-61.2: the 192 bits keep at
// least 130 of f, and f's 128-bit mantissa is within 2 units of it. Times pi/2 (rounded to 128
// bits) it gives |r|'s mantissa R within 16 units: 2^-123 relative.
//
// Below 1/256 (i = 0): sin r = r (1 - D), D = z/3! - z^2/5! + ... + z^5/11!, z = r^2 < 2^-16,
// the first term on 128-bit words, the others (from z^2 on, below 2^-38.9) on 64-bit words at
// the scale 2^70, within 4 units there and so within 2^-100 once multiplied by z^2; the first
// term left out is below 2^-128.5. cos r = 1 - D', D' = z/2! - ... + z^6/12!, the same way at the
// scale 2^68 (within 2^-98; the term left out below 2^-148). Within 2^-97 of the value,
// relative.
//
// From 1/256 to pi/4 + 2^-123: with a = i/128 nearest |r| and t = |r| - a (|t| <= 2^-8),
// f(a + t) = P + Q t + sum over k >= 1 of (-1)^k z^k (P/(2k)! + Q t/(2k+1)!), z = t^2, where
// (P, Q) is (sin a, cos a) for the sine and (cos a, -sin a) for the cosine, from a table
// rounded to 128 bits. The terms P, Q t and z (P/2 + Q t/6) are formed on 128-bit words: 20 u
// (t carries R's 16 units), 5 u; the terms of z^2 to z^4 on 64-bit words: z^2 on the scale 2^95
// (within a unit), the sum in brackets on the scale 2^68 (within 5 units), their product on the
// scale 2^100 (within 7.5 units of it: 2^31 u); the terms from z^5 on weigh below 2^-101.8
// (2^26.2 u). The code uses 2^32 u, and the result is at least sin(2^-8), so within 2^-88 of it,
// relative: the fast path is certain for all but about one argument in 2^23 where the value is
// that small, and one in 2^31 where it is near 1 (2^-96 relative).
//
// Accurate path. The reduction adds |x| and the products kh Pj, kl Pj of ten 32-bit chunks of
// pi/2 into an exact expansion (error k 2^-319 <= 2^-266, relative to |r| >= 2^-60.49 below
// 2^-205) and rounds it to a triple; the Taylor series of sin to r^41 and of cos to r^42
// (remainders below 2^-187) are summed by Horner's rule in triple arithmetic (2^-185 per step).
// The code uses 2^-175. Why that suffices: the result is certain unless sin or cos of the
// double x lies within 2^-175 of its value from a midpoint between two extended values, 2^-110
// of a unit in the last place. Over the 2^63 doubles of the domain, the distances to the
// nearest midpoint behave as independent uniform draws (no argument is exact, by the
// Lindemann-Weierstrass theorem), so the chance that any one comes that close is about
// 2^63 2^-109 = 2^-46; the closest of the 2^34 arguments searched per function
// (tests/functions/hard_cases.h) lie 2^-37 to 2^-32 of an ulp from a midpoint, as that model
// expects.

namespace varnosk::math {

namespace {

using tables::halfPiChunks;

// The fast path's error bounds, in units of the last bit of the word each goes with, and the
// paragraph of the analysis above that gives each.
constexpr Wide reducedAngleError = 16;               // "Reduction": R within 16 units
constexpr Wide cosineOfTinyAngleError = 8;           // "Below 1/256": cos r = 1 within 2^-125
constexpr Wide cosineAtZeroError = Wide{1} << 31;    // "Below 1/256": cos r within 2^-97
constexpr Wide sineAtZeroTailError = Wide{1} << 28;  // "Below 1/256": D within 2^-100
constexpr Wide tablePointError = Wide{1} << 32;      // "From 1/256": the code uses 2^32 u

constexpr std::uint64_t factorial(int n) {
    std::uint64_t f = 1;
    for (int k = 2; k <= n; ++k) {
        f *= static_cast<std::uint64_t>(k);
    }
    return f;
}

// 2^scale / n! as a 64-bit word.
constexpr std::uint64_t scaledInverseFactorial(int n, int scale = 68) {
    return scaledRatio(1, factorial(n), scale);
}

// The series about 0 after their first term, on 64-bit words: for the sine
// 1/5! - z/7! + z^2/9! - z^3/11! on the scale 2^70, for the cosine
// 1/4! - z/6! + ... + z^4/12! on the scale 2^68 (each below 2^64).
constexpr std::array<std::uint64_t, 4> sineRest = {
    scaledInverseFactorial(5, 70), scaledInverseFactorial(7, 70), scaledInverseFactorial(9, 70),
    scaledInverseFactorial(11, 70)};
constexpr std::array<std::uint64_t, 5> cosineRest = {
    scaledInverseFactorial(4), scaledInverseFactorial(6), scaledInverseFactorial(8),
    scaledInverseFactorial(10), scaledInverseFactorial(12)};

// |r|, r's sign, and k mod 4.
struct ReducedAngle {
    Mantissa magnitude;
    bool negative;
    int quadrant;
};

// The 192 fraction bits and the two lowest integer bits of |x| 2/pi, for 0.78 <= |x| < 2^53.
ReducedAngle reduceByHalfPi(std::uint64_t m, int exponentOfUnit) {
    // The product m C, five words, the lowest first.
    const std::uint64_t* const c = tables::twoOverPiWords;
    std::uint64_t w[5];
    Wide carry = 0;
    for (int j = 0; j < 4; ++j) {
        const Wide p = product(m, c[3 - j]) + carry;
        w[j] = lowWord(p);
        carry = p >> 64;
    }
    w[4] = lowWord(carry);
    // The binary point lies 256 - E bits up; its 192 fraction bits start at 64 - E, in w[1].
    const int shift = -exponentOfUnit;  // 0 to 53
    assert(shift >= 0 && shift < 64);
    const auto bitsFrom = [&](int word) {
        return shift == 0 ? w[word] : (w[word] >> shift) | (w[word + 1] << (64 - shift));
    };
    std::uint64_t f2 = bitsFrom(3);
    std::uint64_t f1 = bitsFrom(2);
    std::uint64_t f0 = bitsFrom(1);
    int k = static_cast<int>((w[4] >> shift) & 3);
    // Round k to nearest: a fraction of a half or more belongs to the next multiple, from
    // which the angle lies below.
    const bool negative = (f2 >> 63) != 0;
    if (negative) {
        ++k;
        // 2^192 - f, three words.
        f0 = ~f0 + 1;
        f1 = ~f1 + (f0 == 0 ? 1 : 0);
        f2 = ~f2 + (f0 == 0 && f1 == 0 ? 1 : 0);
    }
    // |f|'s mantissa: its top 128 bits once normalised; |f| = M 2^(-128 - lz).
    Wide fraction;
    int leadingZeros;
    if (f2 != 0) {
        leadingZeros = std::countl_zero(f2);
        fraction = wide(f2, f1) << leadingZeros;
        if (leadingZeros != 0) {
            fraction |= f0 >> (64 - leadingZeros);
        }
    } else {
        // Below 2^-64; never below 2^-62 for a double (see the analysis above).
        leadingZeros = 64 + std::countl_zero(f1 | 1);
        fraction = wide(f1, f0) << (leadingZeros - 64);
    }
    // |r| = |f| pi/2, pi/2 = H / 2^127.
    Wide r = multiplyHigh(fraction, tables::halfPiFixed);
    int exponent = -leadingZeros;  // |r| = r 2^(exponent - 127) while r's top bit is set
    if ((r >> 127) == 0) {
        r <<= 1;
        --exponent;
    }
    return {{r, exponent, reducedAngleError}, negative, k & 3};
}

ReducedAngle reduce(double x) {
    if (x >= 0.78 || x <= -0.78) {
        const DoubleParts parts = partsOf(x);  // |x| = significand 2^unitExponent
        return reduceByHalfPi(parts.significand, parts.unitExponent);
    }
    return {magnitudeOf(x), false, 0};
}

// sin |r| (wantCosine false) or cos |r| for |r| < 1/256, by the series about 0.
WideApproximation seriesAtZero(const Mantissa& r, bool wantCosine) {
    const Wide z = squareOf(r);             // r^2 2^128
    const std::uint64_t z64 = highWord(z);  // z 2^64, below 2^48
    if (wantCosine) {
        // D' = z/2 - z^2 (1/4! - z/6! + ...), the bracket within 5 units of 2^-68.
        const Wide rest = Wide{alternatingSeries(z64, cosineRest)} << 60;
        const Wide d = multiplyHigh(z, (Wide{1} << 127) - multiplyHigh(z, rest));
        if (d == 0) {
            return {false, 0, Wide{1} << 127, cosineOfTinyAngleError};
        }
        return {false, -1, Wide{0} - d, cosineAtZeroError};
    }
    // D = z/3! - z^2 (1/5! - z/7! + ...), the bracket within 4 units of 2^-70.
    const Wide rest = Wide{alternatingSeries(z64, sineRest)} << 58;
    const Wide d = multiplyHigh(z, reciprocal(factorial(3)) - multiplyHigh(z, rest));
    return approximationOf(timesOneMinus(r, d, sineAtZeroTailError), false);
}

// sin |r| (wantCosine false) or cos |r| for 1/256 <= |r| <= pi/4 + 2^-123, about i/128.
WideApproximation seriesAtTablePoint(const Mantissa& r, bool wantCosine) {
    // |r| on a Q0.128 word (r < 1), within the mantissa's error and one unit, and a = i/128
    // nearest it.
    const TablePoint nearest = nearestTablePoint(fixedValueOf(r, 128).word, 121);
    const SignedWide& t = nearest.offset;  // |r| - a
    const tables::SineCosineFixed& entry = tables::sineCosineOf128ths[nearest.index];
    const Wide p = wantCosine ? entry.cosine : entry.sine;
    const Wide q = wantCosine ? entry.sine : entry.cosine;
    const bool qNegative = wantCosine;  // the derivative of cos is -sin
    // w = Q t, z = t^2.
    const SignedWide w{multiplyHigh(q, t.magnitude), qNegative != t.negative};
    const Wide z = multiplyHigh(t.magnitude, t.magnitude);
    // z (P/2 + Q t/6), on 128 bits: P/2 outweighs |Q t|/6 by a factor of 16 or more.
    const Wide wSixth = multiplyHigh(w.magnitude, reciprocal(6));
    const Wide a1 = w.negative ? (p >> 1) - wSixth : (p >> 1) + wSixth;
    const Wide first = multiplyHigh(z, a1);
    // z^2 (A2 - z A3 + z^2 A4), A_k = P/(2k)! + Q t/(2k+1)!, on 64-bit words at the scale 2^68:
    // each A_k is positive (P/(2k)! outweighs |Q t|/(2k+1)!), and so is the sum, below 2^-4.5.
    const std::uint64_t p64 = highWord(p);
    const std::uint64_t w64 = highWord(w.magnitude);
    const auto coefficient = [&](int k) {
        const std::uint64_t fromP = multiplyHigh(p64, scaledInverseFactorial(2 * k));
        const std::uint64_t fromW = multiplyHigh(w64, scaledInverseFactorial(2 * k + 1));
        return w.negative ? fromP - fromW : fromP + fromW;
    };
    const std::uint64_t z67 = lowWord(z >> 61);                   // z 2^67
    const std::uint64_t z95 = lowWord(multiplyHigh(z, z) >> 33);  // z^2 2^95
    const std::uint64_t zA3 = lowWord(product(z67, coefficient(3)) >> 67);
    const std::uint64_t zzA4 = lowWord(product(z95, coefficient(4)) >> 95);
    const std::uint64_t sum68 = coefficient(2) - zA3 + zzA4;
    const Wide tail = (product(z95, sum68) >> 63) << 28;  // z^2 (...) 2^128
    // P + Q t - z A1 + z^2 (...), all on Q0.128 words, modulo 2^128: the sum lies in (0, 1).
    const Wide value = p + twosComplement(w) - first + tail;
    return normalizedApproximation(value, 128, tablePointError, false);
}

// sin x (wantCosine false) or cos x, from the reduced angle and the quadrant.
WideApproximation fastApproximation(double x, bool wantCosine) {
    if (x == 0) {
        return {false, 0, Wide{1} << 127, 0};  // cos 0 = 1; the sine of zero never comes here
    }
    const ReducedAngle r = reduce(x);
    // sin(k pi/2 + r) cycles through sin r, cos r, -sin r, -cos r; cos is a quadrant ahead.
    const int quadrant = (r.quadrant + (wantCosine ? 1 : 0)) & 3;
    const bool cosineOfR = (quadrant & 1) != 0;
    WideApproximation v = r.magnitude.exponent <= -9 ? seriesAtZero(r.magnitude, cosineOfR)
                                                     : seriesAtTablePoint(r.magnitude, cosineOfR);
    // sin(-r) = -sin r; cos(-r) = cos r.
    const bool negativeQuadrant = (quadrant & 2) != 0;
    const bool negativeArgument = !wantCosine && x < 0;
    const bool negativeSine = !cosineOfR && r.negative;
    v.negative = (negativeQuadrant != negativeArgument) != negativeSine;
    return v;
}

// Added and subtracted, rounds an extended value below 2^62 to an integer.
constexpr extended integerRounding = 0x1p63;
// Added and subtracted, rounds an integer below 2^62 to a multiple of 2^32.
constexpr extended multipleOf2To32Rounding = 0x1.8p95;

// k = round(|x| 2/pi), both as an extended value and modulo 4.
struct Multiple {
    extended k;
    int quadrant;
};

Multiple nearestMultipleOfHalfPi(extended ax) {
    const extended t = ax * tables::twoOverPi;
    return {(t + integerRounding) - integerRounding, static_cast<int>(nearestInteger(t) & 3)};
}

// |x| - k pi/2 exactly but for the chunks of pi/2 beyond ten, rounded to a triple.
Triple reduceAccurate(extended ax, extended k) {
    if (k == 0) {
        return tripleOf(ax);
    }
    const extended kh = (k + multipleOf2To32Rounding) - multipleOf2To32Rounding;
    const extended kl = k - kh;
    ExactSum sum;
    sum.add(ax);
    for (const extended chunk : halfPiChunks) {
        sum.add(-(kh * chunk));
        sum.add(-(kl * chunk));
    }
    return sum.value();
}

Triple coefficient(int n, bool negative) {
    const Triple& c = tables::inverseFactorials[n];
    return negative ? -c : c;
}

// sin r = r (1 - r^2/3! + r^4/5! - ... + r^40/41!), |r| <= 0.79.
Triple sineSeries(const Triple& r) {
    const Triple z = r * r;
    Triple sum = coefficient(41, false);
    for (int n = 19; n >= 0; --n) {
        sum = sum * z + coefficient(2 * n + 1, n % 2 == 1);
    }
    return r * sum;
}

// cos r = 1 - r^2/2! + ... + r^42/42!, |r| <= 0.79.
Triple cosineSeries(const Triple& r) {
    const Triple z = r * r;
    Triple sum = coefficient(42, true);
    for (int n = 20; n >= 0; --n) {
        sum = sum * z + coefficient(2 * n, n % 2 == 1);
    }
    return sum;
}

Triple accurateValue(double x, bool wantCosine) {
    const extended ax = magnitude(x);
    const Multiple multiple = nearestMultipleOfHalfPi(ax);
    const Triple r = reduceAccurate(ax, multiple.k);
    const int quadrant = (multiple.quadrant + (wantCosine ? 1 : 0)) & 3;
    const Triple v = (quadrant & 1) != 0 ? cosineSeries(r) : sineSeries(r);
    const bool negate = ((quadrant & 2) != 0) != (!wantCosine && x < 0);
    return negate ? -v : v;
}

}  // namespace

WideApproximation sineFastApproximation(double x) {
    return fastApproximation(x, false);
}

WideApproximation cosineFastApproximation(double x) {
    return fastApproximation(x, true);
}

Triple sineAccurateValue(double x) {
    return accurateValue(x, false);
}

Triple cosineAccurateValue(double x) {
    return accurateValue(x, true);
}

extended correctlyRoundedSine(double x) {
    return oddFastOrAccurate(x, sineFastApproximation, sineAccurateValue);
}

extended correctlyRoundedCosine(double x) {
    return fastOrAccurate(x, cosineFastApproximation, cosineAccurateValue);
}

}  // namespace varnosk::math
