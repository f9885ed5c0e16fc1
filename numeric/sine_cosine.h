#pragma once
// Sine and cosine of a double, correctly rounded to the nearest extended value (ties to even), for
// every finite argument below 2^53 in magnitude; the caller keeps the rest of the domain.
//
// The fast path reduces the argument by the nearest multiple k of pi/2 with 256 bits of 2/pi,
// evaluates sin or cos of the reduced angle from a table at the multiples of 1/128 and short
// Taylor series, in integer fixed point, and keeps the result only when its proven error bound
// shows that it rounds the same way as the exact value. At most about one argument in 2^23
// lies too close to a rounding boundary for that (one in 2^31 where the value is near 1); the
// accurate path then computes the value again in triple-extended arithmetic, 2^-175 relative,
// from an exact reduction.

#include "extended.h"
#include "extended_triple.h"
#include "fixed_point.h"

namespace varnosk::math {

// Both paths, for the tests; the functions below choose between them. The accurate values lie
// within accurateRelativeBound of the exact ones; sine's needs x other than zero.
WideApproximation sineFastApproximation(double x);
WideApproximation cosineFastApproximation(double x);
Triple sineAccurateValue(double x);
Triple cosineAccurateValue(double x);

extended correctlyRoundedSine(double x);
extended correctlyRoundedCosine(double x);

}  // namespace varnosk::math
