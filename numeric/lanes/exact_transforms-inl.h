// Error-free transformations of doubles in SIMD lanes: sums and products whose rounding error is
// recovered exactly. Included once per Highway target (the guard below toggles per target).
//
// Every identity here holds for IEEE double arithmetic rounding to nearest with ties to even,
// without contraction, as long as no operand or partial result leaves the normal range; the
// callers keep their operands in a range where that holds (lane_extended-inl.h).

#if defined(VARNOSK_NUMERIC_LANES_EXACT_TRANSFORMS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VARNOSK_NUMERIC_LANES_EXACT_TRANSFORMS_INL_H_
#undef VARNOSK_NUMERIC_LANES_EXACT_TRANSFORMS_INL_H_
#else
#define VARNOSK_NUMERIC_LANES_EXACT_TRANSFORMS_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// hi + lo: hi a rounded result, lo its exact error.
template <class V>
struct Exact {
    V hi;
    V lo;
};

// a + b = hi + lo exactly, whatever the order of magnitude (Knuth's TwoSum; six operations).
template <class V>
HWY_INLINE Exact<V> twoSum(V a, V b) {
    const V s = hn::Add(a, b);
    const V bVirtual = hn::Sub(s, a);
    const V aVirtual = hn::Sub(s, bVirtual);
    return {s, hn::Add(hn::Sub(a, aVirtual), hn::Sub(b, bVirtual))};
}

// a + b = hi + lo exactly when a is zero or the exponent of a is at least that of b (Dekker).
template <class V>
HWY_INLINE Exact<V> fastTwoSum(V a, V b) {
    const V s = hn::Add(a, b);
    return {s, hn::Sub(b, hn::Sub(s, a))};
}

// a * b = hi + lo exactly, when the product and its error are normal numbers (|a * b| at least
// 2^-916) and |a| and |b| are below 2^996.
//
// With a fused multiply-add the error is a * b - hi in one rounding, and that value is a double,
// so it is exact. Without one (SSE4, the portable fallback, WebAssembly's SIMD128, where
// Highway's MulAdd rounds twice), Dekker's product: Veltkamp's split with 2^27 + 1 cuts each
// operand into a high part of 26 bits and a low part of 26 bits and a sign, so every partial
// product is exact, and the sum of the four, subtracted from hi in this order, is exact too.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> twoProduct(D d, V a, V b) {
    const V p = hn::Mul(a, b);
#if HWY_NATIVE_FMA
    (void)d;
    return {p, hn::MulSub(a, b, p)};
#else
    const V factor = hn::Set(d, 134217729.0);  // 2^27 + 1
    const V ta = hn::Mul(factor, a);
    const V aHigh = hn::Sub(ta, hn::Sub(ta, a));
    const V aLow = hn::Sub(a, aHigh);
    const V tb = hn::Mul(factor, b);
    const V bHigh = hn::Sub(tb, hn::Sub(tb, b));
    const V bLow = hn::Sub(b, bHigh);
    const V e1 = hn::Sub(hn::Mul(aHigh, bHigh), p);
    const V e2 = hn::Add(e1, hn::Mul(aHigh, bLow));
    const V e3 = hn::Add(e2, hn::Mul(aLow, bHigh));
    return {p, hn::Add(e3, hn::Mul(aLow, bLow))};
#endif
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
