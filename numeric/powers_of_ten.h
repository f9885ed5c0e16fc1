#pragma once
// The powers of ten that the extended format holds exactly, for entry and display. 10^k =
// 5^k x 2^k, and 5^27 is the last power of five below 2^64: up to 10^27 one extended
// multiplication or division by a power of ten rounds once, to nearest with ties to even. That
// one rounding also comes in integers, with the same bits whatever the extended arithmetic: a
// product of two words, or a quotient through the power of five's reciprocal, made once at
// compile time. Where the extended arithmetic is our software type, the integers cost a fraction
// of its multiplication or division.

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "extended.h"
#include "significand_quotient.h"
#include "ties_to_even.h"
#include "wide_integer.h"

namespace varnosk {

inline constexpr int largestExactPowerOfTen = 27;

inline constexpr std::array<extended, largestExactPowerOfTen + 1> exactPowersOfTen = [] {
    std::array<extended, largestExactPowerOfTen + 1> powers{};
    extended power = 1;
    for (extended& entry : powers) {
        entry = power;
        power *= 10;  // exact up to 10^27
    }
    return powers;
}();

// A positive number as significand x 2^exponent, the significand's top bit set: an extended
// value's significand and the power of two of its last bit.
struct Significand {
    std::uint64_t bits;
    int exponent;
};

namespace powers_of_ten_detail {

// 5^k = significand x 2^exponent, and the significand's reciprocalOf.
struct PowerOfFive {
    std::uint64_t significand;
    int exponent;
    std::uint64_t reciprocal;
};

inline constexpr std::array<PowerOfFive, largestExactPowerOfTen + 1> powersOfFive = [] {
    std::array<PowerOfFive, largestExactPowerOfTen + 1> powers{};
    std::uint64_t power = 1;
    for (PowerOfFive& entry : powers) {
        const int shift = std::countl_zero(power);
        entry = {power << shift, -shift, reciprocalOf(power << shift)};
        power *= 5;  // exact up to 5^27
    }
    return powers;
}();

// significand + below / 2^64 times 2^exponent, rounded to 64 bits, to nearest with ties to even.
constexpr Significand roundedToNearest(std::uint64_t significand, std::uint64_t below,
                                       int exponent) {
    const std::uint64_t rounded = significand + (roundsUp(significand, below) ? 1 : 0);
    if (rounded == 0) {
        // Carried out of 64 bits: 2^64 is 2^63 one exponent up.
        return {std::uint64_t{1} << 63, exponent + 1};
    }
    return {rounded, exponent};
}

}  // namespace powers_of_ten_detail

// significand x 2^exponent x 10^power, for a significand other than zero and |power| up to
// largestExactPowerOfTen, rounded to the extended format as one extended multiplication or
// division by 10^|power| rounds it. Far inside the normal range for the numbers entry and
// display scale (up to 2^64 x 10^27, and at least 2^-1074 x 10^-27).
constexpr Significand scaledByPowerOfTen(std::uint64_t significand, int exponent, int power) {
    assert(significand != 0 && power >= -largestExactPowerOfTen && power <= largestExactPowerOfTen);
    using namespace powers_of_ten_detail;
    const int shift = std::countl_zero(significand);
    const std::uint64_t x = significand << shift;
    exponent -= shift;
    if (power >= 0) {
        // x 5^k in [2^126, 2^128), times 2^k.
        const PowerOfFive& five = powersOfFive[static_cast<std::size_t>(power)];
        Wide p = product(x, five.significand);
        exponent += five.exponent + power + 64;
        if ((highWord(p) >> 63) == 0) {
            p <<= 1;
            --exponent;
        }
        return roundedToNearest(highWord(p), lowWord(p), exponent);
    }
    // x / 5^k in (1/2, 2), times 2^-k.
    const PowerOfFive& five = powersOfFive[static_cast<std::size_t>(-power)];
    const auto [quotient, below, step] = quotientOfSignificands(
        x, five.significand, [&five](std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
            return divideWithReciprocal(high, low, divisor, five.reciprocal);
        });
    return roundedToNearest(quotient, below, exponent - five.exponent + power + step - 63);
}

}  // namespace varnosk
