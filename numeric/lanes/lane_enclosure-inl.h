// The tools' extended arithmetic in SIMD lanes, carried as enclosures: a lane does not round each
// result to 64 bits as the scalar arithmetic does, but holds a double-double v = hi + lo near the
// scalar path's extended value X and a bound r with |X - v| <= r. Each "stored as a double" then
// decides RN(X), the double nearest X with ties to even, from the enclosure alone, or flags its
// lane for the scalar path; so a stored double is always the scalar path's, and is exact from
// there on (r = 0). The bound grows by about 2^-64 of the value an operation, the scalar
// rounding's share, so a store is undecided only within a few 2^-64 of a midpoint between two
// doubles: about one store in a thousand. Included once per Highway target.
//
// u = 2^-53. The pair (hi, lo) is normalized, hi = RN(hi + lo) and |lo| <= u |hi|; every lane
// whose hi leaves [2^-400, 2^400] in magnitude is flagged, as in lane_extended-inl.h, which
// keeps every error-free transformation exact (exact_transforms-inl.h); but for an exact zero
// (hi and lo the same zero, +0 or -0, so that hi + lo keeps its sign; bound 0), which the
// operations below take and give with the signs of IEEE arithmetic, as the x87 and our software
// type do: a sum of two zeros is -0 only when both are, an exact cancellation is +0, a product or
// quotient takes the exclusive or of the signs, and the root of -0 is -0. A bound is 0 (an exact
// value) or at least 2^-65 |hi| >= 2^-465, so every term of the bound arithmetic below is a
// normal number (products and quotients of bounds and values stay above 2^-900).
//
// One lemma serves every operation. The scalar path computes Z = RN64(W), W = X o Y exactly,
// and |Z - W| <= 2^(e-64) for 2^e <= |W| < 2^(e+1) (half a last bit of a 64-bit significand).
// With x, y the lanes' pairs, w = x o y exactly, P >= |W - w| (the operands' bounds carried
// through the operation) and A >= |w - z| (the double-double's own error, z = zh + zl the lane's
// result), |W| <= T = |zh| (1 + 2^-52) + P + A, so 2^e is at most T's binade 2^t and
//     |Z - z| <= P + A + 2^(t-64).
// Taking the binade rather than 2^-64 |zh| gives the rounding its due, between a half and the
// whole of that. T and the bound are computed in round to nearest from positive terms, each
// rounding at most a factor 1 - u short: T is taken 2^-49 larger before its binade is read, and
// `inflate` = 1 + 2^-45 covers the few factors 1 + 2^-50 named below and far more roundings
// than any operation makes (under 30).

#if defined(VARNOSK_NUMERIC_LANES_LANE_ENCLOSURE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VARNOSK_NUMERIC_LANES_LANE_ENCLOSURE_INL_H_
#undef VARNOSK_NUMERIC_LANES_LANE_ENCLOSURE_INL_H_
#else
#define VARNOSK_NUMERIC_LANES_LANE_ENCLOSURE_INL_H_
#endif

#include <hwy/highway.h>

#include "numeric/extended.h"
#include "numeric/lanes/exact_transforms-inl.h"
#include "numeric/lanes/lane_double_double-inl.h"
#include "numeric/lanes/lane_extended-inl.h"
#include "numeric/lanes/scalar_functions-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <class V>
struct Enclosure {
    V hi;
    V lo;
    V bound;
};

namespace enclosure_detail {

inline constexpr double inflate = 1 + 0x1p-45;

// A double-double error of at most 2^-101 of the result, the multiplication's, the division's
// and the square root's (each below, with its analysis).
inline constexpr double doubleDoubleShare = 0x1p-101;

// A divisor or radicand whose bound exceeds 2^-20 of it is left to the scalar path: below that,
// |Y| >= |yh| (1 - 2^-19.9), so 1/|Y| <= (1 + 2^-19) / |yh|, and X > 0 for a root.
inline constexpr double widestOperand = 0x1p-20;

// The result pair z with the bound carried from the operands (P, and A where it is not `share`
// of |zh|), plus `share` of |zh| and the scalar rounding's 2^(t-64) (the lemma above); its lane
// flagged if zh has left the range.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> closed(D d, Exact<V> z, V carried, double share, hn::Mask<D>& undecided) {
    undecided = hn::Or(undecided, hn::Not(covered(d, z.hi)));
    const V magnitude = hn::Abs(z.hi);
    const V largest =
        hn::Mul(hn::MulAdd(magnitude, hn::Set(d, 1 + 0x1p-52), carried), hn::Set(d, 1 + 0x1p-49));
    const hn::RebindToUnsigned<D> bitsTag;
    const V binade = hn::And(largest, hn::BitCast(d, hn::Set(bitsTag, 0x7FF0000000000000u)));
    const V rounding = hn::MulAdd(binade, hn::Set(d, 0x1p-64), carried);
    return {z.hi, z.lo,
            hn::Mul(hn::MulAdd(magnitude, hn::Set(d, share), rounding), hn::Set(d, inflate))};
}

