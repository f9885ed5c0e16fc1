// Arctangent and arcsine in lanes: the arctangent for |x| in [2^-100, 2^100] (every quotient of
// the bearing but the extreme), the arcsine for |x| in [2^-100, 1) (every haversine root and
// every sine of the triangle's angles but a right angle's), both by one double-double
// arctangent with a proven error bound, rounded once to 64 bits by roundToExtended, which flags
// the lanes whose bound does not decide the rounding. Those lanes, and every argument outside
// the ranges, take the scalar function (math_functions.h) in their lane, which also reports the
// arcsine's domain errors; so the result is always the scalar function's. Only on targets with
// a fused multiply-add, like the sine and cosine. Included once per Highway target.
//
// Error analysis; u = 2^-53, values double-double, operation bounds in
// lane_double_double-inl.h (addDD 4u^2, multiplyDD 6u^2, divideDD 12u^2, squareRootDD 8.01u^2,
// relative), the table's in arctangent_pairs.h (1.01u^2). atan has slope 1/(1 + t^2) and
// atan t >= t / (1 + t^2), so an argument's relative error e moves atan t by at most e atan t.
//
// arctangentOfPair(t), t > 0. Beyond 1, v = 1/t by divideDD (12u^2), and atan t = pi/2 - atan v;
// otherwise v = t. Then with b = i/256 nearest v.hi (so |v.hi - b| <= 2^-9):
//  - n = v - b is exact: v.hi - b by Sterbenz when i >= 1 (v.hi lies in [b/2, 2b]), trivially
//    when i = 0 (b = 0), and twoSum adds v.lo exactly.
//  - 1 + v b: v.hi b is exact (twoProduct), v.lo b is rounded (u^2 |v b|), 1 + v.hi b is exact
//    (twoSum), and the three small parts (each below 2u) are added in two roundings (below 10u^2
//    together); fastTwoSum is exact. Below 11u^2, relative, as the value is at least 1.
//  - u = n / (1 + v b), divideDD: within 23.1u^2 |u| of the exact quotient; |u| <= 2^-9 (1 +
//    2^-44). For i = 0 the denominator is 1 exactly and u = v; for i >= 1 v >= 2^-9, so
//    atan v >= 2^-9 (1 - 2^-19) and the error moves atan v by below 23.2u^2 atan v.
//  - atan u = u + u z P(z), z = u^2 <= 2^-18 (1 + 2^-43), P = -1/3 + z/5 - ... - z^4/11. The
//    first term left out, u^13/13, is below 2^-111.7 |u|. P's Horner steps err by 5.01u^2 at most
//    (coefficient u^2, addition 4u^2, and the product's share damped by z), z P by 17.01u^2 and
//    u z P by 23.1u^2, of a term below 2^-19.5 |u|; the last addition 4u^2 |atan u|. Below
//    4.03u^2 |u|, that is 4.04u^2 atan v (|u| <= 1.0001 atan v in both cases).
//  - atan b + atan u by addDD: atan b <= 2.0001 atan v, so its table error is 2.03u^2 atan v,
//    and the addition 4u^2 more. atan v within 33.3u^2 atan v, or 45.3u^2 beyond 1 (1/t's
//    error).
//  - pi/2 - atan v: atan v <= pi/4 (1 + 2^-50) and the difference is at least pi/4 (1 - 2^-50),
//    so pi/2's 1.01u^2, atan v's 45.3u^2 and addDD's 4u^2 come to 51.5u^2 of it.
// So atan t is within 51.5u^2 atan t of the computed value, plus 1.01 e if t itself carries a
// relative error e (beyond 1 through 1/t as well).
//
// arctangent(x): t = |x| exactly: below 51.5u^2 < 2^-100.3, relative.
// arcsine(x), 0 < s = |x| < 1: asin s = atan(s / sqrt(1 - s^2)). s^2 is an exact pair
// (twoProduct), 1 - s^2 by addDD (4u^2, cancellation or not), its root by squareRootDD (half of
// 4u^2 and 8.01u^2), and the quotient by divideDD (12u^2): e below 22.1u^2, so the arcsine is
// within 74u^2 < 2^-99.7, relative.
// The bound given to the rounding, 2^-96 of the value's hi, is more than 2^3.7 times these, for
// the bound's own rounding and any slack. Every operand stays far inside the normal range: t and
// v are at least 2^-101, z at least 2^-203, 1 - s^2 at least 2^-53.

