#include "triangle.h"

#include "numeric/constants.h"
#include "numeric/extended.h"
#include "numeric/floating_point_environment.h"
#include "numeric/math_functions.h"

namespace varnosk {

namespace {

// An angle in degrees from its stored sine: asin, times 180, times 1/piOfConversion, stored.
double angleFromSine(double sine) {
    return store((math::asin(sine) * 180) * oneOverPiOfConversion);
}

}  // namespace

template <class Steps>
TriangleSolution triangleSteps(double a, double b, double angleA, Steps& steps) {
    VARNOSK_EXPECT_PROGRAM_FLOATING_POINT();
    steps.section("SolveTriangle");
    const extended wideA = a;
    const extended wideB = b;

    // Law of cosines for c.
    const double theta = steps.step("theta").record(DegToRad(angleA));
    const extended k = steps.step("k").record(math::cos(theta));
    const extended q = steps.step("q").record(((k * 2) * wideA) * wideB);
    const double m = steps.step("m").record(store(((wideA * wideA) + (wideB * wideB)) - q));
    const double c = steps.step("c").record(store(math::sqrt(m)));

    // Heron's formula for the area T; the half-perimeter s stays extended.
    const extended s = steps.step("s").record(((wideA + wideB) + c) * 0.5);
    const double p = steps.step("p").record(store(((s * (s - wideA)) * (s - wideB)) * (s - c)));
    const double area = steps.step("area").record(store(math::sqrt(p)));
    const extended twiceArea = 2 * static_cast<extended>(area);

    // Each angle from its sine, 2T over the two sides that enclose it: B, then C, then A. The
    // sines and the angles are all rounding points.
    const double sineB = steps.step("sineB").record(store(divide(divide(twiceArea, wideB), c)));
    const double angleB0 = steps.step("angleB0").record(angleFromSine(sineB));
    const double sineC = steps.step("sineC").record(store(divide(divide(twiceArea, wideA), c)));
    const double angleC0 = steps.step("angleC0").record(angleFromSine(sineC));
    const double sineA = steps.step("sineA").record(store(divide(divide(twiceArea, wideB), wideA)));
    const double angleA0 = steps.step("angleA0").record(angleFromSine(sineA));

    // The arcsine cannot tell an angle from its supplement. When the three add up to well under
    // 180 one of them must be obtuse, and the larger of B and C is taken to be that one. The
    // threshold is 179, not 180, so an angle just over 90 keeps its acute reading.
    const extended sum =
        steps.step("sum").record((static_cast<extended>(angleC0) + angleA0) + angleB0);
    if (steps.step("sum >= 179").record(greaterOrEqual(sum, 179))) {
        return {c, angleB0, angleC0};
    }
    if (steps.step("angleB0 >= angleC0").record(greaterOrEqual(angleB0, angleC0))) {
        return {c, steps.step("angleB").record(store(180 - static_cast<extended>(angleB0))),
                angleC0};
    }
    return {c, angleB0, steps.step("angleC").record(store(180 - static_cast<extended>(angleC0)))};
}

template TriangleSolution triangleSteps(double, double, double, NoSteps&);
template TriangleSolution triangleSteps(double, double, double, StepTrace&);

TriangleSolution SolveTriangle(double a, double b, double angleA) {
    NoSteps steps;
    return triangleSteps(a, b, angleA, steps);
}

void recordTriangleConstants(StepTrace& trace) {
    trace.section("constant");
    trace.step("piOfConversion").record(piOfConversion);
    trace.step("oneOver180").record(oneOver180);
    trace.step("oneOverPiOfConversion").record(oneOverPiOfConversion);
}

}  // namespace varnosk
