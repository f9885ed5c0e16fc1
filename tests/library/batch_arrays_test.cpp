// The batch calls on arrays, through the public header: the single-element calls' digits, faults
// and reports element after element, across blocks and lane positions, and a fault that ends the
// call leaving the later elements' results untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

#include "support/array_path_comparison.h"
#include "varnosk/varnosk.h"

namespace {

using varnosk::testing::GpsArrays;
using varnosk::testing::TriangleArrays;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Ordinary elements with the tool tests' awkward ones (faults, reports, zeros, NaN) among them,
// more than a block of them, at positions that fall in every lane.
GpsArrays gpsWithFaults() {
    const std::vector<std::array<double, 4>> awkward = {
        {22.53458, 113.920587, 22.53458, 113.920587},
        {22.6, 113.9, 22.5, 113.9},
        {1e-300, 0, 0, 1e10},
        {6e17, 0, 6e17 + 1e3, 1},
        {1e20, 1, 2, 3},
        {nan, 1, 2, 3},
        {90, 0, 90, 180},
        {0, 0, 1e-300, 1},
    };
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> latitude(-90, 90);
    std::uniform_real_distribution<double> longitude(-180, 180);
    GpsArrays arrays;
    for (int i = 0; i < 1000; ++i) {
        if (i % 37 == 5) {
            const auto& row = awkward[static_cast<std::size_t>(i / 37) % awkward.size()];
            arrays.add(row[0], row[1], row[2], row[3]);
        } else {
            arrays.add(latitude(random), longitude(random), latitude(random), longitude(random));
        }
    }
    return arrays;
}

TEST(BatchArrays, GpsGivesTheElementCallsResultsFaultsAndReportsInOrder) {
    varnosk::testing::expectGpsArraysMatchTheLoop(gpsWithFaults());
}

TEST(BatchArrays, TriangleGivesTheElementCallsResultsFaultsAndReportsInOrder) {
    const std::vector<std::array<double, 3>> awkward = {
        {0, 180, 10},     {150, 150, 0},        {2.9, 3.3, 90},   {528.28, 371.33, 180},
        {200, 180, 6e17}, {1e-200, 1e-200, 10}, {1e78, 1e78, 10}, {nan, 1, 1},
        {200, 180, 0},    {-200, 180, 10},      {3, 4, 90},       {1e-100, 1e-100, 10},
    };
    std::mt19937_64 random(19);
    std::uniform_real_distribution<double> side(0.01, 1000);
    std::uniform_real_distribution<double> angle(0.001, 179.999);
    TriangleArrays arrays;
    for (int i = 0; i < 1000; ++i) {
        if (i % 29 == 3) {
            const auto& row = awkward[static_cast<std::size_t>(i / 29) % awkward.size()];
            arrays.add(row[0], row[1], row[2]);
        } else {
            arrays.add(side(random), side(random), angle(random));
        }
    }
    varnosk::testing::expectTriangleArraysMatchTheLoop(arrays);
}

// Without a handler, or with one that rethrows, the first fault ends the call: the elements
// before it have their results, the others keep what the caller's arrays held.
TEST(BatchArrays, AFaultEndsTheCallAtItsElement) {
    const GpsArrays in = gpsWithFaults();
    const std::size_t n = in.lat1.size();
    const varnosk::Batch batch;
    std::size_t firstFault = n;
    for (std::size_t i = 0; i < n && firstFault == n; ++i) {
        try {
            batch.gps(in.lat1[i], in.lon1[i], in.lat2[i], in.lon2[i]);
        } catch (const varnosk::Exception&) {
            firstFault = i;
        }
    }
    ASSERT_LT(firstFault, n);
    for (const bool withHandler : {false, true}) {
        SCOPED_TRACE(withHandler ? "a handler that rethrows" : "no handler");
        std::vector<double> distance(n, 7.0);
        std::vector<double> bearing(n, 7.0);
        std::size_t reported = n;
        varnosk::Batch::ElementFaultHandler rethrow = [&](std::size_t element,
                                                          const varnosk::Exception&) {
            reported = element;
            throw;
        };
        EXPECT_THROW(batch.gps(in.lat1, in.lon1, in.lat2, in.lon2, distance, bearing,
                               withHandler ? rethrow : nullptr),
                     varnosk::EOverflow);
        if (withHandler) {
            EXPECT_EQ(reported, firstFault);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (i < firstFault) {
                EXPECT_EQ(distance[i],
                          batch.gps(in.lat1[i], in.lon1[i], in.lat2[i], in.lon2[i]).distance_m)
                    << i;
            } else {
                EXPECT_EQ(distance[i], 7.0) << i;
                EXPECT_EQ(bearing[i], 7.0) << i;
            }
        }
    }
}

TEST(BatchArrays, SpansOfDifferentLengthsAreRefused) {
    const varnosk::Batch batch;
    std::vector<double> three(3, 1.0);
    std::vector<double> two(2, 1.0);
    std::vector<double> out(3);
    EXPECT_THROW(batch.gps(three, three, three, two, out, out), std::invalid_argument);
    EXPECT_THROW(batch.triangle(three, three, three, out, out, two), std::invalid_argument);
    // Empty arrays compute nothing.
    batch.triangle(std::span<const double>(), {}, {}, {}, {}, {});
}

}  // namespace
