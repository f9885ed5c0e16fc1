#pragma once
// The powers of ten that the extended format holds exactly: 10^k = 5^k x 2^k, and 5^27 is the
// last power of five below 2^64. Up to 10^27 one extended multiplication or division by a power
// of ten rounds once, as entry and display need it.

#include <array>

#include "extended.h"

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

}  // namespace varnosk
