#include "arcsine.h"

#include "arctangent.h"
#include "extended_triple.h"
#include "nearest_integer.h"
#include "tables/accurate_constants.h"
#include "tables/arcsine_table.h"

// Error analysis (u = 2^-64).
//
// Kernel, asin(y + delta) for an extended y, 0 <= y <= 1/2 + 2^-50, and |delta| <= 2^-63 y (zero
// up to 1/2, the correction of a square root beyond). Below 1/128, y + delta + y^3 (b3 + ...): the
// series beyond b11 is below 2^-89 |y|, the cubic term below 2^-16.6 |y| with relative error below
// 2^-62.1, the sum rounds by 2^-80.6: within 2^-78.3 relative. From 1/128 on, with c = i/128
// nearest y and h = y - c (|h| <= 2^-8 + 2^-50: the index may come from a double near y): asin c is
// a pair, the slope is a 32-bit head plus the rest, h is split into a 32-bit head (a multiple of
// 2^-40) plus the rest, so the leading product and its sum with asin c are exact; h^2 is formed
// from the exact square of the head of h; the Taylor remainder beyond degree 10 is below 2^-81.9 of
// the result (numeric/tables/arcsine_table.h). The second-order term is at most 2^-17.3 and rounds
// by 2^-81.3; the cubic and higher terms contribute below 2^-87; the two sums that carry the
// second-order term round by 2^-81.3 each. Against a result of at least asin(1/128) (where the
// second-order coefficient is small) or asin(1/2) (where it is largest), within 2^-78.6 relative.
// delta adds asin'(y) delta, with asin' from its Taylor series to h^2; what that leaves out is
// below 2^-84 of the result. The code uses 2^-77.
//
// Beyond 1/2: 1 - x is exact (Sterbenz) and so is its half w; y = sqrt(w) is the hardware root
// corrected once by the exact residual w - y^2 (within 2^-127). pi/2 - 2 asin y adds twice the
// kernel's error, 2^-76 of asin y, and asin y <= pi/6 <= the result.
//
// Accurate path: 1 - x^2 is exact in three words (x^2 is an exact pair), its square root is
// refined twice by Newton's method in triple arithmetic, and the arcsine is atan(x / s) up to
// 1/sqrt(2), pi/2 - atan(s / x) beyond: the argument of atan is at most 1 and carries its
// relative error (2^-185) into the result undiminished at worst. Within 2^-182; the code uses
// 2^-175, which suffices for the reason argued in sine_cosine.cpp.

namespace varnosk::math {

namespace {

constexpr extended kernelBound = 0x1p-77;
// Added and subtracted, rounds a number to a multiple of 2^-40: at most 32 bits up to 2^-8.
constexpr extended headRounding = 0x1.8p23;

// asin y - y for |y| < 1/128.
extended oddSeriesRest(extended y) {
    const extended* const b = tables::arcsineOddCoefficients;
    const extended z = y * y;
    return y * z * (b[0] + z * (b[1] + z * (b[2] + z * (b[3] + z * b[4]))));
}

// asin(y + delta) for 0 <= y <= 1/2 + 2^-50 and |delta| <= 2^-63 y, within 2^-78.6 of the
// result; i is round(128 y) or a neighbour that leaves |y - i/128| <= 2^-8 + 2^-50.
ExtendedPair kernel(extended y, extended delta, int i) {
    if (i == 0 || y < 0x1p-7) {
        return fastTwoSum(y, delta + oddSeriesRest(y));
    }
    const tables::ArcsineInterval& e = tables::arcsineIntervals[i];
    const extended h = y - e.center;  // exact (Sterbenz)
    const extended hHead = (h + headRounding) - headRounding;
    const extended hTail = h - hHead;
    // h^2 = hHead^2 (exact) + hTail (hHead + h), the second term below 2^-47.
    const extended square = hHead * hHead + hTail * (hHead + h);
    // The terms from h^3 on, by Estrin's scheme: a short chain of dependent operations.
    const extended h2 = h * h;
    const extended h4 = h2 * h2;
    const double* const a = e.a;
    const extended low = (e.a3 + a[0] * h) + (a[1] + a[2] * h) * h2;
    const extended high = (a[3] + a[4] * h) + (a[5] + a[6] * h) * h2;
    const extended cubicAndAbove = (h2 * h) * (low + high * h4);
    // delta moves the result by the derivative times delta; its second order is below 2^-128.
    const extended derivative = (e.slopeHead + e.slopeRest) + h * (2 * e.a2 + 3 * e.a3 * h);
    const ExtendedPair head = fastTwoSum(e.valueHi, e.slopeHead * hHead);
    const extended small =
        (e.a2 * square + cubicAndAbove) +
        ((e.valueLo + derivative * delta) + (e.slopeHead * hTail + e.slopeRest * h));
    return fastTwoSum(head.hi, head.lo + small);
}

// delta with sqrt(w) = root + delta to within 2^-127 of sqrt(w), for 0 < w <= 1/4.
extended rootCorrection(extended w, extended root) {
    const ExtendedPair square = twoProduct(root, root);
    const extended residual = (w - square.hi) - square.lo;  // w - square.hi is exact
    return residual / (2 * root);
}

}  // namespace

Approximation arcsineFastApproximation(double x) {
    const double ax = x < 0 ? -x : x;
    ExtendedPair v;
    extended bound;
    if (ax <= 0.5) {
        v = kernel(ax, 0, nearestIntegerOfDouble(ax * 128));
        bound = kernelBound * v.hi;
    } else {
        // w = (1 - x)/2 is exact in a double, and so in extended.
        const double w = (1 - ax) * 0.5;
        const extended root = varnosk::squareRoot(w);
        const extended delta = root == 0 ? 0 : rootCorrection(w, root);
        const ExtendedPair k = kernel(root, delta, nearestIntegerOfDouble(__builtin_sqrt(w) * 128));
        const tables::TripleConstant& halfPi = tables::halfPiTriple;
        const ExtendedPair head = twoSum(halfPi.hi, -2 * k.hi);
        v = fastTwoSum(head.hi, head.lo + (halfPi.mid - 2 * k.lo));
        bound = 2 * kernelBound * k.hi + 0x1p-120;
    }
    if (x < 0) {
        v = {-v.hi, -v.lo};
    }
    return {v.hi, v.lo, bound};
}

Triple arcsineAccurateValue(double x) {
    const extended ax = magnitude(x);
    const ExtendedPair square = twoProduct(ax, ax);
    const Triple s = tripleSquareRoot(normalized(1, -square.hi, -square.lo));
    const Triple v = square.hi <= 0.5 ? arctangentOfFraction(tripleOf(ax) / s)
                                      : Triple{tables::halfPiTriple.hi, tables::halfPiTriple.mid,
                                               tables::halfPiTriple.lo} -
                                            arctangentOfFraction(s / tripleOf(ax));
    return x < 0 ? -v : v;
}

extended correctlyRoundedArcsine(double x) {
    if (x == 0) {
        return x;  // keeps the sign of zero
    }
    return fastOrAccurate(x, arcsineFastApproximation, arcsineAccurateValue);
}

}  // namespace varnosk::math
