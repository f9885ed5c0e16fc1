#pragma once
// The integer nearest a non-negative extended value: the display's 18 digits, and the table
// indices and quadrants of the accurate paths.
//
// A conversion such as static_cast<int> compiles, on the x87 unit, to a change of the rounding
// mode, the store, and a change back. Adding 2^63 instead rounds the value to an integer (to
// nearest, ties to even) and leaves that integer in the low bits of the 64-bit significand.

#include <cstdint>

#include "extended.h"

namespace varnosk::math {

// round(x) for 0 <= x < 2^62, ties to even.
inline std::uint64_t nearestInteger(extended x) {
    const extended shifted = x + 0x1p63;  // in [2^63, 2^64): the unit in the last place is 1
    return bitsOf(shifted).significand - (std::uint64_t{1} << 63);
}

}  // namespace varnosk::math