// Whether x + y (operands exact, lo parts zero) gives z = x + y exactly and the scalar path
// computes it without rounding: z = zh + zl is exact here (TwoSum, or twoProduct with nothing
// added), and W = z fits 64 bits when zl is a multiple of 2^(E-63), 2^E <= |zh| (that grid is
// coarse enough for W in zh's binade or the one below). q = (zl + C) - C with C = 1.5 x 2^52 of
// that grid rounds zl to a multiple of it (|zl| <= 2^-53 |zh| is far below 2^52 of it), so
// zl == q exactly when it is one.
template <class D, class V = hn::Vec<D>>
HWY_INLINE hn::Mask<D> exactInExtended(D d, Enclosure<V> x, Enclosure<V> y, Exact<V> z) {
    const V zero = hn::Zero(d);
    const auto operandsExact =
        hn::And(hn::Eq(hn::Add(x.bound, y.bound), zero), hn::Eq(hn::Or(x.lo, y.lo), zero));
    const hn::RebindToUnsigned<D> bitsTag;
    const V binade = hn::And(hn::Abs(z.hi), hn::BitCast(d, hn::Set(bitsTag, 0x7FF0000000000000u)));
    const V shifter = hn::Mul(binade, hn::Set(d, 0x1.8p-11));
    const V grid = hn::Sub(hn::Add(z.lo, shifter), shifter);
    return hn::And(operandsExact, hn::Eq(grid, z.lo));
}

}  // namespace enclosure_detail

// The range a lane computes in, or an exact zero of either sign.
template <class D, class V = hn::Vec<D>>
HWY_INLINE hn::Mask<D> coveredOrZero(D d, V hi) {
    return hn::Or(covered(d, hi), hn::Eq(hi, hn::Zero(d)));
}

// The zero of sign(x) xor sign(y), as a product or a quotient with a zero gives it.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V zeroOfSigns(D d, V x, V y) {
    return hn::And(hn::Xor(x, y), hn::SignBit(d));
}

// A double, exactly.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> enclosedDouble(D d, V x, hn::Mask<D>& undecided) {
    undecided = hn::Or(undecided, hn::Not(coveredOrZero(d, x)));
    // lo is the zero of x's sign: a zero's pair is that zero twice.
    return {x, hn::And(x, hn::SignBit(d)), hn::Zero(d)};
}

// An extended constant, exactly (its pair; see pairOfExtended).
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> enclosedConstant(D d, extended x) {
    const LaneExtended<V> pair = constant(d, x);
    return {pair.hi, pair.lo, hn::Zero(d)};
}

// The scalar path's extended value, exactly.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> enclosedExtended(D d, LaneExtended<V> x) {
    return {x.hi, x.lo, hn::Zero(d)};
}

