// Sine, cosine, arctangent and arcsine in lanes against the scalar functions, bit for bit, on
// every instruction set: random arguments in the series' ranges and beyond them, and the function
// tests' hard cases (the arguments whose values lie closest to a midpoint) in every lane
// position, beside NaN, infinite, zero, subnormal, huge and domain-error lanes; for the
// arctangent and arcsine also the arguments at the edges of their reductions, and their series'
// values against the accurate paths of the scalar functions, within the bounds they give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "functions/hard_cases.h"
#include "lane_targets.h"
#include "lanes/arctangent_series.h"
#include "numeric/arcsine.h"
#include "numeric/arctangent.h"
#include "numeric/extended_triple.h"
#include "numeric/lanes/lane_arithmetic.h"
#include "numeric/math_functions.h"

namespace varnosk::lanes {
namespace {

extended scalarValue(Function function, double x) {
    switch (function) {
        case Function::sine:
            return math::sin(x);
        case Function::cosine:
            return math::cos(x);
        case Function::arctangent:
            return math::atan(x);
        case Function::arcsine:
            break;
    }
    return math::asin(x);
}

struct Tally {
    std::size_t fast = 0;
    std::size_t undecided = 0;
};

Tally check(Function function, const std::vector<double>& arguments) {
    const std::size_t n = arguments.size();
    std::vector<double> hi(n), lo(n);
    std::vector<std::uint8_t> undecided(n, 7), fast(n, 7);
    functionInLanes(function, arguments.data(), {hi.data(), lo.data(), undecided.data()},
                    fast.data(), n);
    Tally tally;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = arguments[i];
        EXPECT_LE(undecided[i], 1);
        EXPECT_LE(fast[i], 1);
        tally.fast += fast[i];
        if (undecided[i] != 0) {
            ++tally.undecided;
            EXPECT_EQ(fast[i], 0);
            continue;
        }
        const extended expected = scalarValue(function, x);
        const extended got = static_cast<extended>(hi[i]) + static_cast<extended>(lo[i]);
        EXPECT_EQ(bitsOf(got), bitsOf(expected))
            << std::hexfloat << "element " << i << ", x = " << x << ", fast " << int(fast[i]);
    }
    return tally;
}

TEST(LaneFunctions, RandomArgumentsGiveTheScalarBits) {
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> exponent(-100, 0.67);
    std::vector<double> inRange;
    std::vector<double> beyond;
    for (int i = 0; i < 20000; ++i) {
        // Uniform in [-1.6, 1.6], and spread over every binade down to 2^-100 (the cosine's
        // series leaves those below about 2^-47, within 2^-95 of 1, to the scalar function).
        inRange.push_back(i % 2 == 0 ? 1.6 * unit(random)
                                     : std::copysign(std::exp2(exponent(random)), unit(random)));
        beyond.push_back(unit(random) * 100);
    }
    onEveryTarget([&] {
        for (const Function function : {Function::sine, Function::cosine}) {
            SCOPED_TRACE(function == Function::sine ? "sine" : "cosine");
            const Tally series = check(function, inRange);
            EXPECT_EQ(series.undecided, 0u);
            // All but the rare near-midpoint are the series' (for the cosine, those not near 0),
            // or it would prove little.
            const std::size_t expected =
                function == Function::sine ? inRange.size()
                                           : static_cast<std::size_t>(std::count_if(
                                                 inRange.begin(), inRange.end(),
                                                 [](double x) { return std::abs(x) >= 0x1p-46; }));
            if (laneTargetHasFusedMultiplyAdd()) {
                EXPECT_GT(series.fast, expected - 10);
            } else {
                EXPECT_EQ(series.fast, 0u);
            }
            const Tally scalar = check(function, beyond);
            EXPECT_LT(scalar.fast, beyond.size() / 25);  // those below 1.6 alone
        }
    });
}

TEST(LaneFunctions, ArctangentAndArcsineOfRandomArgumentsGiveTheScalarBits) {
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> wide(-100, 100);
    std::uniform_real_distribution<double> small(-100, 0);
    std::uniform_int_distribution<int> nearOne(1, 53);
    std::vector<double> quotients;
    std::vector<double> sines;
    std::vector<double> beyond;
    for (int i = 0; i < 20000; ++i) {
        // Every binade of the arctangent's range, and uniform about the reduction's table points.
        quotients.push_back(i % 2 == 0 ? std::copysign(std::exp2(wide(random)), unit(random))
                                       : 4 * unit(random));
        // Uniform, every binade down to 2^-100, and within 2^-k of 1, where 1 - x^2 cancels.
        const int kind = i % 3;
        sines.push_back(
            kind == 0   ? unit(random)
            : kind == 1 ? std::copysign(std::exp2(small(random)), unit(random))
                        : std::copysign(1 - std::exp2(-nearOne(random)) * (1 + unit(random)) / 2,
                                        unit(random)));
        beyond.push_back(
            std::copysign(std::exp2(100 + 900 * std::abs(unit(random))), unit(random)));
    }
    onEveryTarget([&] {
        const std::pair<Function, const std::vector<double>*> sets[] = {
            {Function::arctangent, &quotients}, {Function::arcsine, &sines}};
        for (const auto& [function, arguments] : sets) {
            SCOPED_TRACE(function == Function::arctangent ? "arctangent" : "arcsine");
            const Tally series = check(function, *arguments);
            EXPECT_EQ(series.undecided, 0u);
            if (laneTargetHasFusedMultiplyAdd()) {
                // All but the rare near-midpoint are the series', but for the arcsine of 1.
                const auto inRange = static_cast<std::size_t>(
                    std::count_if(arguments->begin(), arguments->end(),
                                  [](double x) { return std::abs(x) < 1; }));
                EXPECT_GT(series.fast, inRange - 10);
            } else {
                EXPECT_EQ(series.fast, 0u);
            }
        }
        // Beyond 2^100 the arctangent is the scalar function's; beyond 1 the arcsine is a domain
        // error, left to the scalar path.
        EXPECT_EQ(check(Function::arctangent, beyond).fast, 0u);
        const Tally domain = check(Function::arcsine, beyond);
        EXPECT_EQ(domain.fast, 0u);
        EXPECT_EQ(domain.undecided, beyond.size());
    });
}

// x and its three neighbours on either side, with both signs.
void addAround(std::vector<double>& arguments, double x) {
    double below = x;
    double above = x;
    arguments.insert(arguments.end(), {x, -x});
    for (int k = 0; k < 3; ++k) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        arguments.insert(arguments.end(), {below, -below, above, -above});
    }
}

