// Entry and display scale by an exact power of ten in integers (numeric/powers_of_ten.h), and
// entry stores its value as a double in integers too; the rules fix each step as one extended
// multiplication or division and one store. Here the integers are held against the build's own
// extended arithmetic (the x87 on x86-64) on the operands both meet.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numeric/number_text.h"
#include "numeric/powers_of_ten.h"
#include "numeric/wide_integer.h"
#include "support/expect_failure.h"

namespace varnosk {
namespace {

using testing::doubleBits;
using testing::extendedBitsText;
using testing::opaque;

// 10^k in extended, k = 0 to 27: each product exact.
std::array<extended, largestExactPowerOfTen + 1> powersOfTen() {
    std::array<extended, largestExactPowerOfTen + 1> powers{};
    extended power = 1;
    for (extended& entry : powers) {
        entry = power;
        power = power * 10;
    }
    return powers;
}

// significand x 2^exponent x 10^power by one extended multiplication or division.
extended byExtendedArithmetic(std::uint64_t significand, int exponent, int power) {
    static const auto powers = powersOfTen();
    const int shift = std::countl_zero(significand);
    const extended x =
        extendedFromBits({static_cast<std::uint16_t>(exponent - shift + 63 + extendedExponentBias),
                          significand << shift});
    return power >= 0 ? opaque(x) * powers[power] : divide(opaque(x), powers[-power]);
}

std::string text(Significand scaled) {
    return extendedBitsText(extendedFromBits(
        {static_cast<std::uint16_t>(scaled.exponent + 63 + extendedExponentBias), scaled.bits}));
}

TEST(PowerOfTenScaling, RoundsAsOneExtendedMultiplicationOrDivision) {
    std::mt19937_64 random(20261216);
    // What entry scales (integers of up to 19 digits, and any word) and what display scales
    // (the significands of doubles, subnormal ones among them), with the values that make ties
    // and near-ties likeliest: powers of two, of five and of ten, runs of ones.
    std::vector<std::pair<std::uint64_t, int>> operands = {{1, 0},
                                                           {2, 0},
                                                           {5, 0},
                                                           {10, 0},
                                                           {~std::uint64_t{0}, 0},
                                                           {std::uint64_t{1} << 63, 0},
                                                           {9999999999999999999u, 0},
                                                           {7450580596923828125u, 0},  // 5^27
                                                           {(std::uint64_t{1} << 53) - 1, -1074},
                                                           {1, -1074},
                                                           {0x10000000000001, 1000},
                                                           {0xFFFFFFFFFFFFF, -1074}};
    for (int i = 0; i < 1500; ++i) {
        operands.emplace_back(random() >> (random() % 64), 0);
        operands.emplace_back((random() >> 11) | (std::uint64_t{1} << 52),
                              static_cast<int>(random() % 2000) - 1074);
    }
    // Exact ties of a product: an odd x with x 5^k of 65 bits, so that the bit below the 64
    // kept ones is the last; and near-integer quotients, x = m 5^k - 1, m 5^k, m 5^k + 1.
    std::uint64_t five = 1;
    for (int k = 1; k <= largestExactPowerOfTen; ++k) {
        five *= 5;
        const Wide low = ((Wide{1} << 64) + five - 1) / five;  // the least x with 65 bits
        for (int i = 0; i < 40; ++i) {
            operands.emplace_back(lowWord(low + random() % low) | 1, 0);
            const std::uint64_t multiple = five * (1 + random() % (~std::uint64_t{0} / five - 1));
            for (const std::uint64_t x : {multiple - 1, multiple, multiple + 1}) {
                operands.emplace_back(x, 0);
            }
        }
    }
    for (const auto& [significand, exponent] : operands) {
        for (int power = -largestExactPowerOfTen; power <= largestExactPowerOfTen; ++power) {
            if (significand == 0) {
                continue;
            }
            const extended expected = byExtendedArithmetic(significand, exponent, power);
            const Significand scaled = scaledByPowerOfTen(significand, exponent, power);
            ASSERT_EQ(text(scaled), extendedBitsText(expected))
                << std::hex << significand << " x 2^" << std::dec << exponent << " x 10^" << power;
        }
    }
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
// Zero has no significand to scale, and beyond 10^27 no power of five fits a word: a debug build
// stops there.
TEST(PowerOfTenScalingDeathTest, StopsOutsideItsRangeInADebugBuild) {
    EXPECT_DEATH(scaledByPowerOfTen(0, 0, 1), "significand != 0");
    EXPECT_DEATH(scaledByPowerOfTen(1, 0, largestExactPowerOfTen + 1), "power <=");
    EXPECT_DEATH(scaledByPowerOfTen(1, 0, -largestExactPowerOfTen - 1), "power >=");
}
#endif

// A text on the fast path (at most 19 digits, a power of ten up to 10^27) is read as its digits
// times or over the power of ten in extended, then stored: readNumber does the store in integers.
TEST(NumberEntry, StoresTheExtendedValueOfTheTextAsStoreDoes) {
    static const auto powers = powersOfTen();
    std::mt19937_64 random(20261215);
    std::vector<std::pair<std::uint64_t, int>> numbers;  // digits and power of ten
    for (int i = 0; i < 100000; ++i) {
        numbers.emplace_back(random() % 10000000000000000000u,
                             static_cast<int>(random() % 55) - 27);
        numbers.emplace_back(random() % 1000000000, -static_cast<int>(random() % 10));
    }
    // Integers whose extended value is a tie between two doubles: 53 bits, then a half.
    for (int shift = 1; shift <= 10; ++shift) {
        for (int i = 0; i < 100; ++i) {
            const std::uint64_t kept = (random() >> 11) | (std::uint64_t{1} << 52);
            numbers.emplace_back((kept << shift) | (std::uint64_t{1} << (shift - 1)), 0);
        }
    }
    for (const auto& [digits, power] : numbers) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%lluE%d", static_cast<unsigned long long>(digits),
                      power);
        const extended value = power >= 0
                                   ? opaque(static_cast<extended>(digits)) * powers[power]
                                   : divide(opaque(static_cast<extended>(digits)), powers[-power]);
        ASSERT_EQ(extendedBitsText(textToFloat(buffer, '.')), extendedBitsText(value)) << buffer;
        ASSERT_EQ(doubleBits(readNumber(buffer, '.')), doubleBits(store(value))) << buffer;
        ASSERT_EQ(doubleBits(readNumber(std::string("-") + buffer, '.')), doubleBits(store(-value)))
            << buffer;
    }
}

}  // namespace
}  // namespace varnosk
