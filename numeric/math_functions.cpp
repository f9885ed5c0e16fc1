#include "math_functions.h"

#include <cmath>

#include "arcsine.h"
#include "arctangent.h"
#include "constants.h"
#include "sine_cosine.h"
#include "tables/accurate_constants.h"

namespace varnosk {

namespace {

// A quiet NaN with its sign bit clear, so that a later square root lets it pass silently.
constexpr extended quietNaN = extendedQuietNaN;

// pi/2 rounded to the nearest extended value: the arctangent of infinity.
constexpr extended halfPi = math::tables::halfPiTriple.hi;

// 2^53: from here on a double has no fractional bits, and the functions give up on the angle.
constexpr double trigonometricLimit = 9007199254740992.0;

extended domainError(const char* name) {
    reportDomainError(name);
    return quietNaN;
}

bool beyondTrigonometricLimit(double x) {
    return !(std::fabs(x) < trigonometricLimit);  // also true for NaN
}

}  // namespace

namespace math {

extended sin(double x) {
    return beyondTrigonometricLimit(x) ? quietNaN : correctlyRoundedSine(x);
}

extended cos(double x) {
    return beyondTrigonometricLimit(x) ? quietNaN : correctlyRoundedCosine(x);
}

extended atan(double x) {
    if (std::isnan(x)) {
        return x;
    }
    if (std::isinf(x)) {
        return x > 0 ? halfPi : -halfPi;
    }
    return correctlyRoundedArctangent(x);
}

extended asin(double x) {
    if (!(std::fabs(x) <= 1.0)) {  // also NaN
        return domainError("asin");
    }
    return correctlyRoundedArcsine(x);
}

extended sqrt(double x) {
    if (std::isnan(x) ? std::signbit(x) : x < 0) {
        return domainError("sqrt");
    }
    return varnosk::squareRoot(x);  // correctly rounded
}

}  // namespace math

double DegToRad(double degrees) {
    return store((degrees * static_cast<extended>(piOfConversion)) * oneOver180);
}

}  // namespace varnosk
