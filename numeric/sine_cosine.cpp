#include "sine_cosine.h"

#include "extended_triple.h"
#include "nearest_integer.h"
#include "tables/accurate_constants.h"
#include "tables/reduction_constants.h"
#include "tables/sine_cosine_table.h"

// Error analysis (u = 2^-64, the unit roundoff of the extended format).
//
// Reduction. k = round(|x| 2/pi) is found in extended arithmetic; its rounding errors are below
// 2^-63 |x| 2/pi <= 2^-10.6 for |x| < 2^53, so the reduced angle r = |x| - k pi/2 lies within
// pi/4 + 2^-10 of zero and a table index round(128 |r|) is at most 101. pi/2 is split into
// 32-bit chunks P0, P1, ... (P0 holds bits 2^0 to 2^-31, P1 bits 2^-32 to 2^-63, ...).
//  - k < 2^32: each k Pj is exact. |x| - k P0 and then - k P1 are exact: each result lies on
//    the grid of its operands (2^-53, then 2^-63) and is below 2.8, then below 1, so it fits
//    64 bits. - k P2 is made exact with twoSum; k P3 and k (P4 + P5) are added in extended,
//    with rounding errors below 2^-126, and the chunks beyond P5 weigh less than 2^32 2^-191.
//    Error of r: below 2^-125.
//  - 2^32 <= k < 2^53: k = kh + kl with kh a multiple of 2^32 (21 bits) and |kl| <= 2^31, so
//    that kh Pj and kl Pj are exact. The same grid argument makes |x| - kh P0 - kl P0 - kh P1 -
//    kl P1 - kh P2 exact; - kl P2 is made exact with twoSum; the rest (below 2^-42.6) is added
//    in extended. Error of r: below 2^-104.
// No double x with 1 <= k lies closer than 2^-60.49 to a multiple of pi/2 below 2^53 (the
// continued fraction of pi/2 bounds it per binade), so r is never zero and never smaller.
//
// Kernels. With a = i/128 nearest |r| and t = |r| - a (|t| <= 2^-8 + 2^-64), sin(a + t) =
// sin a + cos a t + sin a (cos t - 1) + cos a (sin t - t). cos a is stored as a 32-bit head
// plus the rest, t is split into a head of 32 bits (a multiple of 2^-40) plus the rest, so the
// leading product (heads of cos a and of t) is exact, and so is its sum with the head of sin a,
// in a pair. The terms left are below 2^-17 of the result: t^2/2 is formed from the exact square
// of the head of t, the rest of the series (Taylor to t^7 and t^8, remainders below 2^-82.5 |t| and
// 2^-101) with relative errors below 2^-61.5. Bounding each rounding, the pair is within
// 2^-79 of sin or cos of r relative to the result (largest for i = 1, where sin a is twice
// the result); cos is like it, and i = 0 for sine sums r + r^3 (s3 + r^2 (...)) with the same
// bound. The code uses 2^-77: then the fast path is certain for all but about 2^-12 of the
// arguments. The reduction error adds to the bound as it is (|sin'| and |cos'| are at most 1).
//
// Accurate path. The reduction adds |x| and the products kh Pj, kl Pj of ten chunks into an
// exact expansion (error k 2^-319 <= 2^-266, relative to |r| >= 2^-60.49 below 2^-205) and
// rounds it to a triple; the Taylor series of sin to r^41 and of cos to r^42 (remainders below
// 2^-187) are summed by Horner's rule in triple arithmetic (2^-185 per step). The code uses
// 2^-175. Why that suffices: the result is certain unless sin or cos of the double x lies
// within 2^-175 of its value from a midpoint between two extended values, 2^-110 of a unit in
// the last place. Over the 2^63 doubles of the domain, the distances to the nearest midpoint
// behave as independent uniform draws (no argument is exact, by the Lindemann-Weierstrass
// theorem), so the chance that any one comes that close is about 2^63 2^-109 = 2^-46; the
// closest of the 2^34 arguments searched per function (tests/functions/hard_cases.h) lie 2^-37
// to 2^-32 of an ulp from a midpoint, as that model expects.

