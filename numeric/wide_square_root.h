#pragma once
// The integer square root of a 128-bit word, for the software extended arithmetic's square root
// and the arcsine's fast path: the root of the top word from a table and two Newton steps, then
// 32 more bits of it by one division, in words throughout.

#include <cassert>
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
// cover [1, 4), i = 256 to 1023 (entry i - 256): within 2^-10 of 1/sqrt(t) anywhere in its
// interval, relative to it.
struct ReciprocalRootTable {
    std::uint32_t entries[768] = {};
    constexpr ReciprocalRootTable() {
        for (std::uint64_t i = 256; i < 1024; ++i) {
            // sqrt(512 / (2i + 1)) x 2^31 = sqrt(2^71 / (2i + 1)), 2^71 / (2i + 1) < 2^62
            entries[i - 256] = static_cast<std::uint32_t>(
                slowIntegerSquareRoot((std::uint64_t{1} << 62) / (2 * i + 1) * 512));
        }
    }
};
inline constexpr ReciprocalRootTable reciprocalRoots;

// A root and its remainder x - root^2, which lies from 0 to 2 root.
struct SmallRoot {
    std::uint64_t root;
    std::uint64_t remainder;
};

// floor(sqrt(x)) for 2^62 <= x < 2^64, in products that fit a word. With t = x / 2^62 in
// [1, 4): the table gives y = 2^31 / sqrt(t) within 2^-10, a Newton step y (3 - t y^2) / 2 within
// 2^-19.38 (below it), so that the root x y / 2^62 is within 2^12.7; a Newton step on the root,
// with y for 1 / sqrt(x), leaves it within 1.03 below and 0.03 above sqrt(x); the remainder's
// sign decides the last unit either way. Differences of numbers near 2^64 are taken modulo
// 2^64 as signed words: exact, since they lie far inside +-2^63.
constexpr SmallRoot rootOfWord(std::uint64_t x) {
    assert(x >> 62 != 0);
    const std::uint64_t top = x >> 32;  // t 2^30
    const std::uint64_t y0 = reciprocalRoots.entries[(x >> 54) - 256];
    // t y0^2 / 2^62, about 1, on the scale 2^60: (t 2^30) (y0^2 / 2^32).
    const std::uint64_t tYSquared = top * ((y0 * y0) >> 32);
    const std::uint64_t factor = ((std::uint64_t{3} << 60) - tYSquared) >> 1;  // on 2^60
    const std::uint64_t y = (y0 * (factor >> 29)) >> 31;                       // on 2^31
    const std::uint64_t estimate = (top * y) >> 30;  // t 2^30 y / 2^30 = sqrt(t) 2^31
    // root + (x - root^2) / (2 root), 1 / (2 root) taken as y / 2^63; |x - root^2| < 2^45.7.
    const auto gap = static_cast<std::int64_t>(x - estimate * estimate);
    std::uint64_t root =
        estimate + static_cast<std::uint64_t>(((gap >> 16) * static_cast<std::int64_t>(y)) >> 47);
    auto remainder = static_cast<std::int64_t>(x - root * root);
    // One unit down when the remainder is negative, then one up when it exceeds 2 root; as
    // masks, since which one is needed cannot be foretold.
    const auto down = static_cast<std::uint64_t>(remainder >> 63);  // all ones or zero
    remainder += static_cast<std::int64_t>(down & (2 * root - 1));
    root += down;
    const std::uint64_t up =
        std::uint64_t{0} - (static_cast<std::uint64_t>(remainder) > 2 * root ? 1 : 0);
    remainder -= static_cast<std::int64_t>(up & (2 * root + 1));
    root -= up;
    return {root, static_cast<std::uint64_t>(remainder)};
}

}  // namespace square_root_detail

// floor(sqrt(n)) and n - floor(sqrt(n))^2 for 2^126 <= n < 2^128.
struct RootAndRemainder {
    std::uint64_t root;
    Wide remainder;
};

// The root of the high word, then its next 32 bits by one division: Zimmermann's step of his
// "Karatsuba square root" (INRIA report 3805, 1999), which takes a root two digits at a time, here
// in digits of 32 bits. Its proof needs the top digit to be at least a quarter of the base, as
// n >= 2^126 makes it; the quotient is then at most one unit too large. No product is wider than
// a word, which a processor without a two-word product (WebAssembly) is glad of.
constexpr RootAndRemainder integerSquareRoot(Wide n) {
    assert(highWord(n) >> 62 != 0);
    const std::uint64_t low = lowWord(n);
    const square_root_detail::SmallRoot top = square_root_detail::rootOfWord(highWord(n));
    // (remainder 2^32 + the next digit) / (2 root), up to 2^65 / 2^32, as its half over root:
    // floor(floor(a / 2) / b) = floor(a / (2 b)), and the halved bit returns in the rest.
    const std::uint64_t halfDividend = (top.remainder << 31) | (low >> 33);
    const std::uint64_t quotient = halfDividend / top.root;  // at most 2^32
    const std::uint64_t rest = 2 * (halfDividend - quotient * top.root) + ((low >> 32) & 1);
    Wide root = (Wide{top.root} << 32) + quotient;  // up to 2^64 before the correction
    const Wide tail = (Wide{rest} << 32) | (low & 0xFFFFFFFF);
    // quotient^2 <= 2^64: its high word is the quotient's 33rd bit.
    const Wide quotientSquare = wide(quotient >> 32, quotient * quotient);
    Wide remainder;
    if (tail < quotientSquare) {
        remainder = tail + 2 * root - 1 - quotientSquare;
        --root;
    } else {
        remainder = tail - quotientSquare;
    }
    return {lowWord(root), remainder};
}

}  // namespace varnosk
