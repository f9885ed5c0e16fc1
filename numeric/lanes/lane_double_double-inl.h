// Double-double arithmetic in lanes for the function series (lane_sine_cosine-inl.h,
// lane_arctangent-inl.h): values hi + lo with |lo| <= u |hi|, u = 2^-53, each operation with its
// relative error bound. Operands stay far inside the normal range (the callers' ranges keep them
// above 2^-500), so the error-free transformations are exact. Included once per Highway target.
//
//  - addDD is Joldes, Muller and Popescu's AccurateDWPlusDW (ACM TOMS 44(2), 2017): relative
//    error below 3u^2 + 13u^3 < 4u^2 of the exact sum, cancellation or not.
//  - multiplyDD: xh yh is exact (twoProduct); xl yl (below u^2 |xh yh|) is dropped; xh yl and
//    xl yh are rounded (u^2 each), their sum (2u^2 (1 + u)) and its sum with the product's error
//    (3u^3) too; fastTwoSum is exact. Below 5u^2 (1 + 3u) |xh yh| <= 6u^2 |x y|.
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

#include <cstddef>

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

template <class V>
HWY_INLINE Exact<V> addDD(Exact<V> x, Exact<V> y) {
    const Exact<V> s = twoSum(x.hi, y.hi);
    const Exact<V> t = twoSum(x.lo, y.lo);
    const Exact<V> v = fastTwoSum(s.hi, hn::Add(s.lo, t.hi));
    return fastTwoSum(v.hi, hn::Add(t.lo, v.lo));
}

template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> multiplyDD(D d, Exact<V> x, Exact<V> y) {
    const Exact<V> p = twoProduct(d, x.hi, y.hi);
    const V cross = hn::Add(hn::Mul(x.hi, y.lo), hn::Mul(x.lo, y.hi));
    return fastTwoSum(p.hi, hn::Add(p.lo, cross));
}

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

// c[0] + z (c[1] + z (c[2] + ...)) by Horner's rule, in double-double up to c[doubleFrom - 1]
// and from c[doubleFrom] on in double arithmetic, for terms that weigh too little for more: each
// of those steps is RN(c.hi + zh t) with one fused rounding, within u (coefficient) + u
// (rounding) + rho (u (zh against z) + the next step's error), relative, where rho bounds
// |z t_(k+1) / t_k|. FMA targets only (elsewhere MulAdd rounds twice).
template <std::size_t doubleFrom, class D, std::size_t count, class V = hn::Vec<D>>
HWY_INLINE Exact<V> horner(D d, const Coefficient (&c)[count], Exact<V> z) {
    static_assert(doubleFrom >= 1 && doubleFrom <= count);
    Exact<V> t{hn::Set(d, c[count - 1].hi), hn::Set(d, c[count - 1].lo)};
    if constexpr (doubleFrom < count) {
        V tail = hn::Set(d, c[count - 1].hi);
        for (std::size_t k = count - 1; k-- > doubleFrom;) {
            tail = hn::MulAdd(z.hi, tail, hn::Set(d, c[k].hi));
        }
        t = Exact<V>{tail, hn::Zero(d)};
    }
    for (std::size_t k = doubleFrom < count ? doubleFrom : count - 1; k-- > 0;) {
        t = addDD(Exact<V>{hn::Set(d, c[k].hi), hn::Set(d, c[k].lo)}, multiplyDD(d, z, t));
    }
    return t;
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
