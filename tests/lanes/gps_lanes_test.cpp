// The GPS tool in lanes against its scalar computations, bit for bit, on every instruction set
// the processor has: each element the lanes decide has the scalar distance and bearing, and each
// element the scalar path would fault on or report a domain error for is left to it.

#include "tools/lanes/gps_lanes.h"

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
#include "tools/gps.h"

namespace varnosk::lanes {
namespace {

struct Point {
    double lat;
    double lon;
};

struct Leg {
    Point from;
    Point to;
};

struct Tally {
    std::size_t decided = 0;
    std::size_t undecided = 0;
};

// What the scalar path does with a leg: its results, or that it throws or reports.
struct ScalarOutcome {
    double distance = 0;
    double bearing = 0;
    bool faultsOrReports = false;
};

ScalarOutcome scalarOutcome(const Leg& leg) {
    ScalarOutcome outcome;
    int reports = 0;
    const ScopedDomainErrorHook hook([&](const std::string&) { ++reports; });
    try {
        outcome.distance = CalcDistance(leg.from.lon, leg.from.lat, leg.to.lon, leg.to.lat);
        outcome.bearing = CalcBearing(leg.from.lon, leg.from.lat, leg.to.lon, leg.to.lat);
    } catch (const Exception&) {
        outcome.faultsOrReports = true;
    }
    outcome.faultsOrReports = outcome.faultsOrReports || reports != 0;
    return outcome;
}

Tally check(const std::vector<Leg>& legs) {
    const std::size_t n = legs.size();
    std::vector<double> lon1(n), lat1(n), lon2(n), lat2(n), distance(n), bearing(n);
    std::vector<std::uint8_t> undecided(n, 7);
    for (std::size_t i = 0; i < n; ++i) {
        lon1[i] = legs[i].from.lon;
        lat1[i] = legs[i].from.lat;
        lon2[i] = legs[i].to.lon;
        lat2[i] = legs[i].to.lat;
    }
    int reportsFromLanes = 0;
    {
        const ScopedDomainErrorHook hook([&](const std::string&) { ++reportsFromLanes; });
        gpsInLanes({lon1.data(), lat1.data(), lon2.data(), lat2.data()},
                   {distance.data(), bearing.data(), undecided.data()}, n);
    }
    EXPECT_EQ(reportsFromLanes, 0);
    Tally tally;
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_LE(undecided[i], 1);
        const ScalarOutcome expected = scalarOutcome(legs[i]);
        if (undecided[i] != 0) {
            ++tally.undecided;
            continue;
        }
        ++tally.decided;
        EXPECT_FALSE(expected.faultsOrReports) << "element " << i << " faults in the scalar path";
        EXPECT_EQ(std::bit_cast<std::uint64_t>(distance[i]),
                  std::bit_cast<std::uint64_t>(expected.distance))
            << "distance of element " << i << ": " << legs[i].from.lat << ' ' << legs[i].from.lon
            << ' ' << legs[i].to.lat << ' ' << legs[i].to.lon;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(bearing[i]),
                  std::bit_cast<std::uint64_t>(expected.bearing))
            << "bearing of element " << i << ": " << legs[i].from.lat << ' ' << legs[i].from.lon
            << ' ' << legs[i].to.lat << ' ' << legs[i].to.lon;
    }
    return tally;
}

TEST(GpsLanes, RandomPointsGiveTheScalarBitsAndAlmostAllStayInTheLanes) {
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<double> latitude(-90, 90);
    std::uniform_real_distribution<double> longitude(-180, 180);
    std::uniform_real_distribution<double> step(-1, 1);
    std::vector<Leg> legs;
    for (int i = 0; i < 20000; ++i) {
        const Point from{latitude(random), longitude(random)};
        // Far legs, and short ones where the differences cancel.
        const Point to =
            i % 2 == 0 ? Point{latitude(random), longitude(random)}
                       : Point{from.lat + 1e-3 * step(random), from.lon + 1e-3 * step(random)};
        legs.push_back({from, to});
    }
    onEveryTarget([&] {
        const Tally tally = check(legs);
        // A stored double is left to the scalar path where its enclosure comes within a few
        // 2^-64 of a midpoint between doubles: about one store in 500, a dozen stores an element.
        EXPECT_LT(tally.undecided, legs.size() / 40);
    });
}

