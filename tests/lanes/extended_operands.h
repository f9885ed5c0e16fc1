#pragma once
// Extended operands for the lane tests: random 64-bit values, their pairs as the lanes hold
// them, and the scalar operations in our software type.

#include <cmath>
#include <cstdint>
#include <random>

#include "numeric/extended.h"
#include "numeric/lanes/lane_arithmetic.h"
#include "numeric/software_extended.h"

namespace varnosk::lanes {

using Software = SoftwareExtended;

inline Software softwareResult(Operation operation, Software x, Software y) {
    switch (operation) {
        case Operation::add:
            return x + y;
        case Operation::subtract:
            return x - y;
        case Operation::multiply:
            return x * y;
        case Operation::divide:
            return x / y;
        case Operation::squareRoot:
            break;
    }
    return x.squareRoot();
}

// The pair of a value in the lanes' range; NaN for the other values, which must be flagged.
struct Pair {
    double hi;
    double lo;
};

inline Pair pairOf(ExtendedBits bits) {
    const Software x = Software::fromBits(bits);
    const double hi = static_cast<double>(x);
    if (!(std::abs(hi) >= 0x1p-400 && std::abs(hi) <= 0x1p400)) {
        return {hi, 0.0};
    }
    return {hi, static_cast<double>(x - Software(hi))};
}

inline bool inLaneRange(ExtendedBits bits) {
    const double hi = pairOf(bits).hi;
    return std::abs(hi) >= 0x1p-400 && std::abs(hi) <= 0x1p400;
}

inline ExtendedBits bitsOf(bool negative, int exponent, std::uint64_t significand) {
    return {static_cast<std::uint16_t>((negative ? extendedSignBit : 0) |
                                       (exponent + extendedExponentBias)),
            significand};
}

// Random 64-bit values of either sign, 2^-maxExponent to 2^maxExponent in magnitude.
class Operands {
  public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    ExtendedBits value(int maxExponent, bool positive = false) {
        const bool negative = !positive && (random_() & 1) != 0;
        const int exponent = static_cast<int>(random_() % (2 * maxExponent + 1)) - maxExponent;
        return bitsOf(negative, exponent, random_() | extendedIntegerBit);
    }
    // A double's value: 53 significant bits.
    ExtendedBits doubleValue(int maxExponent, bool positive = false) {
        ExtendedBits bits = value(maxExponent, positive);
        bits.significand &= ~std::uint64_t{0x7FF};
        return bits;
    }
    // A value of `bits` significant bits, the last one set.
    ExtendedBits shortValue(int bits, int maxExponent) {
        ExtendedBits value = this->value(maxExponent);
        value.significand = ((value.significand >> (64 - bits)) | 1) << (64 - bits);
        value.significand |= extendedIntegerBit;
        return value;
    }
    std::uint64_t bits() { return random_(); }

  private:
    std::mt19937_64 random_;
};

}  // namespace varnosk::lanes
