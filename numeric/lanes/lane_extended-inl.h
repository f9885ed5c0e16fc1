// The extended format's operations in SIMD lanes, each giving the bits of the scalar extended
// arithmetic (the x87 with a 64-bit significand, or our software type) or flagging its lane as
// undecided, for the scalar path to compute. Included once per Highway target.
//
// Representation. An extended value X (64-bit significand) in a lane is the pair of doubles
// (hi, lo) with hi = RN(X), X rounded to the nearest double with ties to even, and lo = X - hi.
// lo is exact: X - hi is a multiple of X's last bit 2^(E-63) (2^E <= |X| < 2^(E+1)) no larger
// than half of hi's last bit 2^(E-52), so it has at most 11 significant bits. Hence "stored as a
// double" is hi, with no further rounding; a double d is the pair (d, 0); and X < Y exactly when
// hi(X) < hi(Y), or the his are equal and lo(X) < lo(Y) (rounding is monotonic).
//
// Range. A lane computes only with values whose hi lies in [2^-400, 2^400] in magnitude; any
// other operand or result (zero, subnormal, huge, infinite, NaN, a negative square root, a zero
// divisor) flags the lane. In that range every operand is a multiple of 2^-463 and every product
// of two a multiple of 2^-926, so every intermediate below that is not zero is a normal number,
// nothing overflows, and each error-free transformation (exact_transforms-inl.h) is exact.
//
// Rounding. Each operation computes its exact result S, or an enclosure of it, as
//     S = s + r1 + r2 + e,   |e| <= delta,
// with s near S, all four being doubles and r1 + r2 exact where the operation is exact. Then
// roundToExtended rounds S once to 64 bits, ties to even, or flags the lane where the enclosure
// does not decide the rounding; its analysis is beside it. Exact ties are decided exactly (delta
// is 0 for sums and products).

#if defined(VARNOSK_NUMERIC_LANES_LANE_EXTENDED_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VARNOSK_NUMERIC_LANES_LANE_EXTENDED_INL_H_
#undef VARNOSK_NUMERIC_LANES_LANE_EXTENDED_INL_H_
#else
#define VARNOSK_NUMERIC_LANES_LANE_EXTENDED_INL_H_
#endif

#include <hwy/highway.h>

#include "numeric/lanes/exact_transforms-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <class V>
struct LaneExtended {
    V hi;
    V lo;
};

// The range that a lane computes in: |hi| in [2^-400, 2^400]. False for zero and NaN.
template <class D, class V = hn::Vec<D>>
HWY_INLINE hn::Mask<D> covered(D d, V hi) {
    const V magnitude = hn::Abs(hi);
    return hn::And(hn::Ge(magnitude, hn::Set(d, 0x1p-400)), hn::Le(magnitude, hn::Set(d, 0x1p400)));
}

// A double as an extended value: exact.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> fromDouble(D d, V x, hn::Mask<D>& undecided) {
    undecided = hn::Or(undecided, hn::Not(covered(d, x)));
    return {x, hn::Zero(d)};
}

// Stored as a double: hi is RN(X) already.
template <class V>
HWY_INLINE V store(LaneExtended<V> x) {
    return x.hi;
}

