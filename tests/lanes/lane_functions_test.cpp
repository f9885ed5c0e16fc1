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
#include "lanes/sine_cosine_series.h"
#include "numeric/arcsine.h"
#include "numeric/arctangent.h"
#include "numeric/extended.h"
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

// The series' range for the sine and cosine.
constexpr double sineCosineLargest = 5.4;

// Whether x lies within `distance` of a point where the function is +-1: within 2^-50 of one the
// rounding next to 1 cannot tell the sides apart and the scalar function decides, beyond 2^-48
// the series does (but for the rare near-midpoint).
bool nearPlusOrMinusOne(Function function, double x, double distance) {
    const double points[] = {0, M_PI / 2, M_PI, 3 * M_PI / 2};
    for (std::size_t i = function == Function::sine ? 1 : 0; i < 4; i += 2) {
        if (std::abs(std::abs(x) - points[i]) < distance) {
            return true;
        }
    }
    return false;
}

// Every element decided, and the series' on every target but for those next to +-1 and the rare
// near-midpoint.
void expectTheSeriesDecides(Function function, const std::vector<double>& arguments) {
    const Tally series = check(function, arguments);
    EXPECT_EQ(series.undecided, 0u);
    const auto countNear = [&](double distance) {
        return static_cast<std::size_t>(
            std::count_if(arguments.begin(), arguments.end(),
                          [&](double x) { return nearPlusOrMinusOne(function, x, distance); }));
    };
    EXPECT_LE(series.fast, arguments.size() - countNear(0x1p-50));
    EXPECT_GE(series.fast + 10, arguments.size() - countNear(0x1p-48));
}

TEST(LaneFunctions, RandomArgumentsGiveTheScalarBits) {
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> exponent(-100, std::log2(sineCosineLargest));
    std::uniform_real_distribution<double> farther(sineCosineLargest, 100);
    std::vector<double> inRange;
    std::vector<double> beyond;
    for (int i = 0; i < 30000; ++i) {
        // Uniform over the range, and spread over every binade down to 2^-100.
        inRange.push_back(i % 2 == 0 ? sineCosineLargest * unit(random)
                                     : std::copysign(std::exp2(exponent(random)), unit(random)));
        beyond.push_back(std::copysign(std::nextafter(farther(random), 200), unit(random)));
    }
    onEveryTarget([&] {
        for (const Function function : {Function::sine, Function::cosine}) {
            SCOPED_TRACE(function == Function::sine ? "sine" : "cosine");
            expectTheSeriesDecides(function, inRange);
            EXPECT_EQ(check(function, beyond).fast, 0u);
        }
    });
}

// The arguments about the reduction's edges: where the quadrant changes (odd multiples of pi/4),
// the zeros and extrema (multiples of pi/2), the old range's end 1.6 and the largest argument
// covered; each with its neighbours by the ulp and by relative steps down to 2^-52.
std::vector<double> reductionEdges() {
    std::vector<double> edges;
    const double centres[] = {M_PI / 4,     M_PI / 2,     3 * M_PI / 4,     M_PI, 5 * M_PI / 4, 1.6,
                              3 * M_PI / 2, 7 * M_PI / 4, sineCosineLargest};
    for (const double centre : centres) {
        for (const double sign : {1.0, -1.0}) {
            double up = centre;
            double down = centre;
            for (int i = 0; i < 300; ++i) {
                edges.push_back(sign * up);
                edges.push_back(sign * down);
                up = std::nextafter(up, 10);
                down = std::nextafter(down, 0);
            }
            for (int j = 1; j <= 52; ++j) {
                edges.push_back(sign * centre * (1 + std::ldexp(1.0, -j)));
                edges.push_back(sign * centre * (1 - std::ldexp(1.0, -j)));
            }
        }
    }
    return edges;
}

TEST(LaneFunctions, ReductionEdgesGiveTheScalarBits) {
    std::vector<double> covered;
    std::vector<double> beyond;
    for (const double x : reductionEdges()) {
        (std::abs(x) <= sineCosineLargest ? covered : beyond).push_back(x);
    }
    ASSERT_GT(beyond.size(), 500u);
    onEveryTarget([&] {
        for (const Function function : {Function::sine, Function::cosine}) {
            SCOPED_TRACE(function == Function::sine ? "sine" : "cosine");
            expectTheSeriesDecides(function, covered);
            const Tally scalar = check(function, beyond);
            EXPECT_EQ(scalar.fast, 0u);
            EXPECT_EQ(scalar.undecided, 0u);
        }
    });
}