// Where the arctangent's reduction changes: at each table point i/256 (the reduced argument is
// zero there) and halfway between two (the nearest point changes), below 1 and as reciprocals
// beyond it, at 1 itself and at the ends of the covered range.
std::vector<double> arctangentEdges() {
    std::vector<double> edges;
    for (int i = 1; i <= 512; ++i) {
        addAround(edges, i / 512.0);
        addAround(edges, 512.0 / i);
    }
    addAround(edges, 0x1p-100);
    addAround(edges, 0x1p100);
    return edges;
}

// The same for the arcsine, whose reduction takes atan(s / c) with c = sqrt(1 - s^2), or
// pi/2 - atan(c / s) from 1/sqrt(2) on: the sines whose ratio s / c or c / s is a table point or
// halfway between two, the switch at 1/sqrt(2), the last doubles below 1 and the small end.
std::vector<double> arcsineEdges() {
    std::vector<double> edges;
    for (int i = 1; i <= 512; ++i) {
        const double ratio = i / 512.0;
        addAround(edges, ratio / std::sqrt(1 + ratio * ratio));
        addAround(edges, 1 / std::sqrt(1 + ratio * ratio));
    }
    addAround(edges, std::sqrt(0.5));
    for (int k = 1; k <= 53; ++k) {
        addAround(edges, 1 - std::ldexp(1.0, -k));
    }
    addAround(edges, 0x1p-100);
    return edges;
}

TEST(LaneFunctions, ArctangentAndArcsineAtTheEdgesOfTheirReductionsGiveTheScalarBits) {
    const std::vector<double> quotients = arctangentEdges();
    const std::vector<double> sines = arcsineEdges();
    onEveryTarget([&] {
        const std::pair<Function, const std::vector<double>*> sets[] = {
            {Function::arctangent, &quotients}, {Function::arcsine, &sines}};
        for (const auto& set : sets) {
            // Not a structured binding: the lambdas below capture it, which Clang 14 refuses.
            const Function function = set.first;
            const std::vector<double>* arguments = set.second;
            SCOPED_TRACE(function == Function::arctangent ? "arctangent" : "arcsine");
            const Tally tally = check(function, *arguments);
            const auto covered = static_cast<std::size_t>(
                std::count_if(arguments->begin(), arguments->end(), [&](double x) {
                    const double m = std::abs(x);
                    return m >= 0x1p-100 &&
                           (function == Function::arctangent ? m <= 0x1p100 : m < 1);
                }));
            if (laneTargetHasFusedMultiplyAdd()) {
                EXPECT_GT(tally.fast, covered - 10);
            }
            // Only the arcsine's domain errors (beyond 1) are left to the scalar path.
            EXPECT_EQ(tally.undecided, static_cast<std::size_t>(std::count_if(
                                           arguments->begin(), arguments->end(), [&](double x) {
                                               return function == Function::arcsine &&
                                                      std::abs(x) > 1;
                                           })));
        }
    });
}

