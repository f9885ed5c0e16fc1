#include "arcsine.h"

#include <array>
#include <bit>

#include "arctangent.h"
#include "extended_triple.h"
#include "tables/accurate_constants.h"
#include "tables/arcsine_table.h"
#include "tables/reduction_constants.h"
#include "wide_square_root.h"

// Fast path, in integer fixed point; "u" is 2^-128.
//
// The kernel asin y, 0 <= y <= 1/2 + 2^-120, for y = |x| itself (exactly) or, beyond 1/2, for
// y = sqrt(w), w = (1 - |x|)/2, and asin |x| = pi/2 - 2 asin y. 1 - |x| is exact (Sterbenz) and so
// is its half w; its root comes from the integer root of w's significand and one step of long
// division, within 2 units of its 128-bit mantissa: 2^-126.
//
// Below 1/256 (i = 0): asin y = y (1 + D), D = z/6 + 3z^2/40 + 5z^3/112 + ... + 143z^7/10240,
// z = y^2 < 2^-16, the first term on 128-bit words and the others (below 2^-35.7) on 64-bit
// words at the scale 2^67, within 6 units there and so within 2^-96 once multiplied by z^2; the
// first term left out is below 2^-134.
//
// From 1/256: with c = i/128 nearest y and h = y - c (|h| <= 2^-8), the Taylor polynomial of
// asin about c to degree 13 (numeric/tables/arcsine_table.h bounds what it leaves out: below
// 2^-103.5, 2^23.6 u): a0 on a Q0.128 word and a1 to a4 on Q2.126 words (within 16 u), and the
// terms from h^5 on on 64-bit words, as a polynomial in 256 h with the coefficients scaled to
// match, within 5 units of 2^-62 there and so within 2^-101.7 once multiplied by h^5
// (2^28.3 u). With y's own error (times at most 1.16, the slope) the value is within 2^30 u of
// asin y, at least 2^-8: 2^-90 relative.
//
// Beyond 1/2, pi/2 (rounded to 128 bits) less 2 asin y on Q1.127 words: the same bound in units,
// and the value is at least pi/6.
//
// Accurate path: 1 - x^2 is exact in three words (x^2 is an exact pair), its square root is
// refined twice by Newton's method in triple arithmetic, and the arcsine is atan(x / s) up to
// 1/sqrt(2), pi/2 - atan(s / x) beyond: the argument of atan is at most 1 and carries its
// relative error (2^-185) into the result undiminished at worst. Within 2^-182; the code uses
// 2^-175, which suffices for the reason argued in sine_cosine.cpp.