#if defined(VARNOSK_NUMERIC_LANES_LANE_ARCTANGENT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VARNOSK_NUMERIC_LANES_LANE_ARCTANGENT_INL_H_
#undef VARNOSK_NUMERIC_LANES_LANE_ARCTANGENT_INL_H_
#else
#define VARNOSK_NUMERIC_LANES_LANE_ARCTANGENT_INL_H_
#endif

#include <hwy/highway.h>

#include <iterator>

#include "numeric/lanes/arctangent_pairs.h"
#include "numeric/lanes/exact_transforms-inl.h"
#include "numeric/lanes/lane_double_double-inl.h"
#include "numeric/lanes/lane_extended-inl.h"
#include "numeric/lanes/scalar_functions-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

namespace arctangent_detail {

// -1/3, +1/5, -1/7, +1/9, -1/11
inline constexpr Coefficient seriesCoefficients[] = {
    {-0x1.5555555555555p-2, -0x1.5555555555555p-56}, {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {-0x1.2492492492492p-3, -0x1.2492492492492p-57}, {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {-0x1.745d1745d1746p-4, 0x1.745d1745d1746p-59},
};

template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> select(D /*d*/, hn::Mask<D> condition, Exact<V> yes, Exact<V> no) {
    return {hn::IfThenElse(condition, yes.hi, no.hi), hn::IfThenElse(condition, yes.lo, no.lo)};
}

// atan t for t > 0, t.hi in [2^-101, 2^100].
template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> arctangentOfPair(D d, Exact<V> t) {
    const Exact<V> one{hn::Set(d, 1.0), hn::Zero(d)};
    const hn::Mask<D> beyondOne = hn::Gt(t.hi, hn::Set(d, 1.0));
    const Exact<V> v = select(d, beyondOne, divideDD(d, one, t), t);

    const V nearest = hn::Round(hn::Mul(v.hi, hn::Set(d, 256.0)));
    const V b = hn::Mul(nearest, hn::Set(d, 0x1p-8));
    const hn::RebindToSigned<D> indexTag;
    const auto index = hn::ConvertTo(indexTag, nearest);
    const Exact<V> atanB{hn::GatherIndex(d, arctangentOf256thsPairs.hi.data(), index),
                         hn::GatherIndex(d, arctangentOf256thsPairs.lo.data(), index)};

    const Exact<V> n = twoSum(hn::Sub(v.hi, b), v.lo);
    const Exact<V> vb = twoProduct(d, v.hi, b);
    const Exact<V> sum = twoSum(hn::Set(d, 1.0), vb.hi);
    const Exact<V> denominator =
        fastTwoSum(sum.hi, hn::Add(hn::Add(sum.lo, vb.lo), hn::Mul(v.lo, b)));
    const Exact<V> u = divideDD(d, n, denominator);
    const Exact<V> z = multiplyDD(d, u, u);
    const Exact<V> atanU = addDD(
        u, multiplyDD(
               d, u,
               multiplyDD(d, z, horner<std::size(seriesCoefficients)>(d, seriesCoefficients, z))));
    const Exact<V> atanV = addDD(atanB, atanU);

    const Exact<V> halfPi{hn::Set(d, halfPiAsPair[0]), hn::Set(d, halfPiAsPair[1])};
    const Exact<V> complement = addDD(halfPi, Exact<V>{hn::Neg(atanV.hi), hn::Neg(atanV.lo)});
    return select(d, beyondOne, complement, atanV);
}

// The value of an odd function computed on |x|, with x's sign and the bound 2^-96 of it.
template <class D, class V = hn::Vec<D>>
HWY_INLINE SeriesValue<D> signedSeries(D d, V x, Exact<V> value, hn::Mask<D> covered) {
    const V sign = hn::And(x, hn::SignBit(d));
    return {{hn::Xor(value.hi, sign), hn::Xor(value.lo, sign)},
            hn::Mul(value.hi, hn::Set(d, 0x1p-96)),
            covered};
}

// The series' value rounded once where it decides, the scalar function in every other lane
// that is not undecided.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> roundedOrScalar(D d, ScalarFunction function, V x,
                                           const SeriesValue<D>& series, hn::Mask<D>& undecided,
                                           hn::Mask<D>* fast) {
    hn::Mask<D> approximationUndecided = hn::Not(series.covered);
    const LaneExtended<V> rounded = roundToExtended(
        d, series.value.hi, series.value.lo, hn::Zero(d), series.bound, approximationUndecided);
    if (fast != nullptr) {
        *fast = hn::AndNot(approximationUndecided, hn::Not(undecided));
    }
    return elementwiseWhere(d, function, x, approximationUndecided, rounded, undecided);
}

}  // namespace arctangent_detail

// atan x by the series, in the lanes whose argument it covers. FMA targets only.
template <class D, class V = hn::Vec<D>>
HWY_INLINE SeriesValue<D> arctangentSeries(D d, V x) {
    using namespace arctangent_detail;
    const V magnitude = hn::Abs(x);
    const hn::Mask<D> covered =
        hn::And(hn::Ge(magnitude, hn::Set(d, 0x1p-100)), hn::Le(magnitude, hn::Set(d, 0x1p100)));
    // Outside the range, compute on 0.5 instead, which stays in range and is not used.
    const V t = hn::IfThenElse(covered, magnitude, hn::Set(d, 0.5));
    return signedSeries(d, x, arctangentOfPair(d, Exact<V>{t, hn::Zero(d)}), covered);
}

// asin x by the series, in the lanes whose argument it covers (|x| < 1). FMA targets only.
template <class D, class V = hn::Vec<D>>
HWY_INLINE SeriesValue<D> arcsineSeries(D d, V x) {
    using namespace arctangent_detail;
    const V magnitude = hn::Abs(x);
    const hn::Mask<D> covered =
        hn::And(hn::Ge(magnitude, hn::Set(d, 0x1p-100)), hn::Lt(magnitude, hn::Set(d, 1.0)));
    const V s = hn::IfThenElse(covered, magnitude, hn::Set(d, 0.5));
    const Exact<V> square = twoProduct(d, s, s);
    const Exact<V> rest = addDD(Exact<V>{hn::Set(d, 1.0), hn::Zero(d)},
                                Exact<V>{hn::Neg(square.hi), hn::Neg(square.lo)});
    const Exact<V> t = divideDD(d, Exact<V>{s, hn::Zero(d)}, squareRootDD(d, rest));
    return signedSeries(d, x, arctangentOfPair(d, t), covered);
}

// atan x as the scalar function gives it. `fast`, where given, marks the lanes the series
// decided.
template <class D, class V = hn::Vec<D>>
HWY_NOINLINE LaneExtended<V> arctangent(D d, V x, hn::Mask<D>& undecided,
                                        hn::Mask<D>* fast = nullptr) {
#if !HWY_NATIVE_FMA
    if (fast != nullptr) {
        *fast = hn::FirstN(d, 0);
    }
    return elementwise(d, ScalarFunction::arctangent, x, undecided);
#else
    return arctangent_detail::roundedOrScalar(d, ScalarFunction::arctangent, x,
                                              arctangentSeries(d, x), undecided, fast);
#endif
}

// asin x as the scalar function gives it, its domain errors left to the scalar path.
template <class D, class V = hn::Vec<D>>
HWY_NOINLINE LaneExtended<V> arcsine(D d, V x, hn::Mask<D>& undecided,
                                     hn::Mask<D>* fast = nullptr) {
#if !HWY_NATIVE_FMA
    if (fast != nullptr) {
        *fast = hn::FirstN(d, 0);
    }
    return elementwise(d, ScalarFunction::arcsine, x, undecided);
#else
    return arctangent_detail::roundedOrScalar(d, ScalarFunction::arcsine, x, arcsineSeries(d, x),
                                              undecided, fast);
#endif
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
