#pragma once
// The integer square root of a 128-bit word, for the software extended arithmetic's square root
// and the arcsine's fast path: from a table and two Newton steps on the reciprocal root, one on
// the root, then the last unit exactly.

#include <algorithm>
#include <cstdint>

#include "wide_integer.h"

namespace varnosk {

namespace square_root_detail {

// floor(sqrt(x)) for x < 2^64, bit by bit: for the table below, at compile time only.
constexpr std::uint64_t slowIntegerSquareRoot(std::uint64_t x) {
    std::uint64_t root = 0;
    for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1) {
        if ((root + bit) * (root + bit) <= x) {
            root += bit;
        }
    }
    return root;
}

// 1/sqrt(t) x 2^31 at the midpoints (2i + 1)/512 of the intervals [i/256, (i + 1)/256) that
// cover [1, 4), i = 256 to 1023: within 2^-10 of 1/sqrt(t) anywhere in its interval, relative
// to it.
struct ReciprocalRootTable {
    std::uint32_t entries[1024] = {};
    constexpr ReciprocalRootTable() {
        for (std::uint64_t i = 256; i < 1024; ++i) {
            // sqrt(512 / (2i + 1)) x 2^31 = sqrt(2^71 / (2i + 1)), 2^71 / (2i + 1) < 2^62
            entries[i] = static_cast<std::uint32_t>(
                slowIntegerSquareRoot((std::uint64_t{1} << 62) / (2 * i + 1) * 512));
        }
    }
};
inline constexpr ReciprocalRootTable reciprocalRoots;

// 1/sqrt(t) x 2^63 for t = top / 2^62 in [1, 4), to within 2^-38 of itself: the table, then two
// Newton steps y (3 - t y^2) / 2, each of which squares the relative error and multiplies it by
// 3/2 (2^-10, 2^-19.4, 2^-38.2), plus truncations of 2^-60 each.
constexpr std::uint64_t reciprocalRoot(std::uint64_t top) {
    std::uint64_t y = std::uint64_t{reciprocalRoots.entries[top >> 54]} << 32;
    for (int step = 0; step < 2; ++step) {
        const std::uint64_t ySquared = highWord(product(y, y));                    // y^2 x 2^62
        const std::uint64_t tYSquared = highWord(product(top, ySquared));          // t y^2 x 2^60
        const std::uint64_t factor = ((std::uint64_t{3} << 60) - tYSquared) >> 1;  // x 2^60
        y = static_cast<std::uint64_t>(product(y, factor) >> 60);
    }
    return y;
}

}  // namespace square_root_detail

// floor(sqrt(n)) and n - floor(sqrt(n))^2 for 2^126 <= n < 2^128.
struct RootAndRemainder {
    std::uint64_t root;
    Wide remainder;
};

constexpr RootAndRemainder integerSquareRoot(Wide n) {
    constexpr Wide largestRoot = ~std::uint64_t{0};
    const std::uint64_t top = highWord(n);
    const std::uint64_t y = square_root_detail::reciprocalRoot(top);
    // sqrt(n) is nearly sqrt(t) x 2^63 = t y 2^63 = top y / 2^62: within about 2^26 of it.
    Wide estimate = std::min(product(top, y) >> 62, largestRoot);
    // One Newton step r + (n - r^2) / (2r), with 1/(2r) taken as y / 2^127 and n - r^2 (below
    // 2^92) cut to its bits from 2^32 up: now within two or three.
    const Wide square = product(lowWord(estimate), lowWord(estimate));
    const bool below = square <= n;
    const std::uint64_t gap = static_cast<std::uint64_t>((below ? n - square : square - n) >> 32);
    const Wide step = product(gap, y) >> 95;
    estimate = below ? std::min(estimate + step, largestRoot) : estimate - step;
    // The last unit exactly: root^2 <= n < (root + 1)^2.
    std::uint64_t root = lowWord(estimate);
    Wide rootSquare = product(root, root);
    while (rootSquare > n) {
        rootSquare -= (Wide{root} << 1) - 1;
        --root;
    }
    while (n - rootSquare > (Wide{root} << 1)) {
        rootSquare += (Wide{root} << 1) + 1;
        ++root;
    }
    return {root, n - rootSquare};
}

}  // namespace varnosk