namespace varnosk::math {

namespace {

using tables::halfPiChunks;

// The argument reduced by k pi/2: r = hi + lo (normalised) within `error` of |x| - k pi/2.
struct ReducedAngle {
    extended hi;
    extended lo;
    extended error;
    int quadrant;  // k mod 4
};

// Added and subtracted, rounds an extended value below 2^62 to an integer.
constexpr extended integerRounding = 0x1p63;
// Added and subtracted, rounds an integer below 2^62 to a multiple of 2^32.
constexpr extended multipleOf2To32Rounding = 0x1.8p95;
// Added and subtracted, rounds a number to a multiple of 2^-40: at most 32 bits up to 2^-8.
constexpr extended headRounding = 0x1.8p23;
// P4 + P5: 64 consecutive bits of pi/2, exact in one extended value.
constexpr extended chunks4And5 = halfPiChunks[4] + halfPiChunks[5];

constexpr extended kernelBound = 0x1p-77;

// k = round(|x| 2/pi), both as an extended value and modulo 4.
struct Multiple {
    extended k;
    int quadrant;
};

Multiple nearestMultipleOfHalfPi(extended ax) {
    const extended t = ax * tables::twoOverPi;
    return {(t + integerRounding) - integerRounding, static_cast<int>(nearestInteger(t) & 3)};
}

ReducedAngle reduceFast(extended ax) {
    const auto [k, quadrant] = nearestMultipleOfHalfPi(ax);
    if (k == 0) {
        return {ax, 0, 0, 0};
    }
    const extended* const p = halfPiChunks;
    if (k < 0x1p32) {
        const extended r = (ax - k * p[0]) - k * p[1];
        const ExtendedPair s = twoSum(r, -(k * p[2]));
        const extended lo = (s.lo - k * p[3]) - k * chunks4And5;
        const ExtendedPair reduced = fastTwoSum(s.hi, lo);  // |s.hi| > 2^-61 > |lo|
        return {reduced.hi, reduced.lo, 0x1p-125, quadrant};
    }
    const extended kh = (k + multipleOf2To32Rounding) - multipleOf2To32Rounding;
    const extended kl = k - kh;
    const extended r = ((((ax - kh * p[0]) - kl * p[0]) - kh * p[1]) - kl * p[1]) - kh * p[2];
    const ExtendedPair s = twoSum(r, -(kl * p[2]));
    const extended lo = (s.lo - (kh * p[3] + kl * p[3])) - k * chunks4And5;
    const ExtendedPair reduced = twoSum(s.hi, lo);
    return {reduced.hi, reduced.lo, 0x1p-104, quadrant};
}

// The reduced angle split around the nearest table point a = i/128.
struct TablePoint {
    const tables::SineCosineEntry* entry;
    extended tHead;       // a multiple of 2^-40, |tHead| <= 2^-8
    extended tTail;       // t - tHead, to within 2^-105
    extended t;           // t rounded
    extended z;           // t^2 rounded
    extended halfSquare;  // t^2 / 2 to within 2^-112
};

TablePoint tablePoint(int i, extended ar, extended al) {
    const extended th = ar - static_cast<extended>(i) * 0x1p-7;  // exact (Sterbenz)
    const extended tHead = (th + headRounding) - headRounding;
    const extended tTail = (th - tHead) + al;
    const extended t = th + al;
    // t^2 = tHead^2 (exact) + tTail (tHead + t), the second term below 2^-47.
    const extended halfSquare = (tHead * tHead + tTail * (tHead + t)) * 0.5;
    return {&tables::sineCosineOf128ths[i], tHead, tTail, t, t * t, halfSquare};
}

int tableIndex(extended ar) {
    return static_cast<int>(nearestInteger(ar * 128));
}

// sin t - t, for |t| <= 2^-8 + 2^-70.
extended sineSeriesRest(extended t, extended z) {
    const extended* const s = tables::sineCoefficients;
    return t * z * (s[0] + z * (s[1] + z * s[2]));
}

// cos t - 1 + t^2/2, for |t| <= 2^-8 + 2^-70.
extended cosineSeriesRest(extended z) {
    const extended* const c = tables::cosineCoefficients;
    return z * z * (c[1] + z * (c[2] + z * c[3]));
}

// sin r for r = hi + lo, |hi| <= pi/4 + 2^-10, within 2^-79 of the result.
ExtendedPair sineKernel(extended hi, extended lo) {
    const bool negative = hi < 0;
    const extended ar = negative ? -hi : hi;
    const extended al = negative ? -lo : lo;
    const int i = tableIndex(ar);
    ExtendedPair result;
    if (i == 0) {
        result = fastTwoSum(ar, al + sineSeriesRest(ar, ar * ar));
    } else {
        const TablePoint p = tablePoint(i, ar, al);
        const tables::SineCosineEntry& e = *p.entry;
        const extended sinA = e.sineHead + e.sineRest;
        const extended cosA = e.cosineHead + e.cosineRest;
        const ExtendedPair head = fastTwoSum(e.sineHead, e.cosineHead * p.tHead);
        const extended small = sinA * (cosineSeriesRest(p.z) - p.halfSquare) +
                               (e.sineRest + (cosA * sineSeriesRest(p.t, p.z) +
                                              (e.cosineRest * p.t + e.cosineHead * p.tTail)));
        result = fastTwoSum(head.hi, head.lo + small);
    }
    return negative ? ExtendedPair{-result.hi, -result.lo} : result;
}

// cos r for r = hi + lo, |hi| <= pi/4 + 2^-10, within 2^-79 of the result (entry 0 of the
// table, sin 0 = 0 and cos 0 = 1, makes the general formula the series about 0).
ExtendedPair cosineKernel(extended hi, extended lo) {
    const bool negative = hi < 0;
    const extended ar = negative ? -hi : hi;
    const extended al = negative ? -lo : lo;
    const TablePoint p = tablePoint(tableIndex(ar), ar, al);
    const tables::SineCosineEntry& e = *p.entry;
    const extended sinA = e.sineHead + e.sineRest;
    const extended cosA = e.cosineHead + e.cosineRest;
    const ExtendedPair head = fastTwoSum(e.cosineHead, -(e.sineHead * p.tHead));
    const extended small = cosA * (cosineSeriesRest(p.z) - p.halfSquare) +
                           (e.cosineRest - (sinA * sineSeriesRest(p.t, p.z) +
                                            (e.sineRest * p.t + e.sineHead * p.tTail)));
    return fastTwoSum(head.hi, head.lo + small);
}

// sin x (wantCosine false) or cos x, from the reduced angle and the quadrant.
Approximation fastApproximation(double x, bool wantCosine) {
    const extended ax = magnitude(x);
    const ReducedAngle r = reduceFast(ax);
    // sin(k pi/2 + r) cycles through sin r, cos r, -sin r, -cos r; cos is a quadrant ahead.
    const int quadrant = (r.quadrant + (wantCosine ? 1 : 0)) & 3;
    ExtendedPair v = (quadrant & 1) != 0 ? cosineKernel(r.hi, r.lo) : sineKernel(r.hi, r.lo);
    const bool negate = ((quadrant & 2) != 0) != (!wantCosine && x < 0);
    if (negate) {
        v = {-v.hi, -v.lo};
    }
    return {v.hi, v.lo, kernelBound * magnitude(v.hi) + r.error};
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
    const tables::TripleConstant& c = tables::inverseFactorials[n];
    return negative ? Triple{-c.hi, -c.mid, -c.lo} : Triple{c.hi, c.mid, c.lo};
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

Approximation sineFastApproximation(double x) {
    return fastApproximation(x, false);
}

Approximation cosineFastApproximation(double x) {
    return fastApproximation(x, true);
}

Triple sineAccurateValue(double x) {
    return accurateValue(x, false);
}

Triple cosineAccurateValue(double x) {
    return accurateValue(x, true);
}

extended correctlyRoundedSine(double x) {
    if (x == 0) {
        return x;  // keeps the sign of zero
    }
    return fastOrAccurate(x, sineFastApproximation, sineAccurateValue);
}

extended correctlyRoundedCosine(double x) {
    return fastOrAccurate(x, cosineFastApproximation, cosineAccurateValue);
}

}  // namespace varnosk::math
