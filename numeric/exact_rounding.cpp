#include "exact_rounding.h"

#include <algorithm>
#include <utility>

#include "double_bits.h"
#include "ties_to_even.h"
#include "wide_integer.h"

namespace varnosk {

namespace {

constexpr int significandBits = 64;
constexpr long exponentBias = 16383;
constexpr long smallestUnitExponent = -16445;  // the last bit of the smallest subnormal
constexpr long largestBiasedExponent = 32766;

// The extended value significand x 2^unitExponent, which the caller has already rounded: a
// normal number when the top bit of the significand is set, a subnormal one otherwise (then
// unitExponent is the smallest).
extended fromParts(std::uint64_t significand, long unitExponent) {
    const long biased = significand >> 63 ? unitExponent + (significandBits - 1) + exponentBias : 0;
    if (biased > largestBiasedExponent) {
        return extendedInfinity;
    }
    return extendedFromBits({static_cast<std::uint16_t>(biased), significand});
}

// integer x 2^binaryExponent x 10^decimalExponent, rounded once. 10^n = 5^n x 2^n: the power of
// two joins the exponent, the power of five multiplies the integer or divides it.
extended roundTimesPowerOfTen(BigUnsigned integer, long binaryExponent,
                              std::int64_t decimalExponent) {
    BigUnsigned denominator(1);
    if (decimalExponent >= 0) {
        integer.multiplyByPowerOfFive(decimalExponent);
    } else {
        denominator.multiplyByPowerOfFive(-decimalExponent);
    }
    return roundToExtended(std::move(integer), std::move(denominator),
                           binaryExponent + static_cast<long>(decimalExponent));
}

}  // namespace

extended roundToExtended(BigUnsigned numerator, BigUnsigned denominator, long binaryExponent) {
    // Scale so that the integer quotient has 66 or 67 bits: two more than the significand, so
    // that the bit after the last kept one and the rest are both known, for normal results.
    const long scale = 66 - numerator.bitLength() + denominator.bitLength();
    if (scale >= 0) {
        numerator.shiftLeft(scale);
    } else {
        denominator.shiftLeft(-scale);
    }
    // Restoring division, one quotient bit at a time; the remainder says whether anything is
    // left below the last bit.
    constexpr int quotientBits = 67;
    denominator.shiftLeft(quotientBits - 1);
    Wide quotient = 0;
    for (int bit = quotientBits - 1; bit >= 0; --bit) {
        if (numerator >= denominator) {
            numerator.subtract(denominator);
            quotient |= Wide{1} << bit;
        }
        denominator.shiftRightOne();
    }
    const bool sticky = !numerator.isZero();

    // value = (quotient + a fraction below one) x 2^lastBit
    const long lastBit = binaryExponent - scale;
    const int width = quotientBits - (quotient >> (quotientBits - 1) ? 0 : 1);
    const long leadingBit = lastBit + width - 1;
    long unitExponent = std::max(leadingBit - (significandBits - 1), smallestUnitExponent);
    const long dropped = unitExponent - lastBit;
    if (dropped > quotientBits) {
        return 0;  // below half the smallest subnormal
    }
    std::uint64_t significand = static_cast<std::uint64_t>(quotient >> dropped);
    const Wide rest = quotient & ((Wide{1} << dropped) - 1);
    // The remainder of the division is one more bit of the rest, below the quotient's.
    const Wide restAndSticky = (rest << 1) | static_cast<Wide>(sticky);
    if (roundsUp(significand, restAndSticky, Wide{1} << dropped)) {
        if (++significand == 0) {  // carried out of 64 bits
            significand = std::uint64_t{1} << 63;
            ++unitExponent;
        }
    }
    if (significand == 0) {
        return 0;
    }
    return fromParts(significand, unitExponent);
}

extended scaleByPowerOfTen(double x, std::int64_t decimalExponent) {
    const DoubleParts parts = partsOf(x);  // |x|, subnormals included
    if (parts.significand == 0) {
        return 0;
    }
    return roundTimesPowerOfTen(BigUnsigned(parts.significand), parts.unitExponent,
                                decimalExponent);
}

extended decimalToExtended(std::string_view digits, std::int64_t decimalExponent) {
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) {
        return 0;
    }
    // The value lies in [10^(n-1), 10^n) x 10^decimalExponent for n digits: far enough beyond
    // the extended range (1.19e4932) or below half its smallest subnormal (1.82e-4951) there is
    // nothing to compute, and no power of five grows without bound.
    const std::int64_t magnitude = static_cast<std::int64_t>(digits.size()) + decimalExponent;
    if (magnitude > 4934) {
        return extendedInfinity;
    }
    if (magnitude < -4951) {
        return 0;
    }
    BigUnsigned integer;
    integer.appendDecimalDigits(digits);
    return roundTimesPowerOfTen(std::move(integer), 0, decimalExponent);
}

}  // namespace varnosk
