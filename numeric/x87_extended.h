#pragma once
// The extended format as the x87 unit computes it: long double on x86-64 with GCC and Clang.
// Included through extended.h only, which offers the same operations on both arithmetics.

#include <cstring>
#include <limits>
#include <type_traits>

#include "extended_bits.h"

namespace varnosk {

using extended = long double;

static_assert(std::numeric_limits<extended>::digits == 64 &&
                  std::numeric_limits<extended>::max_exponent == 16384,
              "the x87 build needs long double to be the 80-bit extended format; configure with "
              "-DVARNOSK_SOFTWARE_EXTENDED=ON to compute in software instead");

namespace x87_detail {

// 2^k for -16445 <= k <= 16383, exactly, by squaring: every partial product is a power of two
// within the format's range, subnormal ones included.
constexpr long double powerOfTwo(int k) {
    long double result = 1;
    long double factor = k < 0 ? 0.5L : 2.0L;
    for (unsigned n = static_cast<unsigned>(k < 0 ? -k : k); n != 0; n >>= 1) {
        if ((n & 1) != 0) {
            result *= factor;
        }
        if (n > 1) {
            factor *= factor;
        }
    }
    return result;
}

}  // namespace x87_detail

constexpr extended extendedFromBits(ExtendedBits bits) {
    if (!std::is_constant_evaluated()) {
        extended value = 0;
        unsigned char bytes[sizeof(extended)] = {};
        std::memcpy(bytes, &bits.significand, sizeof bits.significand);
        std::memcpy(bytes + sizeof bits.significand, &bits.signAndExponent,
                    sizeof bits.signAndExponent);
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // At compile time the compiler's own arithmetic of the format builds the value: exact for
    // every finite pattern; infinities; NaNs as the default quiet NaN of the sign.
    const int exponent = bits.signAndExponent & extendedExponentMask;
    long double value;
    if (exponent == extendedExponentMask) {
        value = (bits.significand << 1) == 0 ? __builtin_infl() : __builtin_nanl("");
    } else {
        const int unitExponent = (exponent == 0 ? 1 : exponent) - extendedExponentBias - 63;
        value = static_cast<long double>(bits.significand) * x87_detail::powerOfTwo(unitExponent);
    }
    return (bits.signAndExponent & extendedSignBit) != 0 ? -value : value;
}

inline ExtendedBits bitsOf(extended x) {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &x, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8,
                sizeof bits.signAndExponent);
    return bits;
}

constexpr extended magnitude(extended x) {
    return __builtin_fabsl(x);
}

constexpr bool isNaN(extended x) {
    return x != x;
}

// One comparison, false for NaN: the x87 compares the magnitude with the largest finite value.
constexpr bool isFinite(extended x) {
    return magnitude(x) <= std::numeric_limits<extended>::max();
}

constexpr bool isInfinite(extended x) {
    return magnitude(x) > std::numeric_limits<extended>::max();
}

inline bool signBit(extended x) {
    return __builtin_signbit(x) != 0;
}

// The x87's own square root, correctly rounded (the core never reads errno, so nothing else).
inline extended squareRoot(extended x) {
    return __builtin_sqrtl(x);
}

}  // namespace varnosk
