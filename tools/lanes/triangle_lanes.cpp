#include "tools/lanes/triangle_lanes.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/lanes/triangle_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "numeric/constants.h"
#include "numeric/lanes/columns-inl.h"
#include "numeric/lanes/lane_arctangent-inl.h"
#include "numeric/lanes/lane_extended-inl.h"
#include "numeric/lanes/lane_sine_cosine-inl.h"
#include "numeric/lanes/scalar_functions-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {

namespace {

// Each step below is the step of the same name in tools/triangle.cpp, with the same operations
// in the same order; the obtuse-angle rule selects between all three readings.
template <class D>
struct TriangleLanes {
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    using X = LaneExtended<V>;

    D d;
    X piOfConversion = constant(d, varnosk::piOfConversion);
    X oneOver180 = constant(d, varnosk::oneOver180);
    X oneOverPiOfConversion = constant(d, varnosk::oneOverPiOfConversion);
    X half = constant(d, 0.5);
    X two = constant(d, 2);
    X oneSeventyNine = constant(d, 179);
    X oneEighty = constant(d, 180);

    X wide(V x, M& undecided) const { return fromDouble(d, x, undecided); }

    V angleFromSine(V sine, M& undecided) const {
        const X arcsine = lanes::HWY_NAMESPACE::arcsine(d, sine, undecided);
        return store(multiply(d, multiply(d, arcsine, oneEighty, undecided), oneOverPiOfConversion,
                              undecided));
    }

    // 180 - angle, counting its undecided lanes only where `taken`.
    V supplement(V angle, M taken, M& undecided) const {
        M own = hn::FirstN(d, 0);
        const V result = store(subtract(d, oneEighty, wide(angle, own), own));
        undecided = hn::Or(undecided, hn::And(taken, own));
        return result;
    }

    void solve(V a, V b, V angleA, V* out, M& undecided) const {
        const X wideA = wide(a, undecided);
        const X wideB = wide(b, undecided);

        const V theta =
            store(multiply(d, multiply(d, wide(angleA, undecided), piOfConversion, undecided),
                           oneOver180, undecided));
        const X k = sineOrCosine(d, true, theta, undecided);
        const X q = multiply(d, multiply(d, multiply(d, k, two, undecided), wideA, undecided),
                             wideB, undecided);
        const V m = store(subtract(d,
                                   add(d, multiply(d, wideA, wideA, undecided),
                                       multiply(d, wideB, wideB, undecided), undecided),
                                   q, undecided));
        const V c = store(squareRoot(d, wide(m, undecided), undecided));
        const X wideC = wide(c, undecided);

        const X s =
            multiply(d, add(d, add(d, wideA, wideB, undecided), wideC, undecided), half, undecided);
        const X product =
            multiply(d,
                     multiply(d, multiply(d, s, subtract(d, s, wideA, undecided), undecided),
                              subtract(d, s, wideB, undecided), undecided),
                     subtract(d, s, wideC, undecided), undecided);
        const V p = store(product);
        const V area = store(squareRoot(d, wide(p, undecided), undecided));
        const X twiceArea = multiply(d, two, wide(area, undecided), undecided);

        const V sineB = store(divide(d, divide(d, twiceArea, wideB, undecided), wideC, undecided));
        const V angleB0 = angleFromSine(sineB, undecided);
        const V sineC = store(divide(d, divide(d, twiceArea, wideA, undecided), wideC, undecided));
        const V angleC0 = angleFromSine(sineC, undecided);
        const V sineA = store(divide(d, divide(d, twiceArea, wideB, undecided), wideA, undecided));
        const V angleA0 = angleFromSine(sineA, undecided);

        const X sum = add(d, add(d, wide(angleC0, undecided), wide(angleA0, undecided), undecided),
                          wide(angleB0, undecided), undecided);
        const M acute = hn::Not(less(d, sum, oneSeventyNine));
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
