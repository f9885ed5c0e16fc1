// Arctangent and arcsine in lanes: the arctangent for |x| in [2^-100, 2^100] (every quotient of
// the bearing but the extreme), the arcsine for |x| in [2^-100, 1) (every haversine root and
// every sine of the triangle's angles but a right angle's), both as a table value plus the
// arctangent of a reduced argument below 2^-9, in double arithmetic with fused multiply-adds
// and a few exact transformations, to within 2^-88.2 of the value; the series functions give
// that value with the bound 2^-86 of it, and the rounded functions round it once to 64 bits by
// roundToExtended, which flags the lanes whose bound does not decide the rounding. Those lanes,
// and every argument outside the ranges, take the scalar function (math_functions.h) in their
// lane, which also reports the arcsine's domain errors; so the result is always the scalar
// function's. On every target, like the sine and cosine (where the figures are). Included once
// per Highway target.
//
// Error analysis; u = 2^-53, RN a rounding to nearest, f > 0 the value on |x|, every bound
// below rounded up. Twice used: atan has slope 1/(1 + t^2) <= 1, and atan t >= t / (1 + t^2),
// so a relative error e of its argument moves it by at most e atan t (1 + e).
//
// Reduction. f = atan(p/q) with (p, q) = (t, 1) for the arctangent of t <= 1 and (s, c),
// c = sqrt(1 - s^2), for the arcsine of s below 1/sqrt(2); "beyond" (t > 1, s > 1/sqrt(2), which
// for a double s is s >= RN(1/sqrt(2)), the double above it) f = pi/2 - atan(p/q) with (1, t)
// and (c, s). So nu = p/q <= 1. With nu' within 6u nu of nu (below), i = round(256 nu') and
// b = i/256: |nu - b| <= 2^-9 + 6u, and since atan nu = atan b + atan((nu - b) / (1 + nu b)),
//     f = C + atan y,   y = sigma (p - b q) / (q + b p),   |y| <= 2^-9 (1 + 2^-41) = Y,
// with C = atan b, sigma = 1 below and C = pi/2 - atan b, sigma = -1 beyond (arctangent_pairs.h:
// entry i or 257 + i, within 1.01u^2 C). Sizes against f: below with i >= 1, nu >= b/2 - 6u, so
// f >= atan(2^-9 - 6u) >= Y (1 - 2^-18), C = atan b <= atan(2 nu + 12u) <= 2.0001 f (atan is
// concave) and b q <= 2.0001 nu q; with i = 0, C = 0 and y = nu; beyond, f >= pi/4 and
// C <= pi/2. In all cases |y| <= 1.0001 f, C <= 2.0001 f and nu <= 4/pi f < 1.28 f.
//
// Numerator N and denominator D, as unevaluated sums (the hi below need not be RN of the sum).
//  - Arctangent: N = RN(p - b q) is exact: below 1, t - b by Sterbenz (t lies within 2^-9 of
//    b >= 2^-8) or trivially (b = 0); beyond, 1 - b t is a multiple of 2^(E-60) (2^E <= t)
//    below t 2^-8.99 < 2^(E-7) in magnitude, which has 53 bits. b p = Ph + Pe exactly
//    (twoProduct); q + Ph = Dh + De exactly (fastTwoSum: q >= 1 >= Ph); Dl = RN(De + Pe) errs
//    by u (|De| + |Pe|) <= 2.01u^2 D, and |Dl| <= 2.01u Dh.
//  - Arcsine, with c given as ch + cl (below). b qh = Bh + Be and ph - Bh = Th + Tl exactly
//    (twoProduct, twoSum); Nl = RN(RN(RN(Tl - Be) + pl) - b ql): each term is below 1.53u M,
//    M = max(ph, b qh), the partial sums below 2.01, 3.55, 5.1 u M, so the three roundings err
//    by 10.7u^2 M <= 21.4u^2 nu q (for i = 0, Nl = pl exactly). D likewise, with b ph =
//    Qh + Qe, qh + Qh = Dh + De (fastTwoSum: RN(b ph) <= ph <= qh as p < q), and
//    Dl = RN(b pl + RN(RN(De + Qe) + ql)): within 10.8u^2 D, |Dl| <= 5.11u Dh.
// So y' = sigma N / D, as computed, is within 21.5u^2 nu + 10.9u^2 |y| < 38.5u^2 f of y.
//
// The quotient: R = RN(1/Dh), yh = RN(RN(Nh + Nl) R), e = RN(RN(RN(Nh - yh Dh) + Nl) - yh Dl)
// (fused), yl = RN(e R). yh is within k |y'| of y', k = 3u + |Dl / Dh| <= 8.12u (three roundings
// and Dh against D), so rho = N - yh D is below k |y'| D <= k M; the partial sums of e are below
// rho + |Nl| + |yh Dl| <= 18.4u M, and e is within 55.2u^2 M of rho. yl = e R (1 + 2.01u)
// against rho / D = (rho / Dh)(1 - Dl / D): yh + yl is within 55.3u^2 M / Dh + 7.13u k |y'|
// <= 110.7u^2 nu + 58u^2 |y'| < 200u^2 f of y', and |yl| <= 8.2u |yh| + 2^-98.8 f. With the
// above, yh + yl is within 239u^2 f of y, and so atan(yh + yl) of atan y.
//
// The series, atan y = y - y^3/3 + y^5 P(y^2) - ..., P(z) = 1/5 - z/7 + z^2/9, on y = yh + yl:
//  - Truncation: the series alternates with decreasing terms, so what is left out is below
//    |y|^11 / 11 <= 2^-93.45 |y|.
//  - y^3/3. yh^2 = zh + zl, yh zh = kh + kl and kh th = dh + dl exactly (twoProduct), 1/3 =
//    th + tl within 2^-109 (the double-double nearest it), so yh^3/3 = dh + dl + kh tl +
//    th (kl + yh zl) + (below 2^-108.5 |kh|), and (yh + yl)^3/3 = yh^3/3 + zh yl + (zl yl +
//    yh yl^2 + yl^3/3, below 2^-117 f). The small terms are summed by fused steps (the chain
//    `rest`) whose partial sums stay below 9.5u |kh| + 2^-117 f: within 23.1u^2 |kh| < 2^-119 f.
//  - y^5 P(y^2) as kh (zh Q) + zh^2 yl, the second term being yl times yh^4, the derivative
//    of y^5 P at yh but for yh^6 - yh^8, which leaves |yl| Y^6 < 2^-103.9 f (4.1u^2 f).
//    Q = RN(1/5 + zh RN(-1/7 + zh/9)) with the three coefficients the doubles nearest them:
//    the inner step errs by 0.286u (two coefficients, its rounding), the outer by 0.4u of
//    P >= 0.19999, so Q = P(zh) (1 + 2.0001u). zh's rounding counts twice (in kh and in zh Q),
//    the roundings of kh and zh Q once each: the term is within 6.01u of yh^5 P(yh^2), and the
//    fused sum that takes it and the last addition of the low parts add 2u. So 8.01u of the
//    term T, |T| <= Y^4/5 |yh|: 2^-88.32 f, the largest error here, the weakest spot.
//  - The rest of the fused sums: yl - rest rounds by 8.3u^2 f, the fused sum with the term by
//    u (|T| + 8.3u f), counted above but for 8.3u^2 f.
//  - The sum. yh - dh = wh + wl (fastTwoSum: |dh| < 2^-19.5 |yh|) and Ch + wh = sh + sl
//    (fastTwoSum: beyond Ch >= pi/4; below Ch = 0, or Ch >= 2^-9 while |wh| < 2^-8, and
//    Ch > 2^-8 for i >= 2) are exact; lo = RN(RN(RN(sl + wl) + Cl) + small) has partial sums
//    below 4.02u f, 6.03u f and 6.03u f + |small|: 24.5u^2 f besides the term's u, counted
//    above; the last fastTwoSum(sh, lo) is exact (|lo| < 2^-37 f).
//
// The arcsine's c. s^2 = Sh + Sl (twoProduct) and 1 - Sh = Rh + Re (fastTwoSum) are exact;
// RN(Re - Sl) is exact when Sh >= 1/2 (then Re = 0) and errs by u^2 <= 2u^2 r otherwise
// (r = 1 - s^2 >= 1/2); fastTwoSum normalizes the pair (Rh >= 2^-52 > 2^-54 >= the low part as
// s <= 1 - 2^-53), so r' = Rh' + Rl' with |Rl'| <= u Rh'. ch = RN(sqrt Rh'), and g = Rh' - ch^2
// is exact as a fused step (the residual of a correctly rounded root is a double), |g| <=
// 2.01u Rh'. One division gives both reciprocals: with w = RN(1/RN(ch s)), RN(s w) is 1/ch and
// RN(ch w) is 1/s, each within 3.01u. cl = RN(RN(RN(g + Rl') RN(s w)) / 2): with sqrt(r') =
// ch sqrt(1 + gamma), gamma = (g + Rl') / ch^2 below 3.02u, the second-order term (1.15u^2 ch),
// the rounding of g + Rl' (1.51u^2 ch) and cl's own 4.02u (6.1u^2 ch), c' = ch + cl is within
// 8.76u^2 ch + u^2 c (r' against r) < 10u^2 c of c, and |cl| <= 1.53u ch. The ratio
// nu' = RN(s RN(s w)) below and RN(ch RN(ch w)) beyond is within 4.02u, and ch within 1.54u of
// c': 6u in all. c' moves f by at most 10.1u^2 f (the slope above).
//
// Together: 2^-88.32 + 2^-93.45 + (1.01 x 2.0001 + 239 + 41.1 + 4.1 + 10.1) u^2 < 2^-88.2 of f,
// for either function. The bound given, 2^-86 of the value's hi (a power of two times it:
// exact), is 2^2.2 times that, for the slack in the constants above. Operands of the exact
// transformations stay far inside the normal range: t, s, p and q are at least 2^-100, and so
// are b p, s^2 and ch s but for factors 2^-9; with i = 0 below, y = p/q >= 2^-101, so every
// product of the series that must be exact is above 2^-400. Otherwise f >= 2^-9, and a reduced
// argument small enough for its products to leave the normal range (below 2^-300) has a part
// in f below 2^-290 f, whatever its rounding.
//
// Without a fused multiply-add (SSE4, the fallback, WebAssembly's SIMD128) MulAdd rounds its
// product and then its sum, and twoProduct is Dekker's, exact in the same ranges. The three
// residuals that must be exact or rounded once are computed from exact products instead:
//  - The arctangent's N: b q = Bh + Be exactly, p - Bh is exact (below, Sterbenz as above;
//    beyond, i >= 1 puts b t in (2/3, 2), so Sterbenz again; b = 0 trivially), and subtracting
//    Be gives p - b q, a double as shown above: the same N.
//  - The arcsine's g: ch^2 = Sh + Se exactly, Rh' - Sh is exact (Sterbenz) and so is the
//    subtraction of Se, whose result g is a double: the same g.
//  - The quotient's Nh - yh Dh: yh Dh = Ph + Pe and Nh - Ph = s + s' exactly (twoSum: Nl may
//    exceed N, so Sterbenz need not apply), then RN(RN(s - Pe) + s') and Nl and yh Dl as before:
//    four roundings of partial sums below 18.5u M and RN(yh Dl) itself (5.2u^2 M) put e within
//    79.2u^2 M of rho, and yh + yl within 262u^2 f of y'; |yl| <= 8.2u |yh| + 2^-98.3 f.
// The other products round once more: b ql in Nl and b pl in Dl (1.53u^2 M and 1.53u^2 D: y'
// within 44u^2 f of y, 306u^2 f with the quotient); the chain `rest` (within 33.5u^2 |kh|, below
// 2^-118.8 f); Q's two steps (2^-20 u of P more: 2.0002u); and kh (zh Q) before its sum, u |T|
// more, so that the term is within 9.01u of T, 2^-88.15 f, the weakest spot again. Together
// 2^-88.15 + 2^-93.45 + (1.01 x 2.0002 + 306 + 41.1 + 4.1 + 10.1) u^2 < 2^-88.1 of f: the bound
// 2^-86 is 2^2.1 times it on these targets.