// S = s + r1 + r2 + e with |e| <= delta, rounded once to 64 bits with ties to even.
//
// Work with |s| and t = S - |s| sign-adjusted (t1, t2 are r1, r2 with s's sign taken off), so
// |S| = |s| + t. Let 2^E <= |s| < 2^(E+1) and u = 2^(E-52) the last bit of |s|.
//  1. Binade. The lane requires |t1| + 2(|t2| + delta) < 0.75u as computed, so |t| < u. If |s| is
//     not a power of two it lies in [2^E + u, 2^(E+1) - u], and |S| in the same binade. If
//     |s| = 2^E, |S| is in binade E when t >= 0 and in binade E - 1 when t < 0; the sign of t is
//     certain when |t1| > 2(|t2| + delta) (it is t1's), or t1 = 0 and |t2| > 2 delta (t2's), or
//     all three are 0 (t = 0); otherwise the lane is flagged.
//  2. Grid. The result's last bit is g = 2^(E-63), or 2^(E-64) in binade E - 1. |s| is a
//     multiple of 2^11 g, an even multiple of g, so RN64(|S|) = |s| + (t rounded to a multiple of
//     g, ties to the even multiple).
//  3. q = (t1 + C) - C with C = 1.5 x 2^52 g is t1 rounded to a multiple of g with ties to even:
//     t1 + C lies in [2^52 g, 2^53 g), whose doubles are the multiples of g, C/g is even, and the
//     subtraction is exact (Sterbenz). d = t1 - q is exact, |d| <= g/2.
//  4. t - q = d + t2 + e. With gap = g/2 - |d| (exact when |d| >= g/4, and at least g/4 less a
//     relative 2^-53 otherwise): if gap > 2(|t2| + delta), |t - q| < g/2 and q is the nearest
//     multiple. If gap = 0 (t1 lies on a midpoint) and t2 = delta = 0, t is that midpoint and q is
//     its even neighbour. If gap = 0 and |t2| > 2 delta, t lies beyond the midpoint (take
//     q + 2d) when t2 has d's sign, before it (q) otherwise. Anything else is flagged.
//  5. R = |s| + q is a 64-bit number; fastTwoSum gives hi = RN(R) and lo = R - hi exactly
//     (|q| < 2^12 g is far below |s|). The signs go back on, and the lane is flagged unless hi
//     is in range.
// All factors are powers of two times 1, 1.5 or 0.75, so g, C, u and the thresholds are exact.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> roundToExtended(D d, V s, V r1, V r2, V delta, hn::Mask<D>& undecided) {
    const V zero = hn::Zero(d);
    const V magnitude = hn::Abs(s);
    const V signOfS = hn::And(s, hn::SignBit(d));
    const V t1 = hn::Xor(r1, signOfS);
    const V t2 = hn::Xor(r2, signOfS);
    const V absT1 = hn::Abs(t1);
    const V absT2 = hn::Abs(t2);
    const V twiceDelta = hn::Add(delta, delta);
    const V slack = hn::Add(hn::Add(absT2, delta), hn::Add(absT2, delta));

    // 2^E: the exponent bits of |s| alone.
    const hn::RebindToUnsigned<D> bitsTag;
    const V binade = hn::And(magnitude, hn::BitCast(d, hn::Set(bitsTag, 0x7FF0000000000000u)));
    const V lastBit = hn::Mul(binade, hn::Set(d, 0x1p-52));
    const auto powerOfTwo = hn::Eq(magnitude, binade);
    const auto withinBinade = hn::Lt(hn::Add(absT1, slack), hn::Mul(lastBit, hn::Set(d, 0.75)));
    const auto t1Zero = hn::Eq(t1, zero);
    const auto t2Zero = hn::Eq(t2, zero);
    const auto deltaZero = hn::Eq(delta, zero);
    const auto signKnown =
        hn::Or(hn::Gt(absT1, slack),
               hn::And(t1Zero, hn::Or(hn::Gt(absT2, twiceDelta), hn::And(t2Zero, deltaZero))));
    const auto negative = hn::Or(hn::Lt(t1, zero), hn::And(t1Zero, hn::Lt(t2, zero)));
    const auto below = hn::And(powerOfTwo, negative);

    const V grid = hn::Mul(binade, hn::IfThenElse(below, hn::Set(d, 0x1p-64), hn::Set(d, 0x1p-63)));
    const V shifter = hn::Mul(grid, hn::Set(d, 0x1.8p52));
    const V q = hn::Sub(hn::Add(t1, shifter), shifter);
    const V offset = hn::Sub(t1, q);
    const V gap = hn::Sub(hn::Mul(grid, hn::Set(d, 0.5)), hn::Abs(offset));

    const auto nearest = hn::Gt(gap, slack);
    const auto onMidpoint = hn::Eq(gap, zero);
    const auto exactTie = hn::And(onMidpoint, hn::And(t2Zero, deltaZero));
    const auto directed = hn::And(onMidpoint, hn::Gt(absT2, twiceDelta));
    const auto sameSide = hn::Not(hn::Xor(hn::Lt(t2, zero), hn::Lt(offset, zero)));
    const V rounded =
        hn::IfThenElse(hn::And(directed, sameSide), hn::Add(q, hn::Add(offset, offset)), q);

    const Exact<V> result = fastTwoSum(magnitude, rounded);
    const V hi = hn::Xor(result.hi, signOfS);
    const V lo = hn::Xor(result.lo, signOfS);

    const auto decided =
        hn::And(hn::And(covered(d, s), covered(d, hi)),
                hn::And(hn::And(withinBinade, hn::Or(hn::Not(powerOfTwo), signKnown)),
                        hn::Or(nearest, hn::Or(exactTie, directed))));
    undecided = hn::Or(undecided, hn::Not(decided));
    return {hi, lo};
}

