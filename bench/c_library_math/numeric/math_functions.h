#pragma once
// Stands in for numeric/math_functions.h when the benchmarks compile tools/ a second time: the
// same computations, step for step, with the C library's long double functions in place of the
// product's own. That build is the baseline of the goal that our correctly rounded functions
// cost the computations nothing; it never reaches the product.
//
// The functions keep the product's domains (NaN from 2^53 for sine and cosine, NaN outside
// the arcsine's and the square root's domains) without the report, which the timed cases never
// reach. They have internal linkage, so they cannot be mistaken for the product's.

#include <cmath>
#include <limits>

#include "numeric/extended.h"

namespace varnosk {

double DegToRad(double degrees);  // the product's

namespace math {
namespace {

inline constexpr extended quietNaN = std::numeric_limits<extended>::quiet_NaN();

inline bool beyondTrigonometricLimit(double x) {
    return !(std::fabs(x) < 9007199254740992.0);
}

inline extended sin(double x) {
    return beyondTrigonometricLimit(x) ? quietNaN : sinl(x);
}

inline extended cos(double x) {
    return beyondTrigonometricLimit(x) ? quietNaN : cosl(x);
}

inline extended atan(double x) {
    return atanl(x);
}

inline extended asin(double x) {
    return std::fabs(x) <= 1 ? asinl(x) : quietNaN;
}

inline extended sqrt(double x) {
    return x < 0 ? quietNaN : sqrtl(x);
}

}  // namespace
}  // namespace math
}  // namespace varnosk