// X + Y. s = TwoSum(xh, yh) exactly; t = RN(xl + yl) errs by at most u (|xl| + |yl|) <=
// u^2 (|xh| + |yh|); e = RN(s.lo + t) by at most u (|s.lo| + |t|) <= 2u^2 (1 + u)(|xh| + |yh|);
// the final TwoSum is exact whatever the cancellation. So A <= 3u^2 (1 + u)(|xh| + |yh|) <
// 2^-104 (|xh| + |yh|), counted as 2^-103 of it; P = bound(X) + bound(Y).
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> add(D d, Enclosure<V> x, Enclosure<V> y, hn::Mask<D>& undecided) {
    using namespace enclosure_detail;
    const Exact<V> s = twoSum(x.hi, y.hi);
    const V e = hn::Add(s.lo, hn::Add(x.lo, y.lo));
    const Exact<V> z = twoSum(s.hi, e);
    const V magnitudes = hn::Add(hn::Abs(x.hi), hn::Abs(y.hi));
    const V carried = hn::MulAdd(magnitudes, hn::Set(d, 0x1p-103), hn::Add(x.bound, y.bound));
    hn::Mask<D> outOfRange = hn::FirstN(d, 0);
    const Enclosure<V> sum = closed(d, z, carried, 0, outOfRange);
    const auto exact = exactInExtended(d, x, y, z);
    // With a zero, X + 0 = X exactly, and 0 + 0 is the hardware's signed sum; an exact
    // cancellation of operands with no bound is +0, as z.hi is (RN(x - x) = +0).
    const V zero = hn::Zero(d);
    const auto xZero = hn::Eq(x.hi, zero);
    const auto yZero = hn::Eq(y.hi, zero);
    const auto cancelled = hn::And(exact, hn::Eq(z.hi, zero));
    undecided = hn::Or(undecided, hn::AndNot(hn::Or(hn::Or(xZero, yZero), cancelled), outOfRange));
    Enclosure<V> result{sum.hi, sum.lo, hn::IfThenZeroElse(exact, sum.bound)};
    result = {hn::IfThenElse(xZero, y.hi, result.hi), hn::IfThenElse(xZero, y.lo, result.lo),
              hn::IfThenElse(xZero, y.bound, result.bound)};
    const auto onlyY = hn::AndNot(xZero, yZero);
    const auto bothZero = hn::And(xZero, yZero);
    return {hn::IfThenElse(onlyY, x.hi, hn::IfThenElse(bothZero, s.hi, result.hi)),
            hn::IfThenElse(onlyY, x.lo, hn::IfThenElse(bothZero, s.hi, result.lo)),
            hn::IfThenElse(onlyY, x.bound, result.bound)};
}

template <class V>
HWY_INLINE Enclosure<V> negate(Enclosure<V> x) {
    return {hn::Neg(x.hi), hn::Neg(x.lo), x.bound};
}

// X - Y = X + (-Y), as for the scalar arithmetic on finite non-zero operands.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> subtract(D d, Enclosure<V> x, Enclosure<V> y, hn::Mask<D>& undecided) {
    return add(d, x, negate(y), undecided);
}

// X x Y. xh yh = p + pe exactly (twoProduct); c = RN(RN(xh yl) + RN(xl yh)) errs by at most
// (1 + 1 + 2(1 + u)) u^2 |xh yh|; e = RN(pe + c) by u (u + 2u (1 + u)^2) |xh yh| more; xl yl,
// dropped, is below u^2 |xh yh|; fastTwoSum(p, e) is exact (|e| < 4u |p|). A < 8u^2 (1 + 4u)
// |xh yh| < 2^-102 |zh| (|xh yh| <= |zh| (1 + 2^-50)), within doubleDoubleShare. With |X - x| <=
// bx and |Y - y| <= by, |XY - xy| <= (|x| + bx) by + |y| bx, and |x| <= |xh| (1 + u): P is that
// with xh, yh for x, y, short by a factor 1 + u.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> multiply(D d, Enclosure<V> x, Enclosure<V> y, hn::Mask<D>& undecided) {
    using namespace enclosure_detail;
    const Exact<V> p = twoProduct(d, x.hi, y.hi);
    const V c = hn::Add(hn::Mul(x.hi, y.lo), hn::Mul(x.lo, y.hi));
    const Exact<V> z = fastTwoSum(p.hi, hn::Add(p.lo, c));
    const V carried =
        hn::MulAdd(hn::Add(hn::Abs(x.hi), x.bound), y.bound, hn::Mul(hn::Abs(y.hi), x.bound));
    hn::Mask<D> outOfRange = hn::FirstN(d, 0);
    const Enclosure<V> product = closed(d, z, carried, doubleDoubleShare, outOfRange);
    // A zero factor gives the exact zero of the signs, whatever the other's bound, once the
    // other's sign is certain (its bound below half of it).
    const V zero = hn::Zero(d);
    const auto xZero = hn::Eq(x.hi, zero);
    const auto yZero = hn::Eq(y.hi, zero);
    const auto zeroFactor = hn::Or(xZero, yZero);
    const auto signDoubtful =
        hn::Or(hn::And(xZero, hn::Ge(y.bound, hn::Mul(hn::Abs(y.hi), hn::Set(d, 0.5)))),
               hn::And(yZero, hn::Ge(x.bound, hn::Mul(hn::Abs(x.hi), hn::Set(d, 0.5)))));
    undecided =
        hn::Or(undecided, hn::Or(hn::AndNot(zeroFactor, outOfRange),
                                 hn::And(signDoubtful, hn::Gt(hn::Add(x.bound, y.bound), zero))));
    const V signedZero = zeroOfSigns(d, x.hi, y.hi);
    return {hn::IfThenElse(zeroFactor, signedZero, product.hi),
            hn::IfThenElse(zeroFactor, signedZero, product.lo),
            hn::IfThenZeroElse(hn::Or(zeroFactor, exactInExtended(d, x, y, z)), product.bound)};
}