// X + Y. Four TwoSums give S = s + c + b + z exactly; b + z is rounded once (m), so
// S = s + r1 + r2 + e with r1 + r2 = c + m exactly and |e| <= |m| 2^-53 (|x - RN(x)| is at most
// half a last bit of RN(x), at most 2^-53 |RN(x)|). delta is 0 whenever b + z is exact, as for
// every sum of two doubles (then b = z = 0); a near-midpoint with delta > 0 goes to the scalar
// path.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> add(D d, LaneExtended<V> x, LaneExtended<V> y, hn::Mask<D>& undecided) {
    const Exact<V> high = twoSum(x.hi, y.hi);
    const Exact<V> low = twoSum(x.lo, y.lo);
    const Exact<V> middle = twoSum(high.lo, low.hi);
    const Exact<V> top = twoSum(high.hi, middle.hi);
    const V m = hn::Add(middle.lo, low.lo);
    const Exact<V> rest = twoSum(top.lo, m);
    const V delta = hn::Mul(hn::Abs(m), hn::Set(d, 0x1p-53));
    return roundToExtended(d, top.hi, rest.hi, rest.lo, delta, undecided);
}

template <class V>
HWY_INLINE LaneExtended<V> negate(LaneExtended<V> x) {
    return {hn::Neg(x.hi), hn::Neg(x.lo)};
}

// X - Y = X + (-Y): negation is exact, and x87 subtraction is the sum with the negated operand
// for every finite non-zero pair.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> subtract(D d, LaneExtended<V> x, LaneExtended<V> y,
                                    hn::Mask<D>& undecided) {
    return add(d, x, negate(y), undecided);
}

// X x Y = (xh + xl)(yh + yl). xh yh, xh yl and xl yh are split exactly into p + e, m1 + f1,
// m2 + f2; xl yl has at most 22 bits and is exact (n). TwoSums give m1 + m2 = v + w and
// e + v = a + b, so S = p + a + (b + w + f1 + f2 + n). The last five are summed in four
// roundings, each error at most 2^-53 of a partial sum, together below 3.0001 x 2^-53 of the sum
// of their magnitudes: delta = 2^-50 x that sum (as computed) bounds it. Then p + a = s + c and
// c + sigma = r1 + r2 by TwoSum, exactly. A product of two doubles has delta 0.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> multiply(D d, LaneExtended<V> x, LaneExtended<V> y,
                                    hn::Mask<D>& undecided) {
    const Exact<V> main = twoProduct(d, x.hi, y.hi);
    const Exact<V> cross1 = twoProduct(d, x.hi, y.lo);
    const Exact<V> cross2 = twoProduct(d, x.lo, y.hi);
    const V n = hn::Mul(x.lo, y.lo);
    const Exact<V> cross = twoSum(cross1.hi, cross2.hi);
    const Exact<V> second = twoSum(main.lo, cross.hi);
    const V sigma =
        hn::Add(hn::Add(hn::Add(second.lo, cross.lo), hn::Add(cross1.lo, cross2.lo)), n);
    const V magnitudes = hn::Add(hn::Add(hn::Add(hn::Abs(second.lo), hn::Abs(cross.lo)),
                                         hn::Add(hn::Abs(cross1.lo), hn::Abs(cross2.lo))),
                                 hn::Abs(n));
    const V delta = hn::Mul(magnitudes, hn::Set(d, 0x1p-50));
    const Exact<V> top = twoSum(main.hi, second.hi);
    const Exact<V> rest = twoSum(top.lo, sigma);
    return roundToExtended(d, top.hi, rest.hi, rest.lo, delta, undecided);
}