#if defined(VARNOSK_NUMERIC_LANES_LANE_ARCTANGENT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VARNOSK_NUMERIC_LANES_LANE_ARCTANGENT_INL_H_
#undef VARNOSK_NUMERIC_LANES_LANE_ARCTANGENT_INL_H_
#else
#define VARNOSK_NUMERIC_LANES_LANE_ARCTANGENT_INL_H_
#endif

#include <hwy/highway.h>

#include "numeric/lanes/arctangent_pairs.h"
#include "numeric/lanes/exact_transforms-inl.h"
#include "numeric/lanes/lane_double_double-inl.h"
#include "numeric/lanes/lane_extended-inl.h"
#include "numeric/lanes/scalar_functions-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

namespace arctangent_detail {

// 1/3 as the double-double nearest it, and 1/5, -1/7, 1/9 as the doubles nearest them.
inline constexpr double thirdHi = 0x1.5555555555555p-2;
inline constexpr double thirdLo = 0x1.5555555555555p-56;
inline constexpr double fifth = 0x1.999999999999ap-3;
inline constexpr double minusSeventh = -0x1.2492492492492p-3;
inline constexpr double ninth = 0x1.c71c71c71c71cp-4;

// The bound given with every value, relative to its hi.
inline constexpr double relativeBound = 0x1p-86;

// The smallest double above 1/sqrt(2): from it on the arcsine is reduced by its complement.
inline constexpr double beyondHalfRoot = 0x1.6a09e667f3bcdp-1;

// b = i/256 with i = round(256 ratio), and the table pair C_j, j = i, or 257 + i where `beyond`.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> tablePoint(D d, V ratio, hn::Mask<D> beyond, V& b) {
    const V nearest = hn::Round(hn::Mul(ratio, hn::Set(d, 256.0)));
    b = hn::Mul(nearest, hn::Set(d, 0x1p-8));
    const V position =
        hn::Add(nearest, hn::IfThenElseZero(beyond, hn::Set(d, arctangentPairCount / 2)));
    const auto index = hn::ConvertTo(hn::RebindToSigned<D>(), position);
    return {hn::GatherIndex(d, arctangentTablePairs.hi.data(), index),
            hn::GatherIndex(d, arctangentTablePairs.lo.data(), index)};
}

