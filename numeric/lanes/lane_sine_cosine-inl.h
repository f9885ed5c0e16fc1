// Sine and cosine in lanes for |x| in [2^-100, 5.4] (every latitude in radians, every angle of a
// triangle and half of every longitude difference): x is reduced exactly enough by the nearest
// multiple k pi/2 to r with |r| <= pi/4, then the sine's or the cosine's series at r, chosen per
// lane by the quadrant, is evaluated in double-double for its first terms and in double for the
// rest, with a proven error bound, and rounded once to 64 bits by roundToExtended, which flags
// the lanes whose bound does not decide the rounding. Those lanes, and every argument outside the
// range, take the scalar function (math_functions.h) in their lane, so the result is always the
// scalar function's. On every target: without a fused multiply-add Dekker's products make the
// series (and the arctangent's, lane_arctangent-inl.h) dearer, but they still beat the scalar
// function called in every lane, on the x87 natively and on our software type in the web build
// (the tools' lanes, 10^6 make_cases elements, CPU time, five rounds, 4 January 2027: natively
// SSE4 249 - 250 ns a GPS element against 438 - 441 and 259 - 262 a triangle against 396 - 400,
// the fallback 771 - 780 against 833 - 843 and 719 - 741 against 830 - 839; varnosk-calc.js
// under Node, 10^6 lines, 0.93 - 0.97 s against 1.27 - 1.29 (GPS) and 0.98 - 1.03 against
// 1.21 - 1.25 (triangle)). Included once per Highway target.
//
// Error analysis; u = 2^-53, a = |x|, P1 + P2 + P3 = pi/2 - epsilon with P1 = RN(pi/2),
// P2 = RN(pi/2 - P1), P3 = RN(pi/2 - P1 - P2), |epsilon| < 2^-163.
//  - Quadrant. k is the integer nearest RN(a RN(2/pi)), in 0..3 (a <= 5.4 gives at most
//    3.44); the two roundings move a 2/pi by below 2^-50, so |r| = |a - k pi/2| <= pi/4 + 2^-49
//    <= 0.78540 and z = r^2 <= 0.6169.
//  - Reduction. For k >= 1, a > 0.78 is a multiple of 2^-53, and so is k P1; their difference is
//    below 0.79 in magnitude, hence a double: t = a - k P1 in one fused operation is exact.
//    k P2 = m + m' (twoProduct) and t - m = s + s' (twoSum) are exact; s' - m' and
//    (s' - m') - k P3 (fused) round once each. |s'| <= u |s|, |m'| <= 2^-105.3, |k P3| <=
//    2^-107.5, so the two roundings and k epsilon come to 2u^2 |s| + 2^-157.1. The doubles nearest
//    the zeros of the range are at least 2^-53.86 from them (pi/2 - P1 from pi/2 on the grid
//    2^-52 of [1, 2), twice that for pi on 2^-51, 2^-52.27 for 3pi/2 on 2^-50), so |r| >= 2^-53.86
//    whenever k >= 1, and r = rh + rl (fastTwoSum, exact) is within eta = 9u^2 |r|. For k = 0 all
//    of it is exact and r = a.
//  - Series. With S = sin r, C = cos r: sin a is S, C, -S, -C and cos a is C, -S, -C, S for
//    k = 0, 1, 2, 3, and sin x = sign(x) sin a. Both are f = B + B z T(z) with B = r for S and
//    B = 1 for C, T = c_1 + z c_2 + ... + z^10 c_11: c_j = (-1)^j / (2j + 1)! for S, (2j)! for C.
//    The first term left out, alternating and decreasing, is below |B| z^12 / 24! <=
//    2^-86.7 |B| z. |f| >= 0.7071 |B| (cos pi/4 for C, (sin r) / r for S).
//  - z = r^2 as rh^2 (twoProduct) plus 2 rh rl (fused), normalised: within 4.1u^2 z, which moves
//    f by at most 2.1u^2 |B| z (|df/dz| is below 1/2 for C and |r| / 6 for S).
//  - Horner's rule, T_j = c_j + z T_(j+1). rho_j = z |c_(j+1) / c_j| bounds |z T_(j+1) / c_j|
//    (the series alternate and decrease): at z = 0.6169 rho_1..5 is 0.0309, 0.0147, 0.0086,
//    0.0056, 0.0040 for S and 0.0514, 0.0206, 0.0110, 0.0069, 0.0047 for C. From c_6 on the
//    steps are RN(c_j.hi + zh t) in one fused rounding; each within u (coefficient) + u
//    (rounding) + rho_j (u (zh against z) + the next step's error): T_6 within 2.02u. Steps 5 to
//    1 are in double-double, c_j the pairs nearest (within 2^-107.4, relative), and not
//    normalised: the product z t is twoProduct(zh, th) plus zh tl + zl th in two roundings and one
//    more for the sum, zl tl dropped; with |zl| <= u zh and |tl| <= 2.3u |th| within 11u^2 of
//    |z t|. The sum c_j + z t is fastTwoSum(c.hi, p.hi) (|p| < |c| / 2) and the low parts added
//    in two roundings, within 2u^2 |c| + 8.6u^2 |z t| + 1.01u^2 |T_j|, and |lo| <= 2.3u |hi|.
//    Followed step by step: T_5 within 2^-59.7 of its value, T_1 within 2^-83.1 (C) and 2^-85.3
//    (S), relative.
//  - f = B + B (z T_1): z T_1 within 11u^2 more, B (z T_1) within 17u^2 more (|lo| <= 4.3u
//    |hi| for the inner product, 6.3u for the outer; exact for B = 1), |z T_1| <= 0.31; the final
//    sum as above, within 6.9u^2 |B|, and normalised by fastTwoSum.
// In all, |f - value| <= |B| (6.9u^2 + 2^-83.9 z) for C and |B| (13.3u^2 + 2^-87.7 z) for S: the
// fixed part is the final sum (and eta for S; for C eta moves f by |r| eta, below 9u^2 z), the
// part in z the truncation, T_6's rounding, the double-double steps and z's error. The bound
// given, |B.hi| (2^-100 + z.hi 2^-82), is at least 3.7 times that, for its own two roundings and
// any slack in the figures above. It is relative everywhere, weakest for C at |r| = pi/4 (x near
// the odd multiples of pi/4) where it is 2^-82.2 |f|; near the zeros of sin and cos it is 2^-100
// of the value. Near the points where C is near 1 (the function is +-1) it is 2^-100 absolute,
// so within about 2^-49 of them the rounding cannot tell on which side of 1 the value lies and
// the scalar function decides.
// Without a fused multiply-add (SSE4, the fallback, WebAssembly's SIMD128) the same code rounds
// each MulAdd twice, its product and then its sum, and twoProduct is Dekker's, still exact:
//  - t: the low three bits of P1's significand are zero, so k P1 is exact for k <= 3 and t is
//    the same double as fused.
//  - k P3 rounds by at most 2^-160.5 before the subtraction: 2u^2 |s| + 2^-156.97 in all, and
//    since |r| >= 2^-53.86 then, eta = 10u^2 |r|, one u^2 more (for S in the fixed part, for C
//    |r| eta moves f by u^2 z more).
//  - z: 2 rh rl rounds by 2u^2 z (|rl| <= u |rh|): within 6.1u^2 z, moving f by u^2 |B| z more.
//  - The steps from c_6 on: RN(zh t) adds u rho_j (below 0.0034 from j = 6 on): T_6 within
//    2.03u, and T_5 still within 2^-59.7.
//  - product: zh tl rounds too, 2.3u^2 |z t| more (4.3u^2 for B (z T_1), |lo| <= 4.3u |hi|
//    there; 0 for B = 1): at most 0.13u^2 more of T_1 from the steps, 1.2u^2 |B| z from z T_1 and
//    0.8u^2 |B| z from B (z T_1) for S.
// In all |B| (6.9u^2 + 2^-83.9 z + 3.4u^2 z) for C and |B| (14.3u^2 + 2^-87.7 z + 3.1u^2 z)
// for S: the terms in z move the figures above by less than 2^-16 of themselves, and the bound
// (whose own two roundings are the same: z.hi 2^-82 is exact) stays the same, 2^-82.2 |f| at
// its weakest, with the same slack.
// All the operands stay far inside the normal range: |r| >= 2^-100, z >= 2^-200, and every
// product of them with the coefficients and B above 2^-400.

