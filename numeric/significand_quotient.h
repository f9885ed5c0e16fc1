#pragma once
// The quotient of two significands as the extended format rounds it: 64 bits from its first set
// bit, and a word of what lies below them (the first bit dropped on top, whether any other is
// set in the lowest bit). For the software extended type's division, and for number entry and
// display, which divide by powers of ten in integers.

#include <cassert>
#include <cstdint>

#include "wide_integer.h"

namespace varnosk {

struct SignificandQuotient {
    std::uint64_t significand;  // top bit set
    std::uint64_t below;
    // The quotient is significand x 2^(step - 63): 0 for a quotient in [1, 2), -1 in (1/2, 1).
    int step;
};

// a / b for a and b with their top bits set, `divide(high, low, b)` having divideWide's
// meaning. In [1, 2) the quotient is 2^64 + q after the integer bit, q from (a - b) 2^64 / b:
// q's lowest bit is the first one dropped and the remainder tells the rest. In (1/2, 1) it is 64
// quotient bits of a 2^64 / b, and one more from twice the remainder. Which case it is shows
// before the division, so a branch on it costs little even where it is mispredicted, and each
// case keeps its shortest way from the division to the result; a DIV instruction is also quicker
// for the small quotients of a - b when a and b are close.
template <typename TwoWordDivision>
constexpr SignificandQuotient quotientOfSignificands(std::uint64_t a, std::uint64_t b,
                                                     TwoWordDivision divide) {
    assert(a >> 63 != 0 && b >> 63 != 0);
    if (a >= b) {
        const auto [q, remainder] = divide(a - b, 0, b);
        return {(std::uint64_t{1} << 63) | (q >> 1),
                (q << 63) | static_cast<std::uint64_t>(remainder != 0), 0};
    }
    const auto [q, remainder] = divide(a, 0, b);
    const auto nextBit = static_cast<std::uint64_t>(remainder >= b - remainder);  // 2r >= b
    const std::uint64_t rest = remainder - ((b - remainder) & (std::uint64_t{0} - nextBit));
    return {q, (nextBit << 63) | static_cast<std::uint64_t>(rest != 0), -1};
}

}  // namespace varnosk