// The series' own bound, before any rounding: the scalar function's value (correctly rounded)
// lies within the bound and half its last bit of the series' value, the bound is at most 2^-82
// of the value, and the range covered is exactly the one the series claims.
TEST(LaneFunctions, SineAndCosineSeriesLieWithinTheirBound) {
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> exponent(-102, 3);
    std::vector<double> arguments = reductionEdges();
    for (int i = 0; i < 30000; ++i) {
        arguments.push_back(i % 2 == 0 ? 6 * unit(random)
                                       : std::copysign(std::exp2(exponent(random)), unit(random)));
    }
    const std::size_t n = arguments.size();
    std::vector<double> hi(n), lo(n), bound(n);
    std::vector<std::uint8_t> covered(n);
    onEveryTarget([&] {
        for (const bool cosine : {false, true}) {
            SCOPED_TRACE(cosine ? "cosine" : "sine");
            sineOrCosineSeriesInLanes(cosine, arguments.data(), hi.data(), lo.data(), bound.data(),
                                      covered.data(), n);
            for (std::size_t i = 0; i < n; ++i) {
                const double x = arguments[i];
                const double magnitude = std::abs(x);
                ASSERT_EQ(covered[i] == 1, magnitude >= 0x1p-100 && magnitude <= sineCosineLargest)
                    << std::hexfloat << x;
                if (covered[i] == 0) {
                    continue;
                }
                const extended expected = cosine ? math::cos(x) : math::sin(x);
                const int binade = (bitsOf(expected).signAndExponent & extendedExponentMask) -
                                   extendedExponentBias;
                // expected - hi is exact (both are within 2^-52 of it, on grids no finer than
                // its last bit), and so is its conversion (at most 13 bits).
                const double difference =
                    static_cast<double>(expected - static_cast<extended>(hi[i])) - lo[i];
                EXPECT_LE(std::abs(difference), bound[i] + std::ldexp(1.0, binade - 64))
                    << std::hexfloat << (cosine ? "cos " : "sin ") << x << " = " << hi[i] << " + "
                    << lo[i] << " +- " << bound[i];
                EXPECT_LE(bound[i], 0x1p-82 * std::abs(hi[i])) << std::hexfloat << x;
                EXPECT_GT(bound[i], 0.0);
            }
        }
    });
}

// Sharper, where the value is known far beyond 64 bits: a hard case's value lies at its given
// distance from a midpoint next to the correctly rounded value, on that value's side, so the
// series' value must lie within its bound of one of the two points so placed.
TEST(LaneFunctions, SineAndCosineSeriesAtTheHardCasesLieWithinTheirBound) {
    std::size_t checked = 0;
    for (const bool cosine : {false, true}) {
        std::vector<functions_test::HardCase> cases;
        for (const auto& c : functions_test::hardCases) {
            const double magnitude = std::abs(c.argument);
            if (std::string_view(c.function) == (cosine ? "cos" : "sin") && magnitude >= 0x1p-100 &&
                magnitude <= sineCosineLargest) {
                cases.push_back(c);
            }
        }
        ASSERT_GT(cases.size(), 10u);
        const std::size_t n = cases.size();
        std::vector<double> arguments(n), hi(n), lo(n), bound(n);
        std::vector<std::uint8_t> covered(n);
        for (std::size_t i = 0; i < n; ++i) {
            arguments[i] = cases[i].argument;
        }
        onEveryTarget([&] {
            SCOPED_TRACE(cosine ? "cosine" : "sine");
            sineOrCosineSeriesInLanes(cosine, arguments.data(), hi.data(), lo.data(), bound.data(),
                                      covered.data(), n);
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(covered[i], 1);
                const extended rounded = cosine ? math::cos(arguments[i]) : math::sin(arguments[i]);
                const int binade =
                    (bitsOf(rounded).signAndExponent & extendedExponentMask) - extendedExponentBias;
                const double halfUlp = std::ldexp(1.0, binade - 64);
                // rounded - value, and rounded - the exact value on either side.
                const double difference =
                    static_cast<double>(rounded - static_cast<extended>(hi[i])) - lo[i];
                const double offset = halfUlp * (1 - 2 * cases[i].distanceToMidpoint);
                const double miss =
                    std::min(std::abs(difference - offset), std::abs(difference + offset));
                // The slack is the roundings of this check, 2^-28 of the bound.
                EXPECT_LE(miss, bound[i] + std::ldexp(1.0, binade - 110))
                    << std::hexfloat << (cosine ? "cos " : "sin ") << arguments[i] << " = " << hi[i]
                    << " + " << lo[i] << " +- " << bound[i];
                ++checked;
            }
        });
    }
    EXPECT_GT(checked, 0u);
}