#if defined(VARNOSK_NUMERIC_LANES_LANE_SINE_COSINE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VARNOSK_NUMERIC_LANES_LANE_SINE_COSINE_INL_H_
#undef VARNOSK_NUMERIC_LANES_LANE_SINE_COSINE_INL_H_
#else
#define VARNOSK_NUMERIC_LANES_LANE_SINE_COSINE_INL_H_
#endif

#include <hwy/highway.h>

#include <cstddef>

#include "numeric/lanes/exact_transforms-inl.h"
#include "numeric/lanes/lane_double_double-inl.h"
#include "numeric/lanes/lane_extended-inl.h"
#include "numeric/lanes/scalar_functions-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

namespace sine_cosine_detail {

inline constexpr double smallest = 0x1p-100;
inline constexpr double largest = 5.4;  // below 3.5 pi/2, so that k stays in 0..3

inline constexpr double twoOverPi = 0x1.45f306dc9c883p-1;
inline constexpr double halfPi[] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54,
                                    -0x1.f1976b7ed8fbcp-110};

// Coefficients c_1 .. c_doubleDouble are pairs; the rest are their high parts alone.
inline constexpr std::size_t doubleDouble = 5;

// -1/3!, +1/5!, ..., -1/23!
inline constexpr Coefficient sineCoefficients[] = {
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130},
};

// -1/2!, +1/4!, ..., -1/22!
inline constexpr Coefficient cosineCoefficients[] = {
    {-0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124},
};

inline constexpr std::size_t terms = sizeof(sineCoefficients) / sizeof(sineCoefficients[0]);
static_assert(terms == sizeof(cosineCoefficients) / sizeof(cosineCoefficients[0]));

