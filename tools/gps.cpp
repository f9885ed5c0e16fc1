#include "gps.h"

#include "numeric/constants.h"
#include "numeric/extended.h"
#include "numeric/floating_point_environment.h"
#include "numeric/math_functions.h"

namespace varnosk {

namespace {

constexpr double earthRadius = 6378137;  // metres

// Degrees to radians the way the distance does it: with piOfDistance, not piOfConversion.
double radiansOfDistance(extended degrees) {
    return store((degrees * piOfDistance) * oneOver180);
}

// The sine of half an angle, stored. Halving is exact, so passing the half as a double is too.
double sineOfHalf(double angle) {
    return store(math::sin(store(static_cast<extended>(angle) * 0.5)));
}

}  // namespace

double CalcDistance(double lon1, double lat1, double lon2, double lat2) {
    VARNOSK_EXPECT_PROGRAM_FLOATING_POINT();
    const double phi1 = radiansOfDistance(lat1);
    const double phi2 = radiansOfDistance(lat2);
    // The latitudes are converted one by one and their radians subtracted; the longitudes are
    // subtracted in degrees and converted once. Both orders show in the last digits.
    const double deltaPhi = store(static_cast<extended>(phi1) - phi2);
    const double deltaLambda = radiansOfDistance(static_cast<extended>(lon1) - lon2);

    const double a = sineOfHalf(deltaPhi);
    const double b = sineOfHalf(deltaLambda);
    extended p = math::cos(phi1) * math::cos(phi2);
    p = p * b;
    p = p * b;
    const double h = store(p + static_cast<extended>(a) * a);

    const double s = store(math::sqrt(h));
    return store(math::asin(s) * (2 * static_cast<extended>(earthRadius)));
}

double CalcBearing(double lon1, double lat1, double lon2, double lat2) {
    VARNOSK_EXPECT_PROGRAM_FLOATING_POINT();
    const double meanLatitude = store((static_cast<extended>(lat1) + lat2) * 0.5);
    const extended latitudeDifference = static_cast<extended>(lat1) - lat2;

    double theta = 90;  // due east or west: nothing to divide
    if (!equal(latitudeDifference, 0)) {
        const extended scaledLongitudeDifference =
            math::cos(DegToRad(meanLatitude)) * (static_cast<extended>(lon1) - lon2);
        const double q = store(divide(scaledLongitudeDifference, latitudeDifference));
        // Back to degrees with 1/piOfDistance: with this slightly small pi, +-pi/2 comes out as
        // +-90.0000015352345.
        theta = store((math::atan(q) * 180) * oneOverPiOfDistance);
    }
    if (greater(lat1, lat2)) {
        theta = store(static_cast<extended>(theta) + 180);
    }
    if (less(theta, 0)) {
        theta = store(360 + static_cast<extended>(theta));
    }
    return theta;
}

}  // namespace varnosk
