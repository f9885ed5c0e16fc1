// Distance and bearing on the texts a user types and reads. Points are written
// (latitude, longitude), the window's reading order; the functions take longitude first.

#include "tools/gps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/number_text.h"
#include "support/expect_failure.h"

namespace varnosk {
namespace {

using testing::DomainErrorRecorder;
using testing::doubleBits;

struct Point {
    double latitude;
    double longitude;
};

Point pointOf(const char* latitude, const char* longitude) {
    return {readNumber(latitude, '.'), readNumber(longitude, '.')};
}

double distanceOf(Point from, Point to) {
    return CalcDistance(from.longitude, from.latitude, to.longitude, to.latitude);
}

double bearingOf(Point from, Point to) {
    return CalcBearing(from.longitude, from.latitude, to.longitude, to.latitude);
}

TEST(CalcDistance, WorkedExampleHitsItsBitPattern) {
    const double distance =
        distanceOf(pointOf("22.53458", "113.920587"), pointOf("22.5246", "113.92195167"));
    EXPECT_EQ(doubleBits(distance), 0x40917F2E16569F29u);
    EXPECT_EQ(floatToText(distance, '.'), "1119.7950070891");
}

TEST(CalcBearing, WorkedExampleHitsItsBitPattern) {
    const double bearing =
        bearingOf(pointOf("22.53458", "113.920587"), pointOf("22.5246", "113.92195167"));
    EXPECT_EQ(doubleBits(bearing), 0x406599A5013E29ADu);
    EXPECT_EQ(floatToText(bearing, '.'), "172.801392194187");
}

struct GpsCase {
    const char* lat1;
    const char* lon1;
    const char* lat2;
    const char* lon2;
    const char* distance;  // nullptr: not fixed by this row
    const char* bearing;
};

class GpsExamples : public ::testing::TestWithParam<GpsCase> {};

TEST_P(GpsExamples, ShowTheseDigits) {
    const GpsCase& row = GetParam();
    DomainErrorRecorder recorder;
    const Point from = pointOf(row.lat1, row.lon1);
    const Point to = pointOf(row.lat2, row.lon2);
    if (row.distance != nullptr) {
        EXPECT_EQ(floatToText(distanceOf(from, to), '.'), row.distance);
        // Exchanging the points gives the same distance, bit for bit.
        EXPECT_EQ(doubleBits(distanceOf(from, to)), doubleBits(distanceOf(to, from)));
    }
    if (row.bearing != nullptr) {
        EXPECT_EQ(floatToText(bearingOf(from, to), '.'), row.bearing);
    }
    EXPECT_TRUE(recorder.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, GpsExamples,
    ::testing::Values(
        GpsCase{"22.53458", "113.920587", "22.5246", "113.92195167", "1119.7950070891",
                "172.801392194187"},
        GpsCase{"22.5246", "113.92195167", "22.53458", "113.920587", "1119.7950070891",
                "352.801392194187"},
        // equal points: distance exactly 0; equal latitudes: bearing exactly 90 either way
        GpsCase{"22.53458", "113.920587", "22.53458", "113.920587", "0", "90"},
        GpsCase{"22.5", "113.9", "22.5", "114.0", nullptr, "90"},
        GpsCase{"22.5", "114.0", "22.5", "113.9", nullptr, "90"},
        // equal longitudes: due south is 180, due north a negative zero shown as 0
        GpsCase{"22.6", "113.9", "22.5", "113.9", nullptr, "180"},
        GpsCase{"22.5", "113.9", "22.6", "113.9", nullptr, "0"},
        // the pi of the distance is 3.1415926: a half circle is not quite pi * R
        GpsCase{"0", "0", "0", "180", "20037508.0135553", nullptr},
        GpsCase{"90", "0", "-90", "0", "20037508.0135553", nullptr},
        GpsCase{"0", "0", "0", "90", "10018754.0004931", nullptr},
        GpsCase{"0", "0", "1", "0", "111319.488894368", nullptr},
        GpsCase{"0", "0", "1", "1", "157425.534423158", "44.9989099229709"},
        GpsCase{"1", "1", "0", "0", nullptr, "224.998909922971"},
        GpsCase{"0", "1", "1", "0", nullptr, "315.001090077029"},
        // a hair west of north: 360 + theta rounds to 360 itself
        GpsCase{"0", "0", "1", "-1e-16", nullptr, "360"},
        GpsCase{"0", "0", "1", "-1e-14", nullptr, "359.999999999999"},
        // longitudes are not brought into a range
        GpsCase{"0", "179.5", "1", "-179.5", "157426.017769584", "270.159602403532"},
        GpsCase{"90", "0", "89", "90", nullptr, "141.854326615738"}));

TEST(CalcDistance, BothPointsAtThePoleAreNotQuiteZeroApart) {
    const double distance = distanceOf({90, 0}, {90, 180});
    EXPECT_EQ(floatToText(distance, '.'), "0.341803042640289");
}

TEST(CalcBearing, EqualLongitudesNorthwardGiveNegativeZero) {
    EXPECT_EQ(doubleBits(bearingOf({22.5, 113.9}, {22.6, 113.9})), doubleBits(-0.0));
}

TEST(CalcBearing, AHugeQuotientComesBackAsSlightlyMoreThanARightAngle) {
    // With a pi that is slightly small, atan of a huge quotient is +-90.0000015352345 degrees.
    EXPECT_EQ(floatToText(bearingOf({0, 0}, {1e-300, 1}), '.'), "90.0000015352345");
    EXPECT_EQ(floatToText(bearingOf({0, 0}, {1e-300, -1}), '.'), "269.999998464765");
}

TEST(CalcDistance, BeyondTheReachOfSineGivesNaNAfterOneArcsineReport) {
    for (const Point far : {Point{6e17, 0}, Point{0, 2e18}}) {
        DomainErrorRecorder recorder;
        EXPECT_TRUE(std::isnan(distanceOf({0, 0}, far)));
        EXPECT_EQ(recorder.reports, std::vector<std::string>{"asin: DOMAIN error"});
    }
}

TEST(CalcBearing, FailsWhereItsQuotientOrItsCosineCannotBeUsed) {
    // Latitudes 1e-300 apart and longitudes 1e10 apart: the quotient leaves the double range.
    EXPECT_THROW_MSG(bearingOf({1e-300, 0}, {0, 1e10}), EOverflow, "Floating point overflow");
    // A mean latitude beyond the cosine's reach gives NaN, which the last comparison rejects.
    DomainErrorRecorder recorder;
    EXPECT_THROW_MSG(bearingOf({6e17, 0}, {6e17 + 1e3, 1}), EInvalidOp,
                     "Invalid floating point operation");
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(CalcBearing, StaysWithinItsRange) {
    // Walk round a circle of end points: every bearing lies in [0, 360].
    for (int degree = 0; degree < 360; degree += 7) {
        const double radians = degree * M_PI / 180;
        const double bearing =
            bearingOf({10, 20}, {10 + std::cos(radians), 20 + std::sin(radians)});
        EXPECT_GE(bearing, 0.0) << degree;
        EXPECT_LE(bearing, 360.0) << degree;
    }
}

}  // namespace
}  // namespace varnosk
