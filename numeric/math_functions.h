#pragma once
// The five mathematical functions the computations use, with their domains.
//
// Each takes a double (the caller's argument is rounded to a double when it is passed) and gives
// an extended result, which the caller keeps unrounded until it stores it. Outside its domain,
// asin and sqrt report "<name>: DOMAIN error" through the calling thread's hook
// (domain_error_hook.h) and return a quiet NaN; the computation then goes on, and only a later
// ordered comparison of the NaN ends it.
//
// Inside its domain each result is the exact value rounded once to the nearest extended number
// (ties to even): sine, cosine, arctangent and arcsine are computed here (sine_cosine.h,
// arctangent.h, arcsine.h), the square root is the hardware's. So the last bit, and every digit
// shown from it, is the same whatever the compiler or C library.

#include "domain_error_hook.h"
#include "extended.h"

namespace varnosk {

namespace math {

// Sine and cosine. From 2^53 in magnitude on, and for infinities and NaN, the result is a quiet
// NaN without a report: the argument no longer carries a meaningful angle.
extended sin(double x);
extended cos(double x);

// Arctangent; plus or minus infinity give plus or minus pi/2, NaN passes through.
extended atan(double x);

// Arcsine. Beyond 1 in magnitude, infinities and NaN are domain errors.
extended asin(double x);

// Square root. Zero keeps its sign; negative numbers, negative infinity and NaN with its sign bit
// set are domain errors; a NaN with its sign bit clear passes through.
extended sqrt(double x);

}  // namespace math

// Degrees to radians: the argument times the pi of the conversion (the double nearest
// 3.1415926535898), times the extended value nearest 1/180, stored as a double.
double DegToRad(double degrees);

}  // namespace varnosk
