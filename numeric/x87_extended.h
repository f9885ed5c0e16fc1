#pragma once
// The extended format as the x87 unit computes it: long double on x86-64 with GCC and Clang.
// Included through extended.h only, which offers the same operations on both arithmetics.

#include <cstdint>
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

// The unit's control word: exception masks (bits 0-5), precision (8-9), rounding (10-11).
inline std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void loadX87ControlWord(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word));
}

// The control word and the sticky exception flags of the status word, as a caller left them:
// what a library call must hand back unchanged.
struct X87State {
    std::uint16_t controlWord;
    std::uint16_t statusWord;
};

inline X87State x87State() {
    std::uint16_t status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return {x87ControlWord(), status};
}

// Puts `saved` back. The flags of the status word have no load of their own: clearing them is
// cheap, and only when the caller had flags of its own does the whole environment go through
// memory to put exactly those back.
inline void restoreX87State(X87State saved) {
    // Exception flags (bits 0-5), stack fault (6) and the error summary (7).
    constexpr std::uint16_t flags = 0x00FF;
    loadX87ControlWord(saved.controlWord);
    std::uint16_t status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    if (((status ^ saved.statusWord) & flags) == 0) {
        return;
    }
    if ((saved.statusWord & flags) == 0) {
        __asm__ volatile("fnclex");
        return;
    }
    // fnstenv's 28 bytes: the control word, then the status word at byte 4.
    unsigned char environment[28];
    __asm__ volatile("fnstenv %0" : "=m"(environment));
    std::uint16_t storedStatus = 0;
    std::memcpy(&storedStatus, environment + 4, sizeof storedStatus);
    storedStatus = static_cast<std::uint16_t>((storedStatus & ~flags) | (saved.statusWord & flags));
    std::memcpy(environment + 4, &storedStatus, sizeof storedStatus);
    std::memcpy(environment, &saved.controlWord, sizeof saved.controlWord);
    __asm__ volatile("fldenv %0" : : "m"(environment));
}

}  // namespace varnosk
