#pragma once
// The bit pattern of a double (IEEE 754 binary64), the counterpart of extended_bits.h: a sign, an
// 11-bit biased exponent and a 52-bit fraction whose integer bit is implicit.
//
//   exponent 0              zero (fraction 0) or subnormal: fraction x 2^-1074
//   exponent 1 to 2046      normal: (2^52 + fraction) x 2^(exponent - 1075)
//   exponent 2047           infinity (fraction 0) or NaN (any other fraction)
//
// Whatever takes a double apart exactly (its conversion to the software extended type, the
// scaling by a power of ten, the fast paths of the functions) reads it here.

#include <bit>
#include <cassert>
#include <cstdint>

namespace varnosk {

inline constexpr int doubleFractionBits = 52;
inline constexpr int doubleExponentMask = 0x7FF;
inline constexpr std::uint64_t doubleFractionMask = (std::uint64_t{1} << doubleFractionBits) - 1;

// The sign last: in this order GCC keeps it in the shifted word rather than in a byte of its
// own, two instructions less in the software type's conversion of every operand.
struct DoubleFields {
    int biasedExponent;
    std::uint64_t fraction;
    bool negative;
};

constexpr DoubleFields fieldsOf(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return {static_cast<int>((bits >> doubleFractionBits) & doubleExponentMask),
            bits & doubleFractionMask, (bits >> 63) != 0};
}

// |x| = significand x 2^unitExponent for a finite double: the integer bit made explicit, so
// that the significand has 53 bits, or fewer for a subnormal (whose unit is 2^-1074).
struct DoubleParts {
    std::uint64_t significand;
    int unitExponent;
};

constexpr DoubleParts partsOf(double x) {
    const DoubleFields fields = fieldsOf(x);
    assert(fields.biasedExponent != doubleExponentMask);
    const bool subnormal = fields.biasedExponent == 0;
    return {
        subnormal ? fields.fraction : fields.fraction | (std::uint64_t{1} << doubleFractionBits),
        (subnormal ? 1 : fields.biasedExponent) - 1075};
}

}  // namespace varnosk
