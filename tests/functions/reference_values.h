#pragma once
// The four functions as GNU MPFR computes them: correctly rounded to 64 bits, to nearest with
// ties to even, in the exponent range of the 80-bit format. This is what the product's
// functions must return, bit for bit.

#include <mpfr.h>

#include <string>

#include "numeric/extended_triple.h"
#include "numeric/fixed_point.h"

namespace varnosk::functions_test {

enum class Function { sine, cosine, arctangent, arcsine };

inline constexpr Function allFunctions[] = {Function::sine, Function::cosine, Function::arctangent,
                                            Function::arcsine};

const char* nameOf(Function function);
// "sin", "cos", "atan" or "asin" to the function; false when the name is none of them.
bool functionNamed(const std::string& name, Function& function);

// The correctly rounded value from MPFR. x must lie in the function's domain.
long double correctlyRounded(Function function, double x);

// The product's value, through numeric/ (the domain checks included).
long double productValue(Function function, double x);

// The product's two paths, for the tests of each.
math::WideApproximation fastApproximation(Function function, double x);
math::Triple accurateValue(Function function, double x);

// How far `approximation` (a sum of long doubles) lies from the exact value of the function at
// x, relative to the exact value: computed with 512 bits.
double relativeError(Function function, double x, const long double* parts, int count);

// How far a fast path's result lies from the exact value, in units of its significand's last
// bit (the units of its error bound); infinite when its sign is wrong.
double unitsOff(Function function, double x, const math::WideApproximation& approximation);

// The distance of the exact value from the nearest midpoint between two long doubles, in units
// in the last place of the result: 0.5 means it sits on a long double, 0 on a midpoint.
double distanceToMidpoint(Function function, double x);

}  // namespace varnosk::functions_test
