#include "tools/lanes/triangle_lanes.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/lanes/triangle_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "numeric/constants.h"
#include "numeric/lanes/columns-inl.h"
#include "numeric/lanes/lane_arctangent-inl.h"
#include "numeric/lanes/lane_enclosure-inl.h"
#include "numeric/lanes/lane_extended-inl.h"
#include "numeric/lanes/lane_sine_cosine-inl.h"
#include "numeric/lanes/scalar_functions-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {

namespace {

// Each step below is the step of the same name in tools/triangle.cpp, with the same operations
// in the same order; the obtuse-angle rule selects between all three readings. The steps carry
// enclosures of their extended values (lane_enclosure-inl.h), but for the half-perimeter s: the
// differences s - a, s - b and s - c may cancel almost all of it, which would magnify a bound
// on s as much, so s is rounded exactly to 64 bits as the scalar arithmetic rounds it
// (LaneExtended, lane_extended-inl.h), and the differences from it carry a bound of about 2^-64
// of themselves. The law of cosines' difference m = (a^2 + b^2) - q cancels too where a narrow
// angle lies between near-equal sides; rounding its terms exactly as well costs more than the
// few such elements that the scalar path then computes (bench/array_path: 123 ns an element with
// 2.8% of them left to the scalar path, against 141 ns and 1.7%).
template <class D>
struct TriangleLanes {
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    using X = Enclosure<V>;
    using Exact64 = LaneExtended<V>;

    D d;
    X piOfConversion = enclosedConstant(d, varnosk::piOfConversion);
    X oneOver180 = enclosedConstant(d, varnosk::oneOver180);
    X oneOverPiOfConversion = enclosedConstant(d, varnosk::oneOverPiOfConversion);
    X oneSeventyNine = enclosedConstant(d, 179);
    X oneEighty = enclosedConstant(d, 180);
    Exact64 exactHalf = constant(d, 0.5);

    X wide(V x, M& undecided) const { return enclosedDouble(d, x, undecided); }
    V stored(X x, M& undecided) const { return store(d, x, undecided); }
    X times(X x, X y, M& undecided) const { return multiply(d, x, y, undecided); }
    X minus(X x, X y, M& undecided) const { return subtract(d, x, y, undecided); }
    X over(X x, X y, M& undecided) const { return divide(d, x, y, undecided); }

    V angleFromSine(V sine, M& undecided) const {
        const X arcsine = enclosedFunction(
            d, ScalarFunction::arcsine, sine, [&] { return arcsineSeries(d, sine); }, undecided);
        return stored(times(times(arcsine, oneEighty, undecided), oneOverPiOfConversion, undecided),
                      undecided);
    }

    // 180 - angle, counting its undecided lanes only where `taken`.
    V supplement(V angle, M taken, M& undecided) const {
        M own = hn::FirstN(d, 0);
        const V result = stored(minus(oneEighty, wide(angle, own), own), own);
        undecided = hn::Or(undecided, hn::And(taken, own));
        return result;
    }

    void solve(V a, V b, V angleA, V* out, M& undecided) const {
        const X wideA = wide(a, undecided);
        const X wideB = wide(b, undecided);
        const Exact64 exactA = fromDouble(d, a, undecided);
        const Exact64 exactB = fromDouble(d, b, undecided);

        const V theta = stored(
            times(times(wide(angleA, undecided), piOfConversion, undecided), oneOver180, undecided),
            undecided);
        const X k = enclosedFunction(
            d, ScalarFunction::cosine, theta, [&] { return sineOrCosineSeries(d, true, theta); },
            undecided);
        const X q = times(times(scale(d, k, 2, undecided), wideA, undecided), wideB, undecided);
        const V m = stored(
            minus(add(d, times(wideA, wideA, undecided), times(wideB, wideB, undecided), undecided),
                  q, undecided),
            undecided);
        const V c = stored(squareRoot(d, wide(m, undecided), undecided), undecided);
        const X wideC = wide(c, undecided);

        const X s = enclosedExtended(d, multiply(d,
                                                 add(d, add(d, exactA, exactB, undecided),
                                                     fromDouble(d, c, undecided), undecided),
                                                 exactHalf, undecided));
        const X product = times(times(times(s, minus(s, wideA, undecided), undecided),
                                      minus(s, wideB, undecided), undecided),
                                minus(s, wideC, undecided), undecided);
        const V p = stored(product, undecided);
        const V area = stored(squareRoot(d, wide(p, undecided), undecided), undecided);
        const X twiceArea = scale(d, wide(area, undecided), 2, undecided);

        const V sineB =
            stored(over(over(twiceArea, wideB, undecided), wideC, undecided), undecided);
        const V angleB0 = angleFromSine(sineB, undecided);
        const V sineC =
            stored(over(over(twiceArea, wideA, undecided), wideC, undecided), undecided);
        const V angleC0 = angleFromSine(sineC, undecided);
        const V sineA =
            stored(over(over(twiceArea, wideB, undecided), wideA, undecided), undecided);
        const V angleA0 = angleFromSine(sineA, undecided);

        const X sum = add(d, add(d, wide(angleC0, undecided), wide(angleA0, undecided), undecided),
                          wide(angleB0, undecided), undecided);
        const M acute = hn::Not(less(d, sum, oneSeventyNine, undecided));
        const M bObtuse = hn::AndNot(acute, hn::Ge(angleB0, angleC0));
        const M cObtuse = hn::AndNot(acute, hn::Not(hn::Ge(angleB0, angleC0)));
        out[0] = c;
        out[1] = hn::IfThenElse(bObtuse, supplement(angleB0, bObtuse, undecided), angleB0);
        out[2] = hn::IfThenElse(cObtuse, supplement(angleC0, cObtuse, undecided), angleC0);
    }
};

}  // namespace

void triangleColumns(TriangleColumns operands, TriangleResultColumns results, std::size_t count) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    const TriangleLanes<decltype(d)> triangle{d};
    // The tail is padded with a triangle that computes in range.
    overColumns<3, 3>(d, {operands.a, operands.b, operands.angleA}, {3.0, 4.0, 50.0},
                      {results.c, results.angleB, results.angleC}, results.undecided, count,
                      [&](const V* in, V* out, hn::Mask<decltype(d)>& undecided) {
                          triangle.solve(in[0], in[1], in[2], out, undecided);
                      });
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace varnosk::lanes {

HWY_EXPORT(triangleColumns);

void triangleInLanes(TriangleColumns operands, TriangleResultColumns results, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(triangleColumns)(operands, results, count);
}

}  // namespace varnosk::lanes
#endif
