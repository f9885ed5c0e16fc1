#pragma once
// Arctangent of a double, correctly rounded to the nearest extended value (ties to even), for every
// finite argument; the caller handles infinities and NaN.
//
// With b = i/256 the table point nearest x (or nearest 1/x beyond 1), atan x = atan b +
// atan((x - b) / (1 + x b)), or pi/2 - atan b - atan((1 - b x) / (x + b)), where the quotient
// u is at most 2^-9 and its series needs four terms. The fast path works in pairs of long
// doubles and keeps its result when a proven bound shows it rounds like the exact value; the
// accurate path repeats the computation in triple-extended arithmetic.

#include "extended.h"
#include "extended_pair.h"
#include "extended_triple.h"

namespace varnosk::math {

// Both paths, for the tests; the function below chooses between them. The accurate value lies
// within accurateRelativeBound of the exact one and needs x other than zero.
Approximation arctangentFastApproximation(double x);
Triple arctangentAccurateValue(double x);

extended correctlyRoundedArctangent(double x);

// atan t for 0 <= t <= 1 + 2^-60 in triple-extended arithmetic, within 2^-183 of itself; the
// arcsine's accurate path uses it too.
Triple arctangentOfFraction(const Triple& t);

}  // namespace varnosk::math
