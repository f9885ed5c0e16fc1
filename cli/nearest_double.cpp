#include "nearest_double.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "numeric/ties_to_even.h"

namespace varnosk::cli {

namespace {

constexpr int significandBits = 53;
constexpr long smallestUnit = -1074;  // the exponent of the last bit of the smallest subnormal
constexpr long largestLeadingBit = 1023;
constexpr std::uint64_t hiddenBit = std::uint64_t{1} << (significandBits - 1);

// numerator x 2^shift against denominator, the shift applied to whichever side keeps it exact.
std::strong_ordering compareScaled(const BigUnsigned& numerator, long shift,
                                   const BigUnsigned& denominator) {
    BigUnsigned left = numerator;
    BigUnsigned right = denominator;
    if (shift >= 0) {
        left.shiftLeft(shift);
    } else {
        right.shiftLeft(-shift);
    }
    return left <=> right;
}

}  // namespace

double nearestDouble(BigUnsigned numerator, BigUnsigned denominator) {
    if (numerator.isZero()) {
        return 0;
    }
    // The quotient's leading bit is 2^leading: one of two places, told apart by one comparison.
    long leading = numerator.bitLength() - denominator.bitLength();
    if (compareScaled(numerator, -leading, denominator) < 0) {
        --leading;
    }
    if (leading > largestLeadingBit) {
        return std::numeric_limits<double>::infinity();
    }
    // The kept bits are the multiples of 2^unit: 53 of them, fewer below the normal range.
    long unit = std::max(leading - (significandBits - 1), smallestUnit);
    if (unit < 0) {
        numerator.shiftLeft(-unit);
    } else {
        denominator.shiftLeft(unit);
    }
    // numerator / denominator < 2^53 now: its integer part bit by bit, highest first, and the
    // remainder for the rounding.
    std::uint64_t kept = 0;
    denominator.shiftLeft(significandBits - 1);
    for (int bit = significandBits - 1;; --bit) {
        if (numerator >= denominator) {
            numerator.subtract(denominator);
            kept |= std::uint64_t{1} << bit;
        }
        if (bit == 0) {
            break;
        }
        denominator.shiftRightOne();  // exact: it was shifted up by as many places
    }
    // The remainder against half the divisor: twice the one against the other.
    numerator.shiftLeft(1);
    if (roundsUp(kept, numerator, denominator)) {
        if (++kept == 2 * hiddenBit) {
            kept = hiddenBit;
            ++unit;
        }
    }
    if (kept < hiddenBit) {  // subnormal, or zero
        return std::bit_cast<double>(kept);
    }
    const long biased = unit + (significandBits - 1) + 1023;
    if (biased > 2046) {
        return std::numeric_limits<double>::infinity();
    }
    return std::bit_cast<double>((static_cast<std::uint64_t>(biased) << 52) | (kept - hiddenBit));
}

}  // namespace varnosk::cli
