#include "arctangent.h"

#include "nearest_integer.h"
#include "tables/accurate_constants.h"
#include "tables/arctangent_table.h"

// Error analysis (u = 2^-64).
//
// Reduction. For |x| <= 1, i = round(256 |x|) and b = i/256 (9 bits): |x| - b is exact
// (Sterbenz, or b = 0), |x| b has at most 62 bits and 1 + |x| b is exact as a pair, so
// u = (|x| - b) / (1 + |x| b) is the quotient of exact operands, |u| <= 2^-9. Beyond 1,
// i = round(256 / |x|) (i = 0 from 512 on): b |x| is exact, 1 - b |x| is a multiple of 2^-60
// below 1 in magnitude and so exact, and |x| + b is exact as a pair; again |u| <= 2^-9.
// The quotient is formed as q = n (1/d) corrected by the exact residual n - q d: within
// 2^-124 of u.
//
// Fast path. atan u - u = u^3 (a3 + ...) is below 2^-28.6 and is formed with relative error
// below 2^-61.5; the table value atan b is a pair (2^-128); the sums of the small terms round
// by 2^-92.6 each. Against a result of at least atan(2^-9) (i >= 1), or pi/4 beyond 1, that is
// within 2^-80 relative; for i = 0 and |x| <= 1 the result is x + x^3 (a3 + ...), within
// 2^-80.5 relative. The code uses 2^-79.
//
// Accurate path. The same reduction in triple arithmetic (the quotient by long division),
// eleven terms of the series (remainder below 2^-198 |u|) and atan b in three words: within
// 2^-183. The code uses 2^-175; why that suffices is argued in sine_cosine.cpp.

namespace varnosk::math {

namespace {

constexpr extended fastBound = 0x1p-79;

const tables::ArctangentEntry& entry(int i) {
    return tables::arctangentOf256ths[i];
}

// atan u - u for |u| <= 2^-9 + 2^-60.
extended seriesRest(extended u) {
    const extended* const a = tables::arctangentCoefficients;
    const extended z = u * u;
    return u * z * (a[0] + z * (a[1] + z * (a[2] + z * a[3])));
}

// n / (d.hi + d.lo), to within 2^-124 of itself.
ExtendedPair quotient(extended n, const ExtendedPair& d) {
    const extended inverse = 1 / d.hi;
    const extended q = n * inverse;
    const ExtendedPair product = twoProduct(q, d.hi);
    // n - product.hi is exact (Sterbenz): q d.hi lies within 2^-62 of n.
    const extended residual = ((n - product.hi) - product.lo) - q * d.lo;
    return fastTwoSum(q, residual * inverse);
}

// The index i of the table point i/256 nearest a fraction in [0, 1].
int nearest256th(extended fraction) {
    return static_cast<int>(nearestInteger(fraction * 256));
}

ExtendedPair fastUpToOne(extended ax) {
    const int i = nearest256th(ax);
    if (i == 0) {
        return fastTwoSum(ax, seriesRest(ax));
    }
    const extended b = static_cast<extended>(i) * 0x1p-8;
    const ExtendedPair u = quotient(ax - b, fastTwoSum(1, ax * b));
    const ExtendedPair head = fastTwoSum(entry(i).hi, u.hi);  // atan b >= 2^-8 > |u|
    const extended small = entry(i).mid + (u.lo + seriesRest(u.hi));
    return fastTwoSum(head.hi, head.lo + small);
}

// atan x = pi/2 - atan b - atan u, u = (1 - b x) / (x + b), for x > 1.
ExtendedPair fastBeyondOne(extended ax) {
    const int i = nearest256th(1 / ax);
    const extended b = static_cast<extended>(i) * 0x1p-8;
    const ExtendedPair u = quotient(1 - b * ax, fastTwoSum(ax, b));
    const tables::TripleConstant& halfPi = tables::halfPiTriple;
    const ExtendedPair difference = twoSum(halfPi.hi, -entry(i).hi);
    const ExtendedPair head = twoSum(difference.hi, -u.hi);
    const extended small =
        (difference.lo + head.lo) + ((halfPi.mid - entry(i).mid) - (u.lo + seriesRest(u.hi)));
    return fastTwoSum(head.hi, small);  // the head is above pi/4, the rest below 2^-27
}

Triple tripleOf(const tables::TripleConstant& c) {
    return {c.hi, c.mid, c.lo};
}

// atan u for |u| <= 2^-9 + 2^-60: u (1 - u^2/3 + ... - u^18/19 + u^20/21).
Triple arctangentSeries(const Triple& u) {
    const Triple z = u * u;
    Triple sum = tripleOf(tables::oddReciprocals[10]);
    for (int n = 9; n >= 0; --n) {
        const Triple c = tripleOf(tables::oddReciprocals[n]);
        sum = sum * z + (n % 2 == 1 ? -c : c);
    }
    return u * sum;
}

}  // namespace

Triple arctangentOfFraction(const Triple& t) {
    const int i = nearest256th(t.hi);
    const extended b = static_cast<extended>(i) * 0x1p-8;
    const Triple u = (t - tripleOf(b)) / (t * b + tripleOf(1));
    const tables::ArctangentEntry& e = entry(i);
    return Triple{e.hi, e.mid, e.lo} + arctangentSeries(u);
}

Approximation arctangentFastApproximation(double x) {
    const extended ax = magnitude(x);
    ExtendedPair v = ax <= 1 ? fastUpToOne(ax) : fastBeyondOne(ax);
    if (x < 0) {
        v = {-v.hi, -v.lo};
    }
    return {v.hi, v.lo, fastBound * magnitude(v.hi)};
}

Triple arctangentAccurateValue(double x) {
    const extended ax = magnitude(x);
    const Triple v =
        ax <= 1 ? arctangentOfFraction(tripleOf(ax))
                : tripleOf(tables::halfPiTriple) - arctangentOfFraction(tripleOf(1) / tripleOf(ax));
    return x < 0 ? -v : v;
}

extended correctlyRoundedArctangent(double x) {
    if (x == 0) {
        return x;  // keeps the sign of zero
    }
    return fastOrAccurate(x, arctangentFastApproximation, arctangentAccurateValue);
}

}  // namespace varnosk::math