// The coefficient j of the lane's series: the cosine's where `cosine` is set.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> coefficient(D d, hn::Mask<D> cosine, std::size_t j) {
    return {hn::IfThenElse(cosine, hn::Set(d, cosineCoefficients[j].hi),
                           hn::Set(d, sineCoefficients[j].hi)),
            hn::IfThenElse(cosine, hn::Set(d, cosineCoefficients[j].lo),
                           hn::Set(d, sineCoefficients[j].lo))};
}

// x y, not normalised: the analysis above bounds its error and its low part.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> product(D d, Exact<V> x, Exact<V> y) {
    const Exact<V> p = twoProduct(d, x.hi, y.hi);
    return {p.hi, hn::Add(p.lo, hn::MulAdd(x.hi, y.lo, hn::Mul(x.lo, y.hi)))};
}

// c + p for |p| below |c| / 2, not normalised.
template <class V>
HWY_INLINE Exact<V> dominatedSum(Exact<V> c, Exact<V> p) {
    const Exact<V> s = fastTwoSum(c.hi, p.hi);
    return {s.hi, hn::Add(hn::Add(c.lo, p.lo), s.lo)};
}

}  // namespace sine_cosine_detail

// sin x or cos x by the reduction and the series, in the lanes whose argument it covers; the
// bound is relative, as above, on every target.
template <class D, class V = hn::Vec<D>>
HWY_INLINE SeriesValue<D> sineOrCosineSeries(D d, bool cosine, V x) {
    using namespace sine_cosine_detail;
    const V magnitude = hn::Abs(x);
    const hn::Mask<D> covered =
        hn::And(hn::Ge(magnitude, hn::Set(d, smallest)), hn::Le(magnitude, hn::Set(d, largest)));
    // Outside the range, compute on 0.5 instead, which stays in range and is not used.
    const V a = hn::IfThenElse(covered, magnitude, hn::Set(d, 0.5));

    const V k = hn::Round(hn::Mul(a, hn::Set(d, twoOverPi)));
    const V t = hn::NegMulAdd(k, hn::Set(d, halfPi[0]), a);
    const Exact<V> m = twoProduct(d, k, hn::Set(d, halfPi[1]));
    const Exact<V> s = twoSum(t, hn::Neg(m.hi));
    const Exact<V> r =
        fastTwoSum(s.hi, hn::NegMulAdd(k, hn::Set(d, halfPi[2]), hn::Sub(s.lo, m.lo)));

    const V halfK = hn::Mul(k, hn::Set(d, 0.5));
    const hn::Mask<D> oddK = hn::Ne(hn::Floor(halfK), halfK);
    const hn::Mask<D> cosineSeries = cosine ? hn::Not(oddK) : oddK;
    const hn::Mask<D> negated =
        cosine ? hn::And(hn::Gt(k, hn::Set(d, 0.5)), hn::Lt(k, hn::Set(d, 2.5)))
               : hn::Gt(k, hn::Set(d, 1.5));

    const Exact<V> square = twoProduct(d, r.hi, r.hi);
    const Exact<V> z = fastTwoSum(square.hi, hn::MulAdd(hn::Add(r.hi, r.hi), r.lo, square.lo));
    V tail = coefficient(d, cosineSeries, terms - 1).hi;
    for (std::size_t j = terms - 1; j-- > doubleDouble;) {
        tail = hn::MulAdd(z.hi, tail, coefficient(d, cosineSeries, j).hi);
    }
    // No default-constructed pairs: GCC compiles their constructors outside the target's options.
    Exact<V> series{tail, hn::Zero(d)};
    for (std::size_t j = doubleDouble; j-- > 0;) {
        series = dominatedSum(coefficient(d, cosineSeries, j), product(d, z, series));
    }
    const Exact<V> b{hn::IfThenElse(cosineSeries, hn::Set(d, 1.0), r.hi),
                     hn::IfThenElseZero(hn::Not(cosineSeries), r.lo)};
    const Exact<V> sum = dominatedSum(b, product(d, b, product(d, z, series)));
    const Exact<V> value = fastTwoSum(sum.hi, sum.lo);

    V sign = hn::IfThenElseZero(negated, hn::SignBit(d));
    if (!cosine) {
        sign = hn::Xor(sign, hn::And(x, hn::SignBit(d)));
    }
    const V bound =
        hn::Mul(hn::Abs(b.hi), hn::MulAdd(z.hi, hn::Set(d, 0x1p-82), hn::Set(d, 0x1p-100)));
    return {{hn::Xor(value.hi, sign), hn::Xor(value.lo, sign)}, bound, covered};
}

// sin x or cos x as the scalar function gives it. `fast`, where given, marks the lanes the
// series decided.
template <class D, class V = hn::Vec<D>>
HWY_NOINLINE LaneExtended<V> sineOrCosine(D d, bool cosine, V x, hn::Mask<D>& undecided,
                                          hn::Mask<D>* fast = nullptr) {
    return roundedOrScalar(d, cosine ? ScalarFunction::cosine : ScalarFunction::sine, x,
                           sineOrCosineSeries(d, cosine, x), undecided, fast);
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
