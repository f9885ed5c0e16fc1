#pragma once
// atan(i/256), i = 0 to 256, and pi/2 as double-doubles for the arctangent in lanes, converted
// at compile time from the scalar arctangent's 128-bit fixed-point words (exact but for 2^-128).
// hi is the word rounded to the nearest double and lo the rest rounded once, so each pair is
// within u^2 |hi| + 2^-128 of the value, u = 2^-53: below 1.01 u^2 relative, as every value but
// atan 0 = 0 is at least 2^-8.

#include <array>

#include "numeric/tables/arctangent_table.h"
#include "numeric/tables/reduction_constants.h"
#include "numeric/wide_integer.h"

namespace varnosk::lanes {

struct DoubleDoubleTable {
    std::array<double, math::tables::arctangentTableSize> hi;
    std::array<double, math::tables::arctangentTableSize> lo;
};

// A word of the fixed point 2^-scale as hi + lo. hi 2^scale is an integer (hi is at least 2^-8
// and has 53 bits), so the rest is an exact signed integer before its one rounding.
constexpr void pairOfFixed(Wide word, int scale, double& hi, double& lo) {
    const double unit = [scale] {
        double p = 1;
        for (int i = 0; i < scale; ++i) {
            p *= 0.5;
        }
        return p;
    }();
    hi = static_cast<double>(word) * unit;
    const auto rest = static_cast<WideSigned>(word - static_cast<Wide>(hi / unit));
    lo = static_cast<double>(rest) * unit;
}

constexpr DoubleDoubleTable arctangentPairs() {
    DoubleDoubleTable table{};
    for (int i = 0; i < math::tables::arctangentTableSize; ++i) {
        pairOfFixed(math::tables::arctangentFixed[i], 128, table.hi[i], table.lo[i]);
    }
    return table;
}

inline constexpr DoubleDoubleTable arctangentOf256thsPairs = arctangentPairs();

// pi/2 from its Q1.127 word.
constexpr std::array<double, 2> halfPiPair() {
    std::array<double, 2> pair{};
    pairOfFixed(math::tables::halfPiFixed, 127, pair[0], pair[1]);
    return pair;
}

inline constexpr std::array<double, 2> halfPiAsPair = halfPiPair();

}  // namespace varnosk::lanes
