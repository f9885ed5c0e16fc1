// The reference comparison's cases through the batch calls on arrays, against the same cases
// element by element: the same bits, faults and reports. Texts that are not numbers never reach
// a computation, so they are left out here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "case_generator.h"
#include "support/array_path_comparison.h"
#include "tools/lanes/gps_lanes.h"
#include "tools/lanes/triangle_lanes.h"
#include "varnosk/varnosk.h"

namespace varnosk {
namespace {

std::optional<double> numberOf(const Batch& batch, const std::string& text, char separator) {
    try {
        return batch.parseNumber(text, separator);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

TEST(ArrayPath, TheReferenceCasesGiveTheElementCallsBits) {
    reference::CaseGenerator generator(20261215);
    testing::GpsArrays gps;
    testing::TriangleArrays triangles;
    {
        const Batch batch;
        for (std::uint64_t i = 0; i < 100000; ++i) {
            const reference::Case c = generator.make(i);
            const char s = c.decimalSeparator;
            if (c.isGps) {
                const auto a = numberOf(batch, c.gps.startLatitude, s);
                const auto b = numberOf(batch, c.gps.startLongitude, s);
                const auto d = numberOf(batch, c.gps.endLatitude, s);
                const auto e = numberOf(batch, c.gps.endLongitude, s);
                if (a && b && d && e) {
                    gps.add(*a, *b, *d, *e);
                }
            } else {
                const auto a = numberOf(batch, c.triangle.a, s);
                const auto b = numberOf(batch, c.triangle.b, s);
                const auto angle = numberOf(batch, c.triangle.angleA, s);
                if (a && b && angle) {
                    triangles.add(*a, *b, *angle);
                }
            }
        }
    }
    ASSERT_GT(gps.lat1.size(), 10000u);
    ASSERT_GT(triangles.a.size(), 10000u);
    testing::expectGpsArraysMatchTheLoop(gps);
    testing::expectTriangleArraysMatchTheLoop(triangles);

    // How many of these the lanes leave to the scalar path: the families aim at the awkward
    // corners, so many more than of ordinary data.
    const Batch batch;
    const std::size_t gpsCount = gps.lat1.size();
    std::vector<double> first(gpsCount), second(gpsCount), third(triangles.a.size());
    std::vector<std::uint8_t> undecided(gpsCount);
    lanes::gpsInLanes({gps.lon1.data(), gps.lat1.data(), gps.lon2.data(), gps.lat2.data()},
                      {first.data(), second.data(), undecided.data()}, gpsCount);
    const auto gpsLeft = std::count(undecided.begin(), undecided.end(), 1);
    const std::size_t triangleCount = triangles.a.size();
    first.resize(triangleCount);
    second.resize(triangleCount);
    undecided.resize(triangleCount);
    lanes::triangleInLanes({triangles.a.data(), triangles.b.data(), triangles.angleA.data()},
                           {first.data(), second.data(), third.data(), undecided.data()},
                           triangleCount);
    const auto triangleLeft = std::count(undecided.begin(), undecided.end(), 1);
    std::cout << "left to the scalar path: GPS " << gpsLeft << " of " << gpsCount << ", triangle "
              << triangleLeft << " of " << triangleCount << "\n";
    EXPECT_LT(static_cast<std::size_t>(gpsLeft), gpsCount);
    EXPECT_LT(static_cast<std::size_t>(triangleLeft), triangleCount);
}

}  // namespace
}  // namespace varnosk
