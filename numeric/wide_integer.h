#pragma once
// 128-bit integers and the few operations on them that the software extended arithmetic
// and the functions' fixed-point kernels need. GCC and Clang provide unsigned __int128 on every
// target we build for (x86-64, aarch64, WebAssembly); a product of two 64-bit words is one or two
// instructions on the first two.

#include <bit>
#include <cstdint>
#include <type_traits>

namespace varnosk {

__extension__ using Wide = unsigned __int128;

constexpr Wide wide(std::uint64_t high, std::uint64_t low) {
    return (Wide{high} << 64) | low;
}

constexpr std::uint64_t highWord(Wide x) {
    return static_cast<std::uint64_t>(x >> 64);
}

constexpr std::uint64_t lowWord(Wide x) {
    return static_cast<std::uint64_t>(x);
}

constexpr Wide product(std::uint64_t a, std::uint64_t b) {
    return Wide{a} * b;
}

constexpr int countLeadingZeros(Wide x) {
    const std::uint64_t high = highWord(x);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(lowWord(x));
}

struct QuotientAndRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high x 2^64 + low) / divisor for a divisor with its top bit set and high < divisor, so that
// the quotient fits 64 bits. In two steps of 32-bit quotient digits (Knuth's algorithm D, as
// Hacker's Delight writes it for a two-word dividend): each step estimates its digit from the
// divisor's top half, and the estimate is at most two too large.
constexpr QuotientAndRemainder divideByNormalized(std::uint64_t high, std::uint64_t low,
                                                  std::uint64_t divisor) {
    constexpr std::uint64_t base = std::uint64_t{1} << 32;
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & (base - 1);
    const std::uint64_t lowHigh = low >> 32;
    const std::uint64_t lowLow = low & (base - 1);

    std::uint64_t digit1 = high / divisorHigh;
    std::uint64_t rest = high - digit1 * divisorHigh;
    while (digit1 >= base || digit1 * divisorLow > ((rest << 32) | lowHigh)) {
        --digit1;
        rest += divisorHigh;
        if (rest >= base) {
            break;
        }
    }
    const std::uint64_t partial = ((high << 32) | lowHigh) - digit1 * divisor;

    std::uint64_t digit0 = partial / divisorHigh;
    rest = partial - digit0 * divisorHigh;
    while (digit0 >= base || digit0 * divisorLow > ((rest << 32) | lowLow)) {
        --digit0;
        rest += divisorHigh;
        if (rest >= base) {
            break;
        }
    }
    const std::uint64_t remainder = ((partial << 32) | lowLow) - digit0 * divisor;
    return {(digit1 << 32) | digit0, remainder};
}

// The same quotient and remainder; on x86-64 one DIV instruction does it.
constexpr QuotientAndRemainder divideWide(std::uint64_t high, std::uint64_t low,
                                          std::uint64_t divisor) {
#if defined(__x86_64__)
    if (!std::is_constant_evaluated()) {
        std::uint64_t quotient;
        std::uint64_t remainder;
        __asm__("divq %[divisor]"
                : "=a"(quotient), "=d"(remainder)
                : [divisor] "rm"(divisor), "a"(low), "d"(high)
                : "cc");
        return {quotient, remainder};
    }
#endif
    return divideByNormalized(high, low, divisor);
}

// The signed 128-bit integer, for products of signed 64-bit words and for what converts from it.
__extension__ using WideSigned = __int128;

// floor(a b / 2^shift) for signed 64-bit words and 0 <= shift < 128; the operands' scales keep
// the result within 64 bits.
constexpr std::int64_t signedProductShifted(std::int64_t a, std::int64_t b, int shift) {
    return static_cast<std::int64_t>((static_cast<WideSigned>(a) * b) >> shift);
}

}  // namespace varnosk