// The sign bit where `beyond`, zero elsewhere: the reduced argument's sign beyond the point
// where the complement is taken.
template <class D, class V = hn::Vec<D>>
HWY_INLINE V signWhere(D d, hn::Mask<D> beyond) {
    return hn::IfThenElseZero(beyond, hn::SignBit(d));
}

// C + atan(N / D) for the unevaluated sums N = n.hi + n.lo and D = den.hi + den.lo, |N / D| at
// most 2^-9 (1 + 2^-40), C a table pair; the steps are those of the analysis above.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> plusArctangentOfQuotient(D d, Exact<V> c, Exact<V> n, Exact<V> den) {
    const V reciprocal = hn::Div(hn::Set(d, 1.0), den.hi);
    const V yh = hn::Mul(hn::Add(n.hi, n.lo), reciprocal);
#if HWY_NATIVE_FMA
    const V highResidual = hn::NegMulAdd(yh, den.hi, n.hi);
#else
    const Exact<V> product = twoProduct(d, yh, den.hi);
    const Exact<V> high = twoSum(n.hi, hn::Neg(product.hi));
    const V highResidual = hn::Add(hn::Sub(high.hi, product.lo), high.lo);
#endif
    const V residual = hn::NegMulAdd(yh, den.lo, hn::Add(highResidual, n.lo));
    const V yl = hn::Mul(residual, reciprocal);

    // z = zh + zl, cube = kh + kl, third = dh + dl and r = Q of the analysis.
    const Exact<V> z = twoProduct(d, yh, yh);
    const Exact<V> cube = twoProduct(d, yh, z.hi);
    const Exact<V> third = twoProduct(d, cube.hi, hn::Set(d, thirdHi));
    V rest = hn::MulAdd(yh, z.lo, cube.lo);
    rest = hn::MulAdd(hn::Set(d, thirdHi), rest, third.lo);
    rest = hn::MulAdd(cube.hi, hn::Set(d, thirdLo), rest);
    rest = hn::MulAdd(z.hi, yl, rest);
    rest = hn::NegMulAdd(hn::Mul(z.hi, z.hi), yl, rest);
    const V r = hn::MulAdd(hn::MulAdd(hn::Set(d, ninth), z.hi, hn::Set(d, minusSeventh)), z.hi,
                           hn::Set(d, fifth));
    const V small = hn::MulAdd(cube.hi, hn::Mul(z.hi, r), hn::Sub(yl, rest));

    const Exact<V> w = fastTwoSum(yh, hn::Neg(third.hi));
    const Exact<V> s = fastTwoSum(c.hi, w.hi);
    return fastTwoSum(s.hi, hn::Add(hn::Add(hn::Add(s.lo, w.lo), c.lo), small));
}

