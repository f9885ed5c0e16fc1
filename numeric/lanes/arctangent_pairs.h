#pragma once
// The table of the arctangent in lanes, as double-doubles converted at compile time from the
// scalar arctangent's 128-bit fixed-point words: entry i is atan(i/256), entry 257 + i is
// pi/2 - atan(i/256), i = 0 to 256, so that the reduction beyond 1 reads its constant in one
// gather like the reduction below 1.
//
// Entry i comes from atan(i/256) 2^128 rounded to nearest (within 2^-129). Entry 257 + i is
// pi/2 2^127 rounded to nearest less that word halved and rounded up, on the scale 2^-127: within
// 2^-128 + 2^-129 + 2^-128 < 2^-126.6 of the value, which is at least pi/4. hi is the word
// rounded to the nearest double and lo the rest rounded once, so each pair is within
// u^2 |hi| + 2^-126.6 of its value, u = 2^-53: below 1.01 u^2 relative, as every value but
// atan 0 = 0 is at least 2^-8.

#include <array>

#include "numeric/tables/arctangent_table.h"
#include "numeric/tables/reduction_constants.h"
#include "numeric/wide_integer.h"

namespace varnosk::lanes {

inline constexpr int arctangentPairCount = 2 * math::tables::arctangentTableSize;

struct DoubleDoubleTable {
    std::array<double, arctangentPairCount> hi;
    std::array<double, arctangentPairCount> lo;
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
    constexpr int size = math::tables::arctangentTableSize;
    for (int i = 0; i < size; ++i) {
        const Wide word = math::tables::arctangentFixed[i];
        pairOfFixed(word, 128, table.hi[i], table.lo[i]);
        // pi/2 2^127 is below 2^128 and above atan(i/256) 2^127, so nothing wraps.
        pairOfFixed(math::tables::halfPiFixed - (word / 2 + (word & 1)), 127, table.hi[size + i],
                    table.lo[size + i]);
    }
    return table;
}

inline constexpr DoubleDoubleTable arctangentTablePairs = arctangentPairs();

}  // namespace varnosk::lanes