// X x 2^k for a power of two `factor` (0.5, 2): exact in the scalar arithmetic and here, the
// bound scaled with it; the lane is flagged if the result leaves the range.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> scale(D d, Enclosure<V> x, double factor, hn::Mask<D>& undecided) {
    const V k = hn::Set(d, factor);
    const Enclosure<V> result{hn::Mul(x.hi, k), hn::Mul(x.lo, k), hn::Mul(x.bound, k)};
    undecided = hn::Or(undecided, hn::Not(coveredOrZero(d, result.hi)));
    return result;
}

// X / Y. The quotient pair as divideDD computes it (lane_double_double-inl.h): A below 12u^2
// |x / y| < 2^-102.4 |zh| (1 + 2^-50), within doubleDoubleShare. X/Y - x/y = ((X - x) - (x/y)(Y -
// y)) / Y, so P = (bx + |x/y| by) / |Y| <= (bx + |zh| by)(1 + 2^-18) / |yh| once by <= 2^-20
// |yh| (widestOperand; |x/y| <= |zh| (1 + 2^-50)). A zero or out-of-range divisor is flagged.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> divide(D d, Enclosure<V> x, Enclosure<V> y, hn::Mask<D>& undecided) {
    using namespace enclosure_detail;
    const V divisor = hn::Abs(y.hi);
    undecided = hn::Or(undecided, hn::Not(covered(d, y.hi)));
    undecided = hn::Or(undecided, hn::Gt(y.bound, hn::Mul(divisor, hn::Set(d, widestOperand))));
    const Exact<V> z = divideDD(d, Exact<V>{x.hi, x.lo}, Exact<V>{y.hi, y.lo});
    const V carried = hn::Div(
        hn::Mul(hn::MulAdd(hn::Abs(z.hi), y.bound, x.bound), hn::Set(d, 1 + 0x1p-18)), divisor);
    hn::Mask<D> outOfRange = hn::FirstN(d, 0);
    const Enclosure<V> quotient = closed(d, z, carried, doubleDoubleShare, outOfRange);
    // A zero dividend gives the exact zero of the signs (the divisor's is certain, above).
    const auto zeroDividend = hn::Eq(x.hi, hn::Zero(d));
    undecided = hn::Or(undecided, hn::AndNot(zeroDividend, outOfRange));
    const V signedZero = zeroOfSigns(d, x.hi, y.hi);
    return {hn::IfThenElse(zeroDividend, signedZero, quotient.hi),
            hn::IfThenElse(zeroDividend, signedZero, quotient.lo),
            hn::IfThenZeroElse(zeroDividend, quotient.bound)};
}

// The square root of X > 0. The root pair as squareRootDD computes it: A below 8.01u^2 |zh|,
// within doubleDoubleShare. |sqrt(X) - sqrt(x)| = |X - x| / (sqrt(X) + sqrt(x)) <= bx / sqrt(x),
// and sqrt(x) >= zh (1 - 2^-52): P = bx / zh, short by a factor 1 + 2^-51. A radicand that is
// not positive, or whose bound reaches 2^-20 of it (so that X might not be), is flagged.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> squareRoot(D d, Enclosure<V> x, hn::Mask<D>& undecided) {
    using namespace enclosure_detail;
    const V zero = hn::Zero(d);
    const auto zeroRadicand = hn::Eq(x.hi, zero);
    undecided = hn::Or(undecided, hn::AndNot(zeroRadicand, hn::Not(hn::Gt(x.hi, zero))));
    undecided = hn::Or(undecided, hn::Gt(x.bound, hn::Mul(x.hi, hn::Set(d, widestOperand))));
    // The root of an exact zero is that zero, -0 included; the pair computed on 1 instead keeps
    // the division below away from 0/0.
    const Exact<V> z =
        squareRootDD(d, Exact<V>{hn::IfThenElse(zeroRadicand, hn::Set(d, 1.0), x.hi), x.lo});
    hn::Mask<D> outOfRange = hn::FirstN(d, 0);
    const Enclosure<V> root = closed(d, z, hn::Div(x.bound, z.hi), doubleDoubleShare, outOfRange);
    undecided = hn::Or(undecided, hn::AndNot(zeroRadicand, outOfRange));
    return {hn::IfThenElse(zeroRadicand, x.hi, root.hi),
            hn::IfThenElse(zeroRadicand, x.hi, root.lo),
            hn::IfThenZeroElse(zeroRadicand, root.bound)};
}

