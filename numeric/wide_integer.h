#pragma once
// 128-bit integers and the few operations on them that the software extended arithmetic
// and the functions' fixed-point kernels need. GCC and Clang provide unsigned __int128 on every
// target we build for (x86-64, aarch64, WebAssembly); a product of two 64-bit words is one or two
// instructions on the first two.

#include <bit>
#include <cassert>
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
#if defined(__wasm__)
    // WebAssembly multiplies words to a word only, and a 128-bit product is a call into the
    // run-time library, which multiplies 128 by 128 bits. The four products of the halves,
    // inline, take less.
    const std::uint64_t aLow = a & 0xFFFFFFFF;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFF;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    // Below 3 x 2^32: no carry is lost.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFF) + (highLow & 0xFFFFFFFF);
    return wide(aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & 0xFFFFFFFF));
#else
    return Wide{a} * b;
#endif
}

constexpr int countLeadingZeros(Wide x) {
    const std::uint64_t high = highWord(x);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(lowWord(x));
}

struct QuotientAndRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// Division by a normalised divisor (top bit set) through its reciprocal, as Möller and Granlund
// give it ("Improved division by invariant integers", IEEE Transactions on Computers 60, 2011):
// the reciprocal from a table of 256 entries and three Newton steps on multiplications only,
// then a quotient from one two-word product and a correction of at most one unit either way.
// Where a processor has no two-word by one-word divide (aarch64, WebAssembly) this costs a few
// multiplications instead of two 64-bit divisions and their corrections; a divisor used again
// keeps its reciprocal.
namespace division_detail {

// floor((2^19 - 3 x 2^8) / d9) for the divisor's top nine bits d9 = 256 to 511: 11 bits.
struct ReciprocalTable {
    std::uint16_t entries[256] = {};
    constexpr ReciprocalTable() {
        for (std::uint32_t i = 0; i < 256; ++i) {
            entries[i] = static_cast<std::uint16_t>(((1u << 19) - 3 * (1u << 8)) / (256 + i));
        }
    }
};
inline constexpr ReciprocalTable reciprocalTable;

}  // namespace division_detail

// floor((2^128 - 1) / divisor) - 2^64 for a divisor with its top bit set: the paper's
// reciprocal_word. Each step doubles the bits of the one before: 11 from the table, 21, 34, 64
// within one unit, then that unit from the remainder the estimate leaves.
constexpr std::uint64_t reciprocalOf(std::uint64_t divisor) {
    assert(divisor >> 63 != 0);
    const std::uint64_t d0 = divisor & 1;
    const std::uint64_t d40 = (divisor >> 24) + 1;
    const std::uint64_t d63 = (divisor >> 1) + d0;  // ceil(divisor / 2)
    const std::uint64_t v0 = division_detail::reciprocalTable.entries[(divisor >> 55) - 256];
    const std::uint64_t v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
    const std::uint64_t v2 = (v1 << 13) + ((v1 * ((std::uint64_t{1} << 60) - v1 * d40)) >> 47);
    // e = 2^96 - v2 d63 + floor(v2 / 2) d0, which the paper shows to fit a word.
    const std::uint64_t e = ((v2 >> 1) & (std::uint64_t{0} - d0)) - v2 * d63;
    const std::uint64_t v3 = (v2 << 31) + (highWord(product(v2, e)) >> 1);
    return v3 - highWord(product(v3, divisor) + divisor) - divisor;
}

// (high x 2^64 + low) / divisor for a divisor with its top bit set, high < divisor (so that the
// quotient fits 64 bits), and the divisor's reciprocalOf: the paper's div_2by1.
constexpr QuotientAndRemainder divideWithReciprocal(std::uint64_t high, std::uint64_t low,
                                                    std::uint64_t divisor,
                                                    std::uint64_t reciprocal) {
    assert(divisor >> 63 != 0 && high < divisor);
    const Wide estimate = product(reciprocal, high) + wide(high, low);
    std::uint64_t quotient = highWord(estimate) + 1;
    std::uint64_t remainder = low - quotient * divisor;  // modulo 2^64
    // One too large often, and unforeseeably: a mask costs less than a mispredicted branch.
    const std::uint64_t tooLarge = std::uint64_t{0} - (remainder > lowWord(estimate) ? 1 : 0);
    quotient += tooLarge;
    remainder += divisor & tooLarge;
    if (remainder >= divisor) [[unlikely]] {
        ++quotient;
        remainder -= divisor;
    }
    return {quotient, remainder};
}

// (high x 2^64 + low) / divisor for a divisor with its top bit set and high < divisor, so that
// the quotient fits 64 bits, on every processor.
constexpr QuotientAndRemainder divideByNormalized(std::uint64_t high, std::uint64_t low,
                                                  std::uint64_t divisor) {
    return divideWithReciprocal(high, low, divisor, reciprocalOf(divisor));
}

// The same quotient and remainder; on x86-64 one DIV instruction, faster there than the
// reciprocal, gives them (and would fault where the quotient does not fit). A build that defines
// VARNOSK_PORTABLE_WIDE_DIVISION takes the reciprocal there too: the arithmetic comparison of
// tests/extended, so that the x87 checks at run time the division of every other processor.
constexpr QuotientAndRemainder divideWide(std::uint64_t high, std::uint64_t low,
                                          std::uint64_t divisor) {
#if defined(__x86_64__) && !defined(VARNOSK_PORTABLE_WIDE_DIVISION)
    if (!std::is_constant_evaluated()) {
        assert(divisor >> 63 != 0 && high < divisor);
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