namespace varnosk::math {

namespace {

// The fast path's error bounds, in units of the last bit of the word each goes with, and the
// paragraph of the analysis above that gives each.
constexpr Wide seriesAtZeroTailError = Wide{1} << 31;  // "Below 1/256": D within 2^-96
constexpr Wide tablePointError = Wide{1} << 30;        // "From 1/256": within 2^30 u

// sqrt(w) for a double 0 < w <= 1/4: the integer root of w's significand brought to 2^126 or
// more, then the next 64 bits of the root from its remainder by one division.
Mantissa rootOf(double w) {
    const Mantissa exact = magnitudeOf(w);
    // w = n 2^(e - 254) with n = mantissa (2^127 <= n < 2^128) and e = exponent + 127, or
    // n / 2 and e + 1, whichever makes e even.
    const bool odd = ((exact.exponent + 127) & 1) != 0;
    const Wide n = odd ? exact.mantissa >> 1 : exact.mantissa;
    const int e = exact.exponent + 127 + (odd ? 1 : 0);
    const auto [root, remainder] =
        integerSquareRoot(n);  // sqrt(n) = root + remainder/(2 root) - ...
    // The next 64 bits: remainder 2^63 / root, less at most one unit (the square of the step).
    const std::uint64_t high = lowWord(remainder >> 1);
    const std::uint64_t low = lowWord(remainder) << 63;
    const std::uint64_t next =
        high >= root ? ~std::uint64_t{0} : divideWide(high, low, root).quotient;
    // sqrt(w) = (root 2^64 + next) 2^((e - 254)/2 - 64)
    return {wide(root, next), (e - 254) / 2 - 64 + 127, 2};
}

// D = sum of b_n z^n, b_n = (2n)! / (4^n (n!)^2 (2n + 1)), n = 1 to 7: z (b1 + z (b2 + ...)), the
// bracket after b1 on 64-bit words at the scale 2^67 (within 6 units there).
constexpr std::array<std::uint64_t, 6> seriesAtZeroRest = {
    scaledRatio(3, 40, 67),    scaledRatio(5, 112, 67),     scaledRatio(35, 1152, 67),
    scaledRatio(63, 2816, 67), scaledRatio(231, 13312, 67), scaledRatio(143, 10240, 67)};

// asin y for y < 1/256 by the odd series about 0.
Mantissa seriesAtZero(const Mantissa& y) {
    const Wide z = squareOf(y);
    const Wide tail = Wide{positiveSeries(highWord(z), seriesAtZeroRest)} << 61;
    const Wide d = multiplyHigh(z, reciprocal(6) + multiplyHigh(z, tail));
    // y (1 + D), halved so that it stays below 2^128.
    const Wide value = (y.mantissa >> 1) + (multiplyHigh(y.mantissa, d) >> 1);
    return {value, y.exponent + 1, y.error / 2 + seriesAtZeroTailError};
}

// asin y for 1/256 <= y <= 1/2 + 2^-120 about i/128, on a Q0.128 word, and its error in units.
FixedValue seriesAtTablePoint(const Mantissa& y) {
    const FixedValue fixed = fixedValueOf(y, 128);
    const TablePoint nearest = nearestTablePoint(fixed.word, 121);  // i = round(128 y)
    const bool negative = nearest.offset.negative;
    const Wide h = nearest.offset.magnitude;  // |h| 2^128, below 2^120
    const tables::ArcsineFixed& e = tables::arcsineIntervals[nearest.index];
    // The terms from h^5 on: sum of alpha_n g^n, g = 256 h, on 64-bit words at the scale 2^62,
    // by Estrin's scheme: a short chain of dependent products.
    static_assert(tables::arcsineTailTerms == 9);
    const auto g = static_cast<std::int64_t>(lowWord(h >> 58));  // |g| 2^62, up to about 2^62
    const auto times = [](std::int64_t a, std::int64_t b) {
        return signedProductShifted(a, b, 62);
    };
    const std::int64_t signedG = negative ? -g : g;
    const std::int64_t g2 = times(g, g);
    const std::int64_t g4 = times(g2, g2);
    const std::int64_t* const alpha = e.alpha;
    const std::int64_t low =
        (alpha[0] + times(alpha[1], signedG)) + times(alpha[2] + times(alpha[3], signedG), g2);
    const std::int64_t high =
        (alpha[4] + times(alpha[5], signedG)) + times(alpha[6] + times(alpha[7], signedG), g2);
    const std::int64_t tail = low + times(high + times(alpha[8], g4), g4);  // positive
    // a0 + h (a1 + a2 h + h^2 (a3 + a4 h + h^2 tail)), the brackets on Q2.126 words: every
    // coefficient is positive and each bracket too.
    const Wide hSquared = multiplyHigh(h, h);
    const Wide a2h = multiplyHigh(h, e.a[1]);
    const Wide a4h = multiplyHigh(h, e.a[3]);
    const Wide first = negative ? e.a[0] - a2h : e.a[0] + a2h;
    const Wide third = (negative ? e.a[2] - a4h : e.a[2] + a4h) +
                       multiplyHigh(hSquared, Wide{static_cast<std::uint64_t>(tail)} << 64);
    const Wide inner = first + multiplyHigh(hSquared, third);
    const Wide step = multiplyHigh(h, inner) << 2;  // h (...) on a Q0.128 word
    const Wide result = negative ? e.a0 - step : e.a0 + step;
    // y's error moves h, and the value by up to 1.16 times as much.
    return {result, tablePointError + 2 * fixed.error};
}

}  // namespace

extended correctlyRoundedArcsine(double x) {
    return oddFastOrAccurate(x, arcsineFastApproximation, arcsineAccurateValue);
}

WideApproximation arcsineFastApproximation(double x) {
    const double ax =
        std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63));
    const bool negative = x < 0;
    if (ax <= 0.5) {
        const Mantissa y = magnitudeOf(x);
        if (y.exponent <= -9) {
            const Mantissa a = seriesAtZero(y);
            return normalizedApproximation(a.mantissa, 127 - a.exponent, a.error, negative);
        }
        const FixedValue a = seriesAtTablePoint(y);
        return normalizedApproximation(a.word, 128, a.error, negative);
    }
    // asin |x| = pi/2 - 2 asin y, y = sqrt((1 - |x|)/2); 2 asin y on a Q1.127 word is asin y on
    // a Q0.128 word, and pi/2's rounding adds a unit.
    const double w = (1 - ax) * 0.5;
    if (w == 0) {
        return normalizedApproximation(tables::halfPiFixed, 127, 1, negative);
    }
    const Mantissa y = rootOf(w);
    const FixedValue twiceAsin =
        y.exponent <= -9 ? fixedValueOf(seriesAtZero(y), 128) : seriesAtTablePoint(y);
    return normalizedApproximation(tables::halfPiFixed - twiceAsin.word, 127, twiceAsin.error + 1,
                                   negative);
}

Triple arcsineAccurateValue(double x) {
    const extended ax = magnitude(x);
    const ExtendedPair square = twoProduct(ax, ax);
    const Triple s = tripleSquareRoot(normalized(1, -square.hi, -square.lo));
    const Triple v = square.hi <= 0.5 ? arctangentOfFraction(tripleOf(ax) / s)
                                      : arctangentOfReciprocal(s / tripleOf(ax));
    return x < 0 ? -v : v;
}

}  // namespace varnosk::math
