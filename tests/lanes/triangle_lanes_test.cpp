// The triangle tool in lanes against its scalar computation, bit for bit, on every instruction
// set the processor has: each element the lanes decide has the scalar side and angles, and each
// element the scalar path would fault on or report a domain error for is left to it.

#include "tools/lanes/triangle_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "lane_targets.h"
#include "numeric/domain_error_hook.h"
#include "numeric/exceptions.h"
#include "tools/triangle.h"

namespace varnosk::lanes {
namespace {

struct Operands {
    double a;
    double b;
    double angleA;
};

struct Tally {
    std::size_t decided = 0;
    std::size_t undecided = 0;
};

struct ScalarOutcome {
    TriangleSolution solution{};
    bool faultsOrReports = false;
};

ScalarOutcome scalarOutcome(const Operands& t) {
    ScalarOutcome outcome;
    int reports = 0;
    const ScopedDomainErrorHook hook([&](const std::string&) { ++reports; });
    try {
        outcome.solution = SolveTriangle(t.a, t.b, t.angleA);
    } catch (const Exception&) {
        outcome.faultsOrReports = true;
    }
    outcome.faultsOrReports = outcome.faultsOrReports || reports != 0;
    return outcome;
}

std::uint64_t bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

Tally check(const std::vector<Operands>& triangles) {
    const std::size_t n = triangles.size();
    std::vector<double> a(n), b(n), angleA(n), c(n), angleB(n), angleC(n);
    std::vector<std::uint8_t> undecided(n, 7);
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = triangles[i].a;
        b[i] = triangles[i].b;
        angleA[i] = triangles[i].angleA;
    }
    int reportsFromLanes = 0;
    {
        const ScopedDomainErrorHook hook([&](const std::string&) { ++reportsFromLanes; });
        triangleInLanes({a.data(), b.data(), angleA.data()},
                        {c.data(), angleB.data(), angleC.data(), undecided.data()}, n);
    }
    EXPECT_EQ(reportsFromLanes, 0);
    Tally tally;
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_LE(undecided[i], 1);
        if (undecided[i] != 0) {
            ++tally.undecided;
            continue;
        }
        ++tally.decided;
        const ScalarOutcome expected = scalarOutcome(triangles[i]);
        const Operands& t = triangles[i];
        EXPECT_FALSE(expected.faultsOrReports) << "element " << i << " faults in the scalar path";
        EXPECT_EQ(bits(c[i]), bits(expected.solution.c))
            << "c of element " << i << ": " << t.a << ' ' << t.b << ' ' << t.angleA;
        EXPECT_EQ(bits(angleB[i]), bits(expected.solution.angleB))
            << "B of element " << i << ": " << t.a << ' ' << t.b << ' ' << t.angleA;
        EXPECT_EQ(bits(angleC[i]), bits(expected.solution.angleC))
            << "C of element " << i << ": " << t.a << ' ' << t.b << ' ' << t.angleA;
    }
    return tally;
}

TEST(TriangleLanes, RandomTrianglesGiveTheScalarBitsAndAlmostAllStayInTheLanes) {
    std::mt19937_64 random(20270104);
    std::uniform_real_distribution<double> side(0.01, 1000);
    std::uniform_real_distribution<double> angle(0.001, 179.999);
    // Heron's product grows as the fourth power of the sides: 10^25 keeps it in the lanes' range.
    std::uniform_real_distribution<double> exponent(-25, 25);
    std::vector<Operands> triangles;
    for (int i = 0; i < 20000; ++i) {
        // Sides of one scale, and of any scale the lanes cover.
        const double scale = i % 4 == 0 ? std::pow(10.0, exponent(random)) : 1;
        triangles.push_back({side(random) * scale, side(random) * scale, angle(random)});
    }
    onEveryTarget([&] {
        const Tally tally = check(triangles);
        // A stored double is left to the scalar path where its enclosure comes within a few
        // 2^-64 of a midpoint between doubles: about one store in 500, a dozen stores an
        // element; and c's more often where the law of cosines cancels (narrow angles).
        EXPECT_LT(tally.undecided, triangles.size() / 25);
    });
}

// The tool tests' triangles, the failing ones among them, each in every position of a run of
// sixteen ordinary triangles.
TEST(TriangleLanes, EdgeCasesInEveryLanePosition) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Operands> edges = {
        {200, 180, 10},        {200, 180, -10},       {200, 180, 350},    {200, 180, 60},
        {200, 180, 90},        {200, 180, 100},       {3, 4, 90},         {100, 100, 60},
        {100, 100, 120},       {100, 99.5, 5},        {100, 99.7, 4},     {200, 180, 0},
        {180, 200, 0},         {200, 180, 180},       {-200, 180, 10},    {1e-100, 1e-100, 10},
        {0, 180, 10},          {200, 0, 10},          {150, 150, 0},      {2.9, 3.3, 90},
        {528.28, 371.33, 180}, {816.27, 12.24, 4e-6}, {200, 180, 6e17},   {200, 180, 1e300},
        {1e-200, 1e-200, 10},  {1e78, 1e78, 10},      {1e200, 1e200, 10}, {nan, 1, 1},
        {1, 1, nan},           {5e-324, 1, 30},       {1, 1, 1e-300},
    };
    std::mt19937_64 random(9);
    std::uniform_real_distribution<double> side(0.01, 1000);
    std::uniform_real_distribution<double> angle(0.001, 179.999);
    std::vector<Operands> triangles;
    for (const Operands& edge : edges) {
        for (std::size_t position = 0; position < 16; ++position) {
            for (std::size_t i = 0; i < 16; ++i) {
                triangles.push_back(
                    i == position ? edge : Operands{side(random), side(random), angle(random)});
            }
        }
    }
    onEveryTarget([&] {
        const Tally tally = check(triangles);
        EXPECT_GT(tally.decided, triangles.size() * 7 / 8);
    });
}

}  // namespace
}  // namespace varnosk::lanes
