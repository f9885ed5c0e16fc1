#pragma once
// Arctangent of a double, correctly rounded to the nearest extended value (ties to even), for
// every finite argument; the caller handles infinities and NaN.
//
// With b = i/256 the table point nearest v = |x| (or v = 1/|x| beyond 1), atan v = atan b +
// atan((v - b) / (1 + v b)), and beyond 1 atan |x| = pi/2 - atan v, where the quotient is at
// most 2^-9 and its series needs a few terms. The fast path works in integer fixed point and
// keeps its result when a proven bound shows it rounds like the exact value; the accurate path
// repeats the computation in triple-extended arithmetic.

#include "extended.h"
#include "extended_triple.h"
#include "fixed_point.h"

namespace varnosk::math {

// Both paths, for the tests; the function below chooses between them. The accurate value lies
// within accurateRelativeBound of the exact one and needs x other than zero.
WideApproximation arctangentFastApproximation(double x);
Triple arctangentAccurateValue(double x);

extended correctlyRoundedArctangent(double x);

// atan t for 0 <= t <= 1 + 2^-60 in triple-extended arithmetic, within 2^-183 of itself, and
// atan(1/t) = pi/2 - atan t for 0 < t <= 1 + 2^-60: the arcsine's accurate path uses both.
Triple arctangentOfFraction(const Triple& t);
Triple arctangentOfReciprocal(const Triple& t);

}  // namespace varnosk::math
