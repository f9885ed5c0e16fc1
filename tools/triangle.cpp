#include "triangle.h"

#include "numeric/constants.h"
#include "numeric/extended.h"
#include "numeric/floating_point_environment.h"
#include "numeric/math_functions.h"

namespace varnosk {

namespace {

// An angle in degrees from its sine: asin, times 180, times 1/piOfConversion. Both the sine and
// the angle are rounding points.
double angleFromSine(extended sine) {
    return store((math::asin(store(sine)) * 180) * oneOverPiOfConversion);
}

}  // namespace

TriangleSolution SolveTriangle(double a, double b, double angleA) {
    VARNOSK_EXPECT_PROGRAM_FLOATING_POINT();
    const extended wideA = a;
    const extended wideB = b;

    // Law of cosines for c.
    const double theta = DegToRad(angleA);
    const extended k = math::cos(theta);
    const extended q = ((k * 2) * wideA) * wideB;
    const double m = store(((wideA * wideA) + (wideB * wideB)) - q);
    const double c = store(math::sqrt(m));

    // Heron's formula for the area T; the half-perimeter s stays extended.
    const extended s = ((wideA + wideB) + c) * 0.5;
    const double p = store(((s * (s - wideA)) * (s - wideB)) * (s - c));
    const double area = store(math::sqrt(p));
    const extended twiceArea = 2 * static_cast<extended>(area);

    // Each angle from its sine, 2T over the two sides that enclose it: B, then C, then A.
    const double angleB0 = angleFromSine(divide(divide(twiceArea, wideB), c));
    const double angleC0 = angleFromSine(divide(divide(twiceArea, wideA), c));
    const double angleA0 = angleFromSine(divide(divide(twiceArea, wideB), wideA));

    // The arcsine cannot tell an angle from its supplement. When the three add up to well under
    // 180 one of them must be obtuse, and the larger of B and C is taken to be that one. The
    // threshold is 179, not 180, so an angle just over 90 keeps its acute reading.
    const extended sum = (static_cast<extended>(angleC0) + angleA0) + angleB0;
    if (greaterOrEqual(sum, 179)) {
        return {c, angleB0, angleC0};
    }
    if (greaterOrEqual(angleB0, angleC0)) {
        return {c, store(180 - static_cast<extended>(angleB0)), angleC0};
    }
    return {c, angleB0, store(180 - static_cast<extended>(angleC0))};
}

}  // namespace varnosk