// Random arguments of the arctangent and the arcsine. Quotients: every binade from 2^-widest to
// 2^widest, and uniform about the reduction's table points. Sines: uniform, every binade down to
// 2^-widest, and within 2^-k of 1, where 1 - x^2 cancels.
class InverseArguments {
  public:
    InverseArguments(std::uint64_t seed, double widest)
        : random_(seed), wide_(-widest, widest), small_(-widest, 0) {}

    double unit() { return unit_(random_); }
    double quotient(int i) {
        if (i % 2 != 0) {
            return 4 * unit();
        }
        const double magnitude = std::exp2(wide_(random_));
        return std::copysign(magnitude, unit());
    }
    double sine(int i) {
        switch (i % 3) {
            case 0:
                return unit();
            case 1: {
                const double magnitude = std::exp2(small_(random_));
                return std::copysign(magnitude, unit());
            }
            default:
                break;
        }
        const double below = 1 - std::exp2(-nearOne_(random_)) * (1 + unit()) / 2;
        return std::copysign(below, unit());
    }

  private:
    std::mt19937_64 random_;
    std::uniform_real_distribution<double> unit_{-1, 1};
    std::uniform_real_distribution<double> wide_;
    std::uniform_real_distribution<double> small_;
    std::uniform_int_distribution<int> nearOne_{1, 53};
};

TEST(LaneFunctions, ArctangentAndArcsineOfRandomArgumentsGiveTheScalarBits) {
    InverseArguments arguments(29, 100);
    std::vector<double> quotients;
    std::vector<double> sines;
    std::vector<double> beyond;
    for (int i = 0; i < 20000; ++i) {
        quotients.push_back(arguments.quotient(i));
        sines.push_back(arguments.sine(i));
        beyond.push_back(
            std::copysign(std::exp2(100 + 900 * std::abs(arguments.unit())), arguments.unit()));
    }
    onEveryTarget([&] {
        const std::pair<Function, const std::vector<double>*> sets[] = {
            {Function::arctangent, &quotients}, {Function::arcsine, &sines}};
        for (const auto& [function, arguments] : sets) {
            SCOPED_TRACE(function == Function::arctangent ? "arctangent" : "arcsine");
            const Tally series = check(function, *arguments);
            EXPECT_EQ(series.undecided, 0u);
            // All but the rare near-midpoint are the series', but for the arcsine of 1.
            const auto inRange = static_cast<std::size_t>(std::count_if(
                arguments->begin(), arguments->end(), [](double x) { return std::abs(x) < 1; }));
            EXPECT_GT(series.fast, inRange - 10);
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
            EXPECT_GT(tally.fast, covered - 10);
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
    for (std::size_t i = 0; i < n; ++i) {
        const double x = arguments[i];
        const double m = std::abs(x);
        const bool inRange = m >= 0x1p-100 && (arcsine ? m < 1 : m <= 0x1p100);
        ASSERT_EQ(covered[i], inRange ? 1 : 0) << std::hexfloat << "x = " << x;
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
    InverseArguments arguments(31, 101);
    std::vector<double> quotients = arctangentEdges();
    std::vector<double> sines = arcsineEdges();
    for (int i = 0; i < 30000; ++i) {
        quotients.push_back(arguments.quotient(i));
        sines.push_back(arguments.sine(i));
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