// atan t for t in [2^-100, 2^100]: (p, q) = (t, 1), or (1, t) beyond 1.
template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> arctangentOfMagnitude(D d, V t) {
    const V one = hn::Set(d, 1.0);
    const hn::Mask<D> beyond = hn::Gt(t, one);
    const V p = hn::IfThenElse(beyond, one, t);
    const V q = hn::IfThenElse(beyond, t, one);
    V b;
    const Exact<V> c = tablePoint(d, hn::Div(p, q), beyond, b);
#if HWY_NATIVE_FMA
    const V difference = hn::NegMulAdd(b, q, p);
#else
    const Exact<V> bq = twoProduct(d, b, q);
    const V difference = hn::Sub(hn::Sub(p, bq.hi), bq.lo);
#endif
    const V n = hn::Xor(difference, signWhere(d, beyond));
    const Exact<V> bp = twoProduct(d, b, p);
    const Exact<V> den = fastTwoSum(q, bp.hi);
    return plusArctangentOfQuotient(d, c, Exact<V>{n, hn::Zero(d)},
                                    Exact<V>{den.hi, hn::Add(den.lo, bp.lo)});
}

// asin s for s in [2^-100, 1): atan(s / c) with c = sqrt(1 - s^2); (p, q) = (s, c), or (c, s)
// beyond 1/sqrt(2).
template <class D, class V = hn::Vec<D>>
HWY_INLINE Exact<V> arcsineOfMagnitude(D d, V s) {
    const V one = hn::Set(d, 1.0);
    const Exact<V> square = twoProduct(d, s, s);
    const Exact<V> difference = fastTwoSum(one, hn::Neg(square.hi));
    const Exact<V> oneLessSquare = fastTwoSum(difference.hi, hn::Sub(difference.lo, square.lo));
    const V ch = hn::Sqrt(oneLessSquare.hi);
#if HWY_NATIVE_FMA
    const V g = hn::NegMulAdd(ch, ch, oneLessSquare.hi);
#else
    const Exact<V> chSquare = twoProduct(d, ch, ch);
    const V g = hn::Sub(hn::Sub(oneLessSquare.hi, chSquare.hi), chSquare.lo);
#endif
    const V residual = hn::Add(g, oneLessSquare.lo);
    // One division for both reciprocals: 1/c = s w and 1/s = c w.
    const V w = hn::Div(one, hn::Mul(ch, s));
    const V inverseOfC = hn::Mul(s, w);
    const V cl = hn::Mul(hn::Mul(residual, inverseOfC), hn::Set(d, 0.5));

    const hn::Mask<D> beyond = hn::Ge(s, hn::Set(d, beyondHalfRoot));
    const V ratio = hn::IfThenElse(beyond, hn::Mul(ch, hn::Mul(ch, w)), hn::Mul(s, inverseOfC));
    V b;
    const Exact<V> c = tablePoint(d, ratio, beyond, b);
    const V ph = hn::IfThenElse(beyond, ch, s);
    const V pl = hn::IfThenElseZero(beyond, cl);
    const V qh = hn::IfThenElse(beyond, s, ch);
    const V ql = hn::IfThenZeroElse(beyond, cl);

    const Exact<V> bq = twoProduct(d, b, qh);
    const Exact<V> top = twoSum(ph, hn::Neg(bq.hi));
    const V nl = hn::NegMulAdd(b, ql, hn::Add(hn::Sub(top.lo, bq.lo), pl));
    const V sign = signWhere(d, beyond);
    const Exact<V> bp = twoProduct(d, b, ph);
    const Exact<V> den = fastTwoSum(qh, bp.hi);
    const V dl = hn::MulAdd(b, pl, hn::Add(hn::Add(den.lo, bp.lo), ql));
    return plusArctangentOfQuotient(d, c, Exact<V>{hn::Xor(top.hi, sign), hn::Xor(nl, sign)},
                                    Exact<V>{den.hi, dl});
}

