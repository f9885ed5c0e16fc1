#include "exact_rounding.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace varnosk {

namespace {

constexpr int significandBits = 64;
constexpr long exponentBias = 16383;
constexpr long smallestUnitExponent = -16445;  // the last bit of the smallest subnormal
constexpr long largestBiasedExponent = 32766;

__extension__ using Quotient = unsigned __int128;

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
    Quotient quotient = 0;
    for (int bit = quotientBits - 1; bit >= 0; --bit) {
        if (numerator >= denominator) {
            numerator.subtract(denominator);
            quotient |= Quotient{1} << bit;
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
    const Quotient rest = quotient & ((Quotient{1} << dropped) - 1);
    const Quotient half = Quotient{1} << (dropped - 1);
    if (rest > half || (rest == half && (sticky || (significand & 1)))) {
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
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const long biased = static_cast<long>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // |x| = significand x 2^exponent, subnormals included
    const std::uint64_t significand = biased ? fraction | (std::uint64_t{1} << 52) : fraction;
    const long exponent = (biased ? biased : 1) - 1075;
    if (significand == 0) {
        return 0;
    }
    // 10^n = 5^n x 2^n: the power of two joins the exponent, the power of five multiplies or
    // divides.
    BigUnsigned numerator(significand);
    BigUnsigned denominator(1);
    if (decimalExponent >= 0) {
        numerator.multiplyByPowerOfFive(decimalExponent);
    } else {
        denominator.multiplyByPowerOfFive(-decimalExponent);
    }
    return roundToExtended(std::move(numerator), std::move(denominator),
                           exponent + static_cast<long>(decimalExponent));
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
    BigUnsigned numerator;
    numerator.appendDecimalDigits(digits);
    BigUnsigned denominator(1);
    if (decimalExponent >= 0) {
        numerator.multiplyByPowerOfFive(decimalExponent);
    } else {
        denominator.multiplyByPowerOfFive(-decimalExponent);
    }
    return roundToExtended(std::move(numerator), std::move(denominator),
                           static_cast<long>(decimalExponent));
}

}  // namespace varnosk
