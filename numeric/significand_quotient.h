#pragma once
// The quotient of two significands as the extended format rounds it: 64 bits from its first set
// bit, and a word of what lies below them (the first bit dropped on top, whether any other is
// set in the lowest bit). For the software extended type's division, and for number entry and
// display, which divide by powers of ten in integers.

#include <cstdint>

#include "wide_integer.h"

namespace varnosk {

struct SignificandQuotient {
    std::uint64_t significand;  // top bit set
    std::uint64_t below;
    // The quotient is significand x 2^(step - 63): 0 for a quotient in [1, 2), -1 in (1/2, 1).
    int step;
};

// a / b for a and b with their top bits set. In [1, 2) the quotient is 2^64 + q after the
// integer bit, q from (a - b) 2^64 / b: q's lowest bit is the first one dropped and the remainder
// tells the rest. In (1/2, 1) it is 64 quotient bits of a 2^64 / b, and one more from twice the
// remainder. One division serves both, `divide(high, low, b)` with divideWide's meaning; which
// case it is is as likely either way, so the rest is chosen by selection rather than a branch.
template <typename TwoWordDivision>
constexpr SignificandQuotient quotientOfSignificands(std::uint64_t a, std::uint64_t b,
                                                     TwoWordDivision divide) {
    const bool atLeastOne = a >= b;
    const QuotientAndRemainder division = divide(atLeastOne ? a - b : a, 0, b);
    const std::uint64_t q = division.quotient;
    const std::uint64_t remainder = division.remainder;
    const bool nextBit = remainder >= b - remainder;  // 2 remainder >= b
    const std::uint64_t rest = nextBit ? remainder - (b - remainder) : remainder;
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    return {atLeastOne ? top | (q >> 1) : q,
            atLeastOne ? (q << 63) | (remainder != 0 ? 1 : 0)
                       : (nextBit ? top : 0) | (rest != 0 ? 1 : 0),
            atLeastOne ? 0 : -1};
}

}  // namespace varnosk