// The value of an odd function computed on |x|, with x's sign and its bound.
template <class D, class V = hn::Vec<D>>
HWY_INLINE SeriesValue<D> signedSeries(D d, V x, Exact<V> value, hn::Mask<D> covered) {
    const V sign = hn::And(x, hn::SignBit(d));
    return {{hn::Xor(value.hi, sign), hn::Xor(value.lo, sign)},
            hn::Mul(value.hi, hn::Set(d, relativeBound)),
            covered};
}

}  // namespace arctangent_detail

// atan x by the series, in the lanes whose argument it covers.
template <class D, class V = hn::Vec<D>>
HWY_INLINE SeriesValue<D> arctangentSeries(D d, V x) {
    using namespace arctangent_detail;
    const V magnitude = hn::Abs(x);
    const hn::Mask<D> covered =
        hn::And(hn::Ge(magnitude, hn::Set(d, 0x1p-100)), hn::Le(magnitude, hn::Set(d, 0x1p100)));
    // Outside the range, compute on 0.5 instead, which stays in range and is not used.
    const V t = hn::IfThenElse(covered, magnitude, hn::Set(d, 0.5));
    return signedSeries(d, x, arctangentOfMagnitude(d, t), covered);
}

// asin x by the series, in the lanes whose argument it covers (|x| < 1).
template <class D, class V = hn::Vec<D>>
HWY_INLINE SeriesValue<D> arcsineSeries(D d, V x) {
    using namespace arctangent_detail;
    const V magnitude = hn::Abs(x);
    const hn::Mask<D> covered =
        hn::And(hn::Ge(magnitude, hn::Set(d, 0x1p-100)), hn::Lt(magnitude, hn::Set(d, 1.0)));
    const V s = hn::IfThenElse(covered, magnitude, hn::Set(d, 0.5));
    return signedSeries(d, x, arcsineOfMagnitude(d, s), covered);
}

// atan x as the scalar function gives it. `fast`, where given, marks the lanes the series
// decided.
template <class D, class V = hn::Vec<D>>
HWY_NOINLINE LaneExtended<V> arctangent(D d, V x, hn::Mask<D>& undecided,
                                        hn::Mask<D>* fast = nullptr) {
    return roundedOrScalar(d, ScalarFunction::arctangent, x, arctangentSeries(d, x), undecided,
                           fast);
}

// asin x as the scalar function gives it, its domain errors left to the scalar path.
template <class D, class V = hn::Vec<D>>
HWY_NOINLINE LaneExtended<V> arcsine(D d, V x, hn::Mask<D>& undecided,
                                     hn::Mask<D>* fast = nullptr) {
    return roundedOrScalar(d, ScalarFunction::arcsine, x, arcsineSeries(d, x), undecided, fast);
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
