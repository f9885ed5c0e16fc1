// Sine and cosine in lanes for |x| in [2^-100, 1.6] (every latitude in radians, and half of
// every longitude difference): a double-double evaluation of the Taylor series with a proven
// error bound, rounded once to 64 bits by roundToExtended, which flags the lanes whose bound does
// not decide the rounding. Those lanes, and every argument outside that range, take the scalar
// function (math_functions.h) in their lane, so the result is always the scalar function's.
// Only on targets with a fused multiply-add; elsewhere every lane takes the scalar function.
// Included once per Highway target.
//
// Error analysis; u = 2^-53, values double-double (hi + lo, |lo| <= u |hi|).
//  - addDD below 4u^2 and multiplyDD below 6u^2, relative (lane_double_double-inl.h).
//  - The coefficients (-1)^k / n! are the double-doubles nearest them (within u^2, relative).
//  - Horner's rule, t_k = c_k + z t_(k+1), z = x^2 <= 2.56 (exact, twoProduct). Each t_k is an
//    alternating series of decreasing terms, so |z t_(k+1) / t_k| grows with z and is largest at
//    z = 2.56: 0.137 for the sine's, 0.244 for the cosine's (evaluated there). The relative
//    error of t_k is at most u^2 (coefficient) + 4u^2 (addition) + rho (6u^2 + that of t_(k+1)):
//    below 6.8u^2 for the sine (rho 0.137), 8.6u^2 for the cosine (rho 0.244), at every
//    double-double step. The steps from c_10 on (terms below 2^-58 of the first for the sine's,
//    2^-55 for the cosine's) are in double arithmetic (horner, lane_double_double-inl.h):
//    within 2.02u of their tail, which the later steps damp by the product of their own ratios
//    rho_0 ... rho_9 (2^-58.1 and 2^-55.0 at z = 2.56). Followed step by step with each rho_k
//    evaluated at z = 2.56, Q's error stays below 6.67u^2 and R's below 8.42u^2, within the bounds
//    above.
//  - Sine: sin x = x + x z Q(z), Q(z) = sum of (-1)^k z^(k-1) / (2k+1)!, k = 1..17; the first
//    term left out, x^37 / 37!, is below 2^-118 of |sin x| >= 0.62 |x|. |x z Q| <= 0.376 |x|,
//    and the two products add 12u^2 to Q's 6.8u^2: 7.1u^2 |x| at most; the final addition
//    4u^2 |sin x| <= 4u^2 |x|. Together below 11.2u^2 |x| < 2^-102.5 |x|.
//  - Cosine: cos x = 1 + z R(z), R(z) = sum of (-1)^k z^(k-1) / (2k)!, k = 1..18; the first term
//    left out, z^19 / 38!, is below 2^-122. |z R| <= 1.03, so the product is within
//    1.03 x 20.6u^2, and the sum within 4u^2 |cos x| more: below 26u^2 < 2^-101.3, absolute.
// The bounds given to the rounding, 2^-96 |x| and 2^-96, are at least 2^4.7 times these, for the
// roundings of the bound arithmetic itself and any slack in the constants above. The cosine's
// bound is absolute, so below about 2^-47, where cos x lies within 2^-95 of 1, the rounding
// cannot tell on which side of 1 it lies and the scalar function decides; near pi/2 the bound is
// a larger share of the value, and near-midpoints there go to the scalar function more often.
// All the operands of the evaluation stay far inside the normal range (|x| >= 2^-100, so z and
// every product of coefficients and powers of z are above 2^-500).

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

// From these coefficients on, the series' steps are in double arithmetic.
inline constexpr std::size_t sineInDoubleFrom = 10;
inline constexpr std::size_t cosineInDoubleFrom = 10;

// -1/3!, +1/5!, ..., -1/35!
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
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
    {-0x1.434d2e783f5bcp-113, -0x1.0b87b91be9affp-167},
    {0x1.3981254dd0d52p-123, -0x1.2b1f4c8015a2fp-177},
    {-0x1.0dc59c716d91fp-133, -0x1.419e3fad3f031p-188},
};

// -1/2!, +1/4!, ..., +1/36!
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
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd16540p-143},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {-0x1.3932c5047d60ep-108, -0x1.832b7b530a627p-162},
    {0x1.434d2e783f5bcp-118, 0x1.0b87b91be9affp-172},
    {-0x1.2710231c0fd7ap-128, -0x1.3f8a2b4af9d6bp-184},
    {0x1.df983290c2ca9p-139, 0x1.5835c6895393bp-194},
};

}  // namespace sine_cosine_detail

// sin x or cos x by the series, in the lanes whose argument it covers. FMA targets only.
template <class D, class V = hn::Vec<D>>
HWY_INLINE SeriesValue<D> sineOrCosineSeries(D d, bool cosine, V x) {
    using namespace sine_cosine_detail;
    const V magnitude = hn::Abs(x);
    const hn::Mask<D> covered =
        hn::And(hn::Ge(magnitude, hn::Set(d, 0x1p-100)), hn::Le(magnitude, hn::Set(d, 1.6)));
    // Outside the range, compute on 0.5 instead, which stays in range and is not used.
    const V argument = hn::IfThenElse(covered, x, hn::Set(d, 0.5));
    const Exact<V> z = twoProduct(d, argument, argument);
    // No default-constructed pairs: GCC compiles their constructors outside the target's options.
    const Exact<V> value =
        cosine
            ? addDD(Exact<V>{hn::Set(d, 1.0), hn::Zero(d)},
                    multiplyDD(d, z, horner<cosineInDoubleFrom>(d, cosineCoefficients, z)))
            : addDD(Exact<V>{argument, hn::Zero(d)},
                    multiplyDD(d, Exact<V>{argument, hn::Zero(d)},
                               multiplyDD(d, z, horner<sineInDoubleFrom>(d, sineCoefficients, z))));
    const V bound = cosine ? hn::Set(d, 0x1p-96) : hn::Mul(hn::Abs(argument), hn::Set(d, 0x1p-96));
    return {value, bound, covered};
}

// sin x or cos x as the scalar function gives it. `fast`, where given, marks the lanes the
// series decided.
template <class D, class V = hn::Vec<D>>
HWY_NOINLINE LaneExtended<V> sineOrCosine(D d, bool cosine, V x, hn::Mask<D>& undecided,
                                          hn::Mask<D>* fast = nullptr) {
#if !HWY_NATIVE_FMA
    // Without a fused multiply-add, Dekker's products make the series dearer than the scalar
    // function itself.
    (void)cosine;
    if (fast != nullptr) {
        *fast = hn::FirstN(d, 0);
    }
    return elementwise(d, cosine ? ScalarFunction::cosine : ScalarFunction::sine, x, undecided);
#else
    const SeriesValue<D> series = sineOrCosineSeries(d, cosine, x);
    hn::Mask<D> approximationUndecided = hn::Not(series.covered);
    const LaneExtended<V> rounded = roundToExtended(
        d, series.value.hi, series.value.lo, hn::Zero(d), series.bound, approximationUndecided);
    if (fast != nullptr) {
        *fast = hn::AndNot(approximationUndecided, hn::Not(undecided));
    }
    return elementwiseWhere(d, cosine ? ScalarFunction::cosine : ScalarFunction::sine, x,
                            approximationUndecided, rounded, undecided);
#endif
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
