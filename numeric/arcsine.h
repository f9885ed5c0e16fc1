#pragma once
// Arcsine of a double, correctly rounded to the nearest extended value (ties to even), for every
// argument from -1 to 1; the caller reports the rest of the domain.
//
// Up to 1/2 the fast path evaluates a Taylor polynomial of degree 10 about the multiple of
// 1/128 nearest |x| (an odd series about 0 below 1/128); beyond 1/2 it uses
// asin x = pi/2 - 2 asin y with y = sqrt((1 - x)/2), where 1 - x is exact, so that the
// arcsine near 1 loses nothing to cancellation. It works in pairs of extended values and keeps its
// result when a proven bound shows it rounds like the exact value; the accurate path computes
// atan(x / sqrt(1 - x^2)) in triple-extended arithmetic.

#include "extended.h"
#include "extended_pair.h"
#include "extended_triple.h"

namespace varnosk::math {

// Both paths, for the tests; the function below chooses between them. Both need |x| <= 1; the
// accurate value lies within accurateRelativeBound of the exact one and needs x other than zero.
Approximation arcsineFastApproximation(double x);
Triple arcsineAccurateValue(double x);

extended correctlyRoundedArcsine(double x);  // |x| <= 1

}  // namespace varnosk::math
