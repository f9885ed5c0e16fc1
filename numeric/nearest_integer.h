#pragma once
// The integer nearest a non-negative number, for table indices and quadrants.
//
// A conversion such as static_cast<int> compiles, on the x87 unit, to a change of the rounding
// mode, the store, and a change back. Adding 2^63 instead rounds the value to an integer in the
// current mode (to nearest, ties to even) and leaves that integer in the low bits of the 64-bit
// significand; a double plus 1.5 * 2^52 does the same in the low bits of its 52-bit fraction.
//
// Only which table entry a function starts from depends on these: the result is the correctly
// rounded value whichever nearby entry is chosen.

#include <bit>
#include <cstdint>

#include "extended.h"

namespace varnosk::math {

// round(x) for 0 <= x < 2^62, ties to even.
inline std::uint64_t nearestInteger(extended x) {
    const extended shifted = x + 0x1p63;  // in [2^63, 2^64): the unit in the last place is 1
    return bitsOf(shifted).significand - (std::uint64_t{1} << 63);
}

// round(x) for 0 <= x < 2^51, ties to even, in double arithmetic: where the argument is a double
// the index is found without waiting for the extended computation.
inline int nearestIntegerOfDouble(double x) {
    const double shifted = x + 0x1.8p52;  // in [2^52, 2^53): the unit in the last place is 1
    return static_cast<int>(std::bit_cast<std::uint64_t>(shifted) & ((std::uint64_t{1} << 51) - 1));
}

}  // namespace varnosk::math
