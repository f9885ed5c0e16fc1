#pragma once
// An exact quotient rounded once to a double: what a value read in a form beyond the entry rule
// (degrees, minutes and seconds) is stored as. Its numbers are the core's exact whole numbers
// (numeric/big_unsigned.h); no extended arithmetic takes part.

#include "numeric/big_unsigned.h"

namespace varnosk::cli {

// numerator / denominator rounded to the nearest double, ties to even, with the double's gradual
// underflow; infinity where it rounds beyond the largest double. The denominator is not zero.
double nearestDouble(BigUnsigned numerator, BigUnsigned denominator);

}  // namespace varnosk::cli
