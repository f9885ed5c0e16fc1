// The two-word division that the software extended arithmetic divides and rounds with. On
// x86-64 it is one DIV instruction; elsewhere two steps of 32-bit quotient digits, checked here
// against the compiler's own 128-bit division on every build.

#include "numeric/wide_integer.h"

#include <gtest/gtest.h>

#include <random>

namespace varnosk {
namespace {

void expectQuotientOf(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const Wide dividend = wide(high, low);
    const QuotientAndRemainder portable = divideByNormalized(high, low, divisor);
    const QuotientAndRemainder chosen = divideWide(high, low, divisor);
    EXPECT_EQ(portable.quotient, static_cast<std::uint64_t>(dividend / divisor))
        << std::hex << high << ':' << low << " / " << divisor;
    EXPECT_EQ(portable.remainder, static_cast<std::uint64_t>(dividend % divisor))
        << std::hex << high << ':' << low << " / " << divisor;
    EXPECT_EQ(chosen.quotient, portable.quotient);
    EXPECT_EQ(chosen.remainder, portable.remainder);
}

TEST(WideDivision, GivesTheExactQuotientAndRemainder) {
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    constexpr std::uint64_t ones = ~std::uint64_t{0};
    // Where the digit estimates are furthest off: dividends just below the divisor times a
    // power of the digit base, divisors with a small or an all-ones lower half.
    for (const std::uint64_t divisor :
         {top, top + 1, ones, ones - 1, top | 0xFFFFFFFF, 0x8000000100000000, 0xFFFFFFFF00000000}) {
        for (const std::uint64_t high :
             {std::uint64_t{0}, divisor - 1, divisor >> 1, divisor >> 32}) {
            for (const std::uint64_t low :
                 {std::uint64_t{0}, ones, top, std::uint64_t{0xFFFFFFFF}}) {
                expectQuotientOf(high, low, divisor);
            }
        }
    }
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t divisor = random() | top;
        std::uint64_t high = random() >> (random() % 64);
        if (high >= divisor) {
            high = divisor - 1 - (random() % 16 < 4 ? 0 : random() % divisor);
        }
        expectQuotientOf(high, random() >> (random() % 64), divisor);
    }
}

}  // namespace
}  // namespace varnosk
