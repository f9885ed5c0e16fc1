#pragma once
// The integer nearest a non-negative long double, for table indices and quadrants.
//
// A conversion such as static_cast<int> compiles, on the x87 unit, to a change of the rounding
// mode, the store, and a change back. Adding 2^63 instead rounds the value to an integer in the
// current mode (to nearest, ties to even) and leaves that integer in the low bits of the 64-bit
// significand, which the first eight bytes of the 80-bit format hold, least significant first;
// a double plus 1.5 * 2^52 does the same in the low bits of its 52-bit fraction.
//
// Only which table entry a function starts from depends on these: the result is the correctly
// rounded value whichever nearby entry is chosen.

#include <bit>
#include <cstdint>
#include <cstring>

#include "extended.h"

namespace varnosk::math {

static_assert(std::endian::native == std::endian::little && sizeof(extended) >= 10,
              "the 80-bit extended format stores its significand in its first eight bytes");

// round(x) for 0 <= x < 2^62, ties to even.
inline std::uint64_t nearestInteger(extended x) {
    const extended shifted = x + 0x1p63L;  // in [2^63, 2^64): the unit in the last place is 1
    std::uint64_t significand;
    std::memcpy(&significand, &shifted, sizeof significand);
    return significand - (std::uint64_t{1} << 63);
}

// round(x) for 0 <= x < 2^51, ties to even, in double arithmetic: where the argument is a double
// the index is found without waiting for the long double computation.
inline int nearestIndex(double x) {
    const double shifted = x + 0x1.8p52;  // in [2^52, 2^53): the unit in the last place is 1
    std::uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    return static_cast<int>(bits & ((std::uint64_t{1} << 51) - 1));
}

}  // namespace varnosk::math
