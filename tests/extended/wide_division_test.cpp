// The two-word division that the software extended arithmetic divides and rounds with, and the
// two-word product under it. On x86-64 the division is one DIV instruction; everywhere the
// portable one goes through the divisor's reciprocal (Möller and Granlund). Both are checked here
// at run time on every build, against dividends built from a known quotient and remainder and
// against the compiler's own 128-bit division.

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

#include "numeric/wide_integer.h"

namespace varnosk {
namespace {

constexpr std::uint64_t top = std::uint64_t{1} << 63;
constexpr std::uint64_t ones = ~std::uint64_t{0};

// Divisors where estimates go wrong: the ends of the range, a small or an all-ones lower half,
// and the ends of the reciprocal table's intervals (its index is the top nine bits).
const std::initializer_list<std::uint64_t> edgeDivisors = {top,
                                                           top + 1,
                                                           top + 2,
                                                           ones,
                                                           ones - 1,
                                                           top | 0xFFFFFFFF,
                                                           0x8000000100000000,
                                                           0xFFFFFFFF00000000,
                                                           0xFFFFFFFF00000001,
                                                           0xC000000000000000,
                                                           0xBFFFFFFFFFFFFFFF,
                                                           0x807FFFFFFFFFFFFF,
                                                           0x8080000000000000,
                                                           0xFF80000000000000,
                                                           0xFF7FFFFFFFFFFFFF,
                                                           0xAAAAAAAAAAAAAAAB};

void expectDivision(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                    std::uint64_t quotient, std::uint64_t remainder) {
    const QuotientAndRemainder portable = divideByNormalized(high, low, divisor);
    const QuotientAndRemainder chosen = divideWide(high, low, divisor);
    EXPECT_EQ(portable.quotient, quotient) << std::hex << high << ':' << low << " / " << divisor;
    EXPECT_EQ(portable.remainder, remainder) << std::hex << high << ':' << low << " / " << divisor;
    EXPECT_EQ(chosen.quotient, quotient) << std::hex << high << ':' << low << " / " << divisor;
    EXPECT_EQ(chosen.remainder, remainder) << std::hex << high << ':' << low << " / " << divisor;
}

TEST(WideDivision, TheReciprocalIsTheLargestBelow2To128) {
    // floor((2^128 - 1) / d) - 2^64: the compiler's division, modulo 2^64.
    const auto expected = [](std::uint64_t d) { return lowWord(~Wide{0} / d); };
    for (const std::uint64_t divisor : edgeDivisors) {
        EXPECT_EQ(reciprocalOf(divisor), expected(divisor)) << std::hex << divisor;
    }
    // Both ends of each of the table's 256 intervals.
    for (std::uint64_t index = 256; index < 512; ++index) {
        for (const std::uint64_t divisor : {index << 55, (index << 55) | (ones >> 9)}) {
            EXPECT_EQ(reciprocalOf(divisor), expected(divisor)) << std::hex << divisor;
        }
    }
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t divisor = random() | top;
        ASSERT_EQ(reciprocalOf(divisor), expected(divisor)) << std::hex << divisor;
    }
}

TEST(WideDivision, GivesTheQuotientAndRemainderADividendWasBuiltFrom) {
    // high < divisor holds for every quotient below 2^64 and remainder below the divisor.
    std::mt19937_64 random(20261215);
    for (const std::uint64_t divisor : edgeDivisors) {
        const std::uint64_t randomRemainder = random() % divisor;
        for (const std::uint64_t quotient :
             {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{0xFFFFFFFF}, std::uint64_t{1} << 32,
              top - 1, top, ones - 1, ones, random()}) {
            for (const std::uint64_t remainder :
                 {std::uint64_t{0}, std::uint64_t{1}, divisor - 1, randomRemainder}) {
                const Wide dividend = product(quotient, divisor) + remainder;
                expectDivision(highWord(dividend), lowWord(dividend), divisor, quotient, remainder);
            }
        }
    }
}

TEST(WideDivision, MatchesTheCompilersDivision) {
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t divisor = random() | top;
        std::uint64_t high = random() >> (random() % 64);
        if (high >= divisor) {
            high = divisor - 1 - (random() % 16 < 4 ? 0 : random() % divisor);
        }
        const std::uint64_t low = random() >> (random() % 64);
        const Wide dividend = wide(high, low);
        expectDivision(high, low, divisor, lowWord(dividend / divisor),
                       lowWord(dividend % divisor));
        if (HasFailure()) {
            return;  // the first few say it all
        }
    }
}

TEST(WideProduct, MatchesTheCompilersProduct) {
    // On WebAssembly the product is formed from four products of halves, with their carries.
    const auto expected = [](std::uint64_t a, std::uint64_t b) {
        // (aH 2^32 + aL)(bH 2^32 + bL), summed in 128 bits by the compiler.
        const Wide aHigh = a >> 32;
        const Wide bHigh = b >> 32;
        const Wide aLow = a & 0xFFFFFFFF;
        const Wide bLow = b & 0xFFFFFFFF;
        return ((aHigh * bHigh) << 64) + ((aHigh * bLow + aLow * bHigh) << 32) + aLow * bLow;
    };
    const std::initializer_list<std::uint64_t> words = {
        0, 1, 0xFFFFFFFF, std::uint64_t{1} << 32, 0x1FFFFFFFF, top - 1, top, ones - 1, ones};
    for (const std::uint64_t a : words) {
        for (const std::uint64_t b : words) {
            EXPECT_EQ(product(a, b), expected(a, b)) << std::hex << a << " x " << b;
        }
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t a = random() >> (random() % 64);
        const std::uint64_t b = random();
        ASSERT_EQ(product(a, b), expected(a, b)) << std::hex << a << " x " << b;
    }
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
// A quotient that does not fit a word, or a divisor that is not normalised, has no meaning here:
// a debug build stops at it rather than returning something.
TEST(WideDivisionDeathTest, StopsAtABrokenPreconditionInADebugBuild) {
    EXPECT_DEATH(divideByNormalized(top, 0, top), "high < divisor");
    EXPECT_DEATH(divideByNormalized(ones, ones, ones - 1), "high < divisor");
    EXPECT_DEATH(divideWide(top, 0, top), "high < divisor");
    EXPECT_DEATH(divideByNormalized(0, 1, top - 1), "divisor >> 63");
    EXPECT_DEATH(reciprocalOf(1), "divisor >> 63");
}
#endif

}  // namespace
}  // namespace varnosk