// The series' value against the accurate path of the scalar function (within 2^-175 of the
// exact value): within the series' bound, which is what the callers that carry the bound on
// need, and so within the bound and half an ulp of the scalar function's 64-bit value.
void checkSeriesBounds(Function function, const std::vector<double>& arguments) {
    const bool arcsine = function == Function::arcsine;
    const std::size_t n = arguments.size();
    std::vector<double> hi(n), lo(n), bound(n);
    std::vector<std::uint8_t> covered(n, 7);
    arctangentSeriesInLanes(arcsine, arguments.data(),
                            {hi.data(), lo.data(), bound.data(), covered.data()}, n);
    const bool series = laneTargetHasFusedMultiplyAdd();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = arguments[i];
        const double m = std::abs(x);
        const bool inRange = m >= 0x1p-100 && (arcsine ? m < 1 : m <= 0x1p100);
        ASSERT_EQ(covered[i], series && inRange ? 1 : 0) << std::hexfloat << "x = " << x;
        if (covered[i] == 0) {
            continue;
        }
        // The consumers of the series need 2^-76 of the value or better.
        EXPECT_LE(bound[i], 0x1p-76 * std::abs(hi[i])) << std::hexfloat << "x = " << x;
        EXPECT_LE(std::abs(lo[i]), 0x1p-53 * std::abs(hi[i])) << std::hexfloat << "x = " << x;
        const math::Triple exact =
            arcsine ? math::arcsineAccurateValue(x) : math::arctangentAccurateValue(x);
        // exact.hi - hi is exact (the two lie within 2^-52 of each other); the rest rounds by
        // 2^-116 of the value at most.
        const extended error =
            ((exact.hi - static_cast<extended>(hi[i])) - static_cast<extended>(lo[i])) + exact.mid +
            exact.lo;
        EXPECT_LE(magnitude(error), static_cast<extended>(bound[i]))
            << std::hexfloat << "x = " << x << ", hi " << hi[i] << ", lo " << lo[i];
        const extended rounded = scalarValue(function, x);
        const int exponentField = bitsOf(rounded).signAndExponent & 0x7FFF;
        const double halfUlp = std::ldexp(1.0, exponentField - 16383 - 64);
        const extended fromRounded =
            (rounded - static_cast<extended>(hi[i])) - static_cast<extended>(lo[i]);
        EXPECT_LE(magnitude(fromRounded),
                  static_cast<extended>(bound[i]) + static_cast<extended>(halfUlp))
            << std::hexfloat << "x = " << x;
    }
}

TEST(LaneFunctions, ArctangentAndArcsineSeriesLieWithinTheirBounds) {
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> wide(-101, 101);
    std::uniform_real_distribution<double> small(-101, 0);
    std::uniform_int_distribution<int> nearOne(1, 53);
    std::vector<double> quotients = arctangentEdges();
    std::vector<double> sines = arcsineEdges();
    for (int i = 0; i < 30000; ++i) {
        quotients.push_back(i % 2 == 0 ? std::copysign(std::exp2(wide(random)), unit(random))
                                       : 4 * unit(random));
        const int kind = i % 3;
        sines.push_back(
            kind == 0   ? unit(random)
            : kind == 1 ? std::copysign(std::exp2(small(random)), unit(random))
                        : std::copysign(1 - std::exp2(-nearOne(random)) * (1 + unit(random)) / 2,
                                        unit(random)));
    }
    onEveryTarget([&] {
        {
            SCOPED_TRACE("arctangent");
            checkSeriesBounds(Function::arctangent, quotients);
        }
        {
            SCOPED_TRACE("arcsine");
            checkSeriesBounds(Function::arcsine, sines);
        }
    });
}

TEST(LaneFunctions, HardCasesInEveryLanePositionBesideAwkwardLanes) {
    // Beside the arcsine's domain errors too (1.6 and 1e300 are beyond 1), which the scalar path
    // reports: here they are only left to it.
    const double awkward[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              0.0,
                              -0.0,
                              5e-324,
                              1e300,
                              0x1p-101,
                              1.6000000000000003};
    const std::pair<Function, std::string_view> functions[] = {{Function::sine, "sin"},
                                                               {Function::cosine, "cos"},
                                                               {Function::arctangent, "atan"},
                                                               {Function::arcsine, "asin"}};
    for (const auto& entry : functions) {
        const Function function = entry.first;
        const std::string_view name = entry.second;
        std::vector<double> arguments;
        std::size_t hard = 0;
        for (const auto& c : functions_test::hardCases) {
            if (name != c.function) {
                continue;
            }
            ++hard;
            for (std::size_t position = 0; position < 8; ++position) {
                for (std::size_t i = 0; i < 8; ++i) {
                    arguments.push_back(i == position ? c.argument : awkward[(i + position) % 8]);
                }
            }
        }
        ASSERT_GT(hard, 10u);
        onEveryTarget([&] {
            SCOPED_TRACE(name);
            check(function, arguments);
        });
    }
}

}  // namespace
}  // namespace varnosk::lanes