// Stored as a double: RN(X). An exact enclosure (bound 0) is X = hi + lo with hi = RN(X)
// already, ties to even included. Otherwise, with h = hi = RN(v), RN(X) = h whenever X lies
// strictly closer to h than the midpoints beside it: half a last bit of h, g = 2^(E-53) for
// 2^E <= |h| < 2^(E+1), or g/2 toward zero when |h| = 2^E. |X - h| <= |lo| + bound, computed
// within a factor 1 + u, so the lane is decided when (|lo| + bound)(1 + 2^-50) < that half. A
// result out of range (overflow, underflow, zero) is flagged.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V store(D d, Enclosure<V> x, hn::Mask<D>& undecided) {
    const V magnitude = hn::Abs(x.hi);
    const hn::RebindToUnsigned<D> bitsTag;
    const V binade = hn::And(magnitude, hn::BitCast(d, hn::Set(bitsTag, 0x7FF0000000000000u)));
    const V half = hn::Mul(binade, hn::IfThenElse(hn::Eq(magnitude, binade), hn::Set(d, 0x1p-54),
                                                  hn::Set(d, 0x1p-53)));
    const V distance = hn::Mul(hn::Add(hn::Abs(x.lo), x.bound), hn::Set(d, 1 + 0x1p-50));
    const auto decided = hn::Or(hn::Eq(x.bound, hn::Zero(d)), hn::Lt(distance, half));
    undecided = hn::Or(undecided, hn::Not(hn::And(coveredOrZero(d, x.hi), decided)));
    return x.hi;
}

// X < Y, decided where the enclosures are apart. xh - yh = s + e exactly (TwoSum); t =
// RN(xl - yl) errs by at most u^2 (|xh| + |yh|), RN(e + t) by 2u^2 (1 + u)(|xh| + |yh|) and
// dh = RN(s + RN(e + t)) by u |dh|: |dh - (x - y)| <= u |dh| + 2^-104 (|xh| + |yh|), and
// |X - Y - (x - y)| <= bx + by. So when |dh| (1 - 2^-50) exceeds bx + by + 2^-100 (|xh| + |yh|),
// X - Y is not zero and has dh's sign; otherwise the lane is flagged.
template <class D, class V = hn::Vec<D>>
HWY_INLINE hn::Mask<D> less(D d, Enclosure<V> x, Enclosure<V> y, hn::Mask<D>& undecided) {
    using namespace enclosure_detail;
    const Exact<V> high = twoSum(x.hi, hn::Neg(y.hi));
    const V difference = hn::Add(high.hi, hn::Add(high.lo, hn::Sub(x.lo, y.lo)));
    const V margin = hn::Mul(hn::MulAdd(hn::Add(hn::Abs(x.hi), hn::Abs(y.hi)), hn::Set(d, 0x1p-100),
                                        hn::Add(x.bound, y.bound)),
                             hn::Set(d, inflate));
    const V apart = hn::Mul(hn::Abs(difference), hn::Set(d, 1 - 0x1p-50));
    undecided = hn::Or(undecided, hn::Not(hn::Gt(apart, margin)));
    return hn::Lt(difference, hn::Zero(d));
}

// A function of a double as the scalar function gives it, RN64(f(x)): from the series where it
// covers x (|f(x) - value| <= b, so |RN64(f(x)) - value| <= (b + 2^-64 |vh|)(1 + 2^-52)), the
// scalar function's exact value in its lane elsewhere (which flags the arcsine's domain
// errors). The bound's product |vh| 2^-64 is exact, so it rounds once with or without a fused
// multiply-add.
template <class D, class Series, class V = hn::Vec<D>>
HWY_INLINE Enclosure<V> enclosedFunction(D d, ScalarFunction function, V x, Series series,
                                         hn::Mask<D>& undecided) {
    const SeriesValue<D> value = series();
    const LaneExtended<V> pair =
        elementwiseWhere(d, function, x, hn::Not(value.covered),
                         LaneExtended<V>{value.value.hi, value.value.lo}, undecided);
    const V bound = hn::IfThenElseZero(
        value.covered,
        hn::Mul(hn::MulAdd(hn::Abs(value.value.hi), hn::Set(d, 0x1p-64), value.bound),
                hn::Set(d, enclosure_detail::inflate)));
    return {pair.hi, pair.lo, bound};
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