// X / Y. q0 = RN(xh / yh). Its remainder xh - q0 yh is a double (the remainder of a correctly
// rounded quotient is representable), and with q0 yh = P + Pe exactly, xh - P is exact
// (Sterbenz: P is within 2^-52 of xh) and so is (xh - P) - Pe. With q0 yl = m + f exactly,
// rho = X - q0 Y = rho1 - m + xl - f, summed in three roundings: |rho - rho'| <= epsilon =
// 2^-50 (|rho1| + |m| + |xl| + |f|). q1 = RN(rho' / yh), and S - q0 = rho / Y, so
//   |S - q0 - q1| <= epsilon/|Y| + |rho'| |yl| / (|Y| |yh|) + 2^-53 |q1|,
// with |Y| >= |yh| (1 - 2^-53) and |rho'| <= |yh| |q1| (1 + 2^-53): delta below covers it with
// a factor 1 + 2^-40 for those and for its own roundings, and 2^-52 for 2^-53. q0 + q1 = s + r1
// by fastTwoSum (|q1| < 2^-51 |q0|). No quotient of 64-bit numbers is a 65-bit midpoint unless
// it is exact, so delta > 0 costs only near-midpoints, which go to the scalar path.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> divide(D d, LaneExtended<V> x, LaneExtended<V> y,
                                  hn::Mask<D>& undecided) {
    undecided = hn::Or(undecided, hn::Not(covered(d, y.hi)));
    const V q0 = hn::Div(x.hi, y.hi);
    const Exact<V> product = twoProduct(d, q0, y.hi);
    const V rho1 = hn::Sub(hn::Sub(x.hi, product.hi), product.lo);
    const Exact<V> small = twoProduct(d, q0, y.lo);
    const V rho = hn::Sub(hn::Add(hn::Sub(rho1, small.hi), x.lo), small.lo);
    const V epsilon = hn::Mul(hn::Add(hn::Add(hn::Abs(rho1), hn::Abs(small.hi)),
                                      hn::Add(hn::Abs(x.lo), hn::Abs(small.lo))),
                              hn::Set(d, 0x1p-50));
    const V q1 = hn::Div(rho, y.hi);
    const V absQ1 = hn::Abs(q1);
    const V spread = hn::Div(hn::Add(epsilon, hn::Mul(absQ1, hn::Abs(y.lo))), hn::Abs(y.hi));
    const V delta =
        hn::Add(hn::Mul(spread, hn::Set(d, 1 + 0x1p-40)), hn::Mul(absQ1, hn::Set(d, 0x1p-52)));
    const Exact<V> sum = fastTwoSum(q0, q1);
    return roundToExtended(d, sum.hi, sum.lo, hn::Zero(d), delta, undecided);
}

// The square root of X > 0. s0 = RN(sqrt(xh)); xh - s0^2 is a double (the residual of a
// correctly rounded root is representable) and, with s0^2 = P + Pe exactly, equals
// (xh - P) - Pe with both subtractions exact. rho' = RN(rho1 + xl), one rounding of
// rho = X - s0^2; q1 = RN(rho' / s0) / 2. S - s0 = rho / (S + s0), and |S - s0| <= B = 2^-51 s0
// (|xl| <= 2^-53 xh moves the root by at most 2^-54 of it, s0 is within 2^-53 of sqrt(xh)), so
//   |S - s0 - q1| <= 2^-53 |q1| (rho') + |q1| B / (2 s0) (S + s0 against 2 s0) + 2^-53 |q1|
// up to factors 1 + 2^-51: below 2^-51 |q1| together, and delta = 2^-50 |q1|. An exact root
// (rho = 0) has delta 0; no other root of a 64-bit number is a 65-bit midpoint.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> squareRoot(D d, LaneExtended<V> x, hn::Mask<D>& undecided) {
    undecided = hn::Or(undecided, hn::Not(hn::Gt(x.hi, hn::Zero(d))));
    const V s0 = hn::Sqrt(x.hi);
    const Exact<V> square = twoProduct(d, s0, s0);
    const V rho1 = hn::Sub(hn::Sub(x.hi, square.hi), square.lo);
    const V rho = hn::Add(rho1, x.lo);
    const V q1 = hn::Mul(hn::Div(rho, s0), hn::Set(d, 0.5));
    const V delta = hn::Mul(hn::Abs(q1), hn::Set(d, 0x1p-50));
    const Exact<V> sum = fastTwoSum(s0, q1);
    return roundToExtended(d, sum.hi, sum.lo, hn::Zero(d), delta, undecided);
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
