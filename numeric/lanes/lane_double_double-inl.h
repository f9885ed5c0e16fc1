// Double-double division and square root in lanes, for the enclosures (lane_enclosure-inl.h),
// and the types the function series share (lane_sine_cosine-inl.h, lane_arctangent-inl.h):
// values hi + lo with |lo| <= u |hi|, u = 2^-53, each operation with its relative error bound.
// Operands stay far inside the normal range (the callers' ranges keep them above 2^-500), so the
// error-free transformations are exact. Included once per Highway target.
//
//  - divideDD: q0 = RN(xh / yh), and xh - q0 yh is a double (the remainder of a correctly rounded
//    quotient), computed exactly as (xh - P) - Pe from q0 yh = P + Pe (Sterbenz for the first
//    subtraction). Adding xl and subtracting RN(q0 yl) rounds three times: within
//    (1 + 2 + 3) u^2 |x| of rho = x - q0 y, since |rho| <= 3u |x|. q1 = RN(rho' / yh) then
//    errs by that over |y|, by u |rho / y| for yh against y and by u |q1|: below 12u^2 |x / y|
//    in all. fastTwoSum(q0, q1) is exact (|q1| <= 3u |q0|).
//  - squareRootDD: s0 = RN(sqrt(xh)); xh - s0^2 is a double (the residual of a correctly rounded
//    root), exact as (xh - P) - Pe; q1 = RN(RN(rho + xl) / s0) / 2. As for the extended square
//    root (lane_extended-inl.h), |sqrt(x) - s0 - q1| <= 2^-51 |q1| with |q1| <= 2^-52 s0 (up to
//    factors 1 + 2^-51): below 8.01u^2 |sqrt(x)|.

#if defined(VARNOSK_NUMERIC_LANES_LANE_DOUBLE_DOUBLE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VARNOSK_NUMERIC_LANES_LANE_DOUBLE_DOUBLE_INL_H_
#undef VARNOSK_NUMERIC_LANES_LANE_DOUBLE_DOUBLE_INL_H_
#else
#define VARNOSK_NUMERIC_LANES_LANE_DOUBLE_DOUBLE_INL_H_
#endif

#include <hwy/highway.h>

#include "numeric/lanes/exact_transforms-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// A function's value as its series gives it: |f(x) - value| <= bound in the lanes `covered`,
// bound computed so that it is an upper bound; what the other lanes hold is meaningless.
template <class D>
struct SeriesValue {
    Exact<hn::Vec<D>> value;
    hn::Vec<D> bound;
    hn::Mask<D> covered;
};

// A series' coefficient as the double-double nearest it (within u^2, relative).
struct Coefficient {
    double hi;
    double lo;
};

template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> divideDD(D d, Exact<V> x, Exact<V> y) {
    const V q0 = hn::Div(x.hi, y.hi);
    const Exact<V> product = twoProduct(d, q0, y.hi);
    const V remainder = hn::Sub(hn::Sub(x.hi, product.hi), product.lo);
    const V rho = hn::Sub(hn::Add(remainder, x.lo), hn::Mul(q0, y.lo));
    return fastTwoSum(q0, hn::Div(rho, y.hi));
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> squareRootDD(D d, Exact<V> x) {
    const V s0 = hn::Sqrt(x.hi);
    const Exact<V> square = twoProduct(d, s0, s0);
    const V residual = hn::Sub(hn::Sub(x.hi, square.hi), square.lo);
    const V q1 = hn::Mul(hn::Div(hn::Add(residual, x.lo), s0), hn::Set(d, 0.5));
    return fastTwoSum(s0, q1);
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
