// The integer square root under the software extended square root and the arcsine's fast path:
// the root of a 128-bit word from 2^126 up, and the root of a word from 2^62 up that it starts
// from. Every result is checked by its definition, root^2 <= n <= root^2 + 2 root, at the roots
// where an estimate is likeliest to be off by one: at and around perfect squares, at the ends of
// the range and of the reciprocal table's intervals.

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

#include "numeric/wide_square_root.h"

namespace varnosk {
namespace {

void expectRootOf(Wide n) {
    const RootAndRemainder result = integerSquareRoot(n);
    const Wide square = product(result.root, result.root);
    EXPECT_EQ(square + result.remainder, n) << std::hex << highWord(n) << ':' << lowWord(n);
    EXPECT_LE(result.remainder, 2 * Wide{result.root})
        << std::hex << highWord(n) << ':' << lowWord(n);
}

void expectRootOfWord(std::uint64_t x) {
    const square_root_detail::SmallRoot result = square_root_detail::rootOfWord(x);
    EXPECT_EQ(product(result.root, result.root) + result.remainder, Wide{x}) << std::hex << x;
    EXPECT_LE(result.remainder, 2 * result.root) << std::hex << x;
}

// A square, the numbers just below and above it, and the largest with the same root.
template <typename Number, typename Check>
void checkAroundSquareOf(Number root, Number smallest, Check check) {
    const Number square = root * root;
    for (const Number n : {square - 2, square - 1, square, square + 1, square + root,
                           square + 2 * root - 1, square + 2 * root}) {
        if (n >= smallest) {
            check(n);
        }
    }
}

TEST(WideSquareRoot, IsTheLargestRootAtAndAroundSquares) {
    constexpr Wide smallest = Wide{1} << 126;
    const auto check = [](Wide n) { expectRootOf(n); };
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    constexpr std::uint64_t ones = ~std::uint64_t{0};
    for (const std::uint64_t root :
         {top, top + 1, top + 0xFFFFFFFF, top | (std::uint64_t{1} << 32), 0xB504F333F9DE6484,
          0xB504F333F9DE6485, 0xFFFFFFFF00000000, 0xFFFFFFFEFFFFFFFF, ones - 1, ones}) {
        checkAroundSquareOf(Wide{root}, smallest, check);
    }
    // The ends of the range: 2^126 and 2^128 - 1, whose root is 2^64 - 1 with the largest
    // remainder.
    expectRootOf(smallest);
    expectRootOf(~Wide{0});
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 300000; ++i) {
        checkAroundSquareOf(Wide{random() | top}, smallest, check);
        expectRootOf(wide(random() | (std::uint64_t{1} << 62), random()));
        if (HasFailure()) {
            return;
        }
    }
}

TEST(WideSquareRoot, TakesTheRootOfTheHighWordExactly) {
    constexpr std::uint64_t smallest = std::uint64_t{1} << 62;
    const auto check = [](std::uint64_t x) { expectRootOfWord(x); };
    // Both ends of every interval of the reciprocal table (the top ten bits index it).
    for (std::uint64_t index = 256; index <= 1024; ++index) {
        for (const std::uint64_t x : {(index << 54) - 1, index << 54, (index << 54) + 1}) {
            if (x >= smallest) {
                check(x);
            }
        }
    }
    // Roots from 2^31 to 2^32 - 1 at both ends, where the estimate may reach 2^32.
    for (std::uint64_t root = std::uint64_t{1} << 31; root < (std::uint64_t{1} << 31) + 100000;
         ++root) {
        checkAroundSquareOf(root, smallest, check);
    }
    for (std::uint64_t root = 0xFFFFFFFF - 100000; root <= 0xFFFFFFFE; ++root) {
        checkAroundSquareOf(root, smallest, check);
    }
    for (const std::uint64_t x : {std::uint64_t{0xFFFFFFFE00000001}, ~std::uint64_t{0}}) {
        check(x);  // (2^32 - 1)^2 and the largest word
    }
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 1000000; ++i) {
        check(random() | smallest);
        if (HasFailure()) {
            return;
        }
    }
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
// Below 2^126 the root's top bit is not set and the steps do not hold: a debug build stops there.
TEST(WideSquareRootDeathTest, StopsBelow2To126InADebugBuild) {
    EXPECT_DEATH(integerSquareRoot((Wide{1} << 126) - 1), "highWord\\(n\\) >> 62");
    EXPECT_DEATH(integerSquareRoot(0), "highWord\\(n\\) >> 62");
}
#endif

}  // namespace
}  // namespace varnosk