// Legs with exact zeros along the way (the same point, equal latitudes or longitudes, the
// equator, the prime meridian, signed zeros) stay in the lanes, with the scalar path's bits and
// signs, in every lane position.
TEST(GpsLanes, LegsWithZerosStayInTheLanes) {
    const std::vector<Leg> zeros = {
        {{22.53458, 113.920587}, {22.53458, 113.920587}},
        {{22.5, 113.9}, {22.5, 114.0}},
        {{22.5, 114.0}, {22.5, 113.9}},
        {{22.6, 113.9}, {22.5, 113.9}},
        {{22.5, 113.9}, {22.6, 113.9}},
        // Not (0, 0) to (1, 1): its h comes within its bound of a midpoint between doubles.
        {{0, 0}, {2, 3}},
        {{2, 3}, {0, 0}},
        {{0, 0}, {1, 0}},
        {{-0.0, 10}, {0.0, 11}},
        {{0.0, -0.0}, {-0.0, 0.0}},
        {{-45, -0.0}, {45, 0.0}},
    };
    std::vector<Leg> legs;
    for (const Leg& leg : zeros) {
        for (std::size_t position = 0; position < 8; ++position) {
            for (std::size_t i = 0; i < 8; ++i) {
                legs.push_back(i == position ? leg : Leg{{10, 20}, {30, 40}});
            }
        }
    }
    onEveryTarget([&] { EXPECT_EQ(check(legs).undecided, 0u); });
}

// The tool tests' points, and points the lanes leave to the scalar path, each in every position
// of a run of sixteen ordinary legs.
TEST(GpsLanes, EdgeCasesInEveryLanePosition) {
    const std::vector<Leg> edges = {
        {{22.53458, 113.920587}, {22.53458, 113.920587}},  // the same point
        {{22.5, 113.9}, {22.5, 114.0}},                    // equal latitudes
        {{22.6, 113.9}, {22.5, 113.9}},                    // equal longitudes: -0
        {{0, 0}, {0, 180}},
        {{90, 0}, {-90, 0}},
        {{0, 0}, {1, 0}},
        {{0, 0}, {1, 1}},
        {{1, 1}, {0, 0}},
        {{0, 1}, {1, 0}},
        {{0, 0}, {1, -1e-16}},
        {{0, 0}, {1, -1e-14}},
        {{0, 179.5}, {1, -179.5}},
        {{90, 0}, {89, 90}},
        {{90, 0}, {90, 180}},
        {{0, 0}, {1e-300, 1}},
        {{0, 0}, {1e-300, -1}},
        {{1e-300, 0}, {0, 1e10}},      // the bearing overflows
        {{6e17, 0}, {6e17 + 1e3, 1}},  // the cosine of the mean latitude is NaN
        {{1e20, 1}, {2, 3}},           // beyond the sine's reach: an arcsine report
        {{std::nan(""), 1}, {2, 3}},
        {{1, std::numeric_limits<double>::infinity()}, {2, 3}},
        {{5e-324, 1}, {2, 3}},
        {{45, 10}, {45.000000001, 10.000000001}},
    };
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> latitude(-90, 90);
    std::uniform_real_distribution<double> longitude(-180, 180);
    std::vector<Leg> legs;
    for (const Leg& edge : edges) {
        for (std::size_t position = 0; position < 16; ++position) {
            for (std::size_t i = 0; i < 16; ++i) {
                legs.push_back(i == position ? edge
                                             : Leg{{latitude(random), longitude(random)},
                                                   {latitude(random), longitude(random)}});
            }
        }
    }
    onEveryTarget([&] {
        const Tally tally = check(legs);
        // The ordinary legs stay in the lanes, or this would prove little.
        EXPECT_GT(tally.decided, legs.size() * 7 / 8);
    });
}

}  // namespace
}  // namespace varnosk::lanes
