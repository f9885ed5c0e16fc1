#include "gps.h"

#include "numeric/constants.h"
#include "numeric/extended.h"
#include "numeric/floating_point_environment.h"
#include "numeric/math_functions.h"

namespace varnosk {

namespace {

// Degrees to radians the way the distance does it: with piOfDistance, not piOfConversion.
double radiansOfDistance(extended degrees) {
    return store((degrees * piOfDistance) * oneOver180);
}

// The sine of half an angle, stored. Halving is exact, so passing the half as a double is too.
double sineOfHalf(double angle) {
    return store(math::sin(store(static_cast<extended>(angle) * 0.5)));
}

template <class Steps>
double distance(double lon1, double lat1, double lon2, double lat2, Steps& steps) {
    VARNOSK_EXPECT_PROGRAM_FLOATING_POINT();
    steps.section("CalcDistance");
    const double phi1 = steps.step("phi1").record(radiansOfDistance(lat1));
    const double phi2 = steps.step("phi2").record(radiansOfDistance(lat2));
    // The latitudes are converted one by one and their radians subtracted; the longitudes are
    // subtracted in degrees and converted once. Both orders show in the last digits.
    const double deltaPhi =
        steps.step("deltaPhi").record(store(static_cast<extended>(phi1) - phi2));
    const double deltaLambda =
        steps.step("deltaLambda").record(radiansOfDistance(static_cast<extended>(lon1) - lon2));

    const double a = steps.step("a").record(sineOfHalf(deltaPhi));
    const double b = steps.step("b").record(sineOfHalf(deltaLambda));
    const extended cosPhi1 = steps.step("cosPhi1").record(math::cos(phi1));
    const extended cosPhi2 = steps.step("cosPhi2").record(math::cos(phi2));
    const extended p = steps.step("p").record(cosPhi1 * cosPhi2);
    const extended pb = steps.step("pb").record(p * b);
    const extended pbb = steps.step("pbb").record(pb * b);
    const double h = steps.step("h").record(store(pbb + static_cast<extended>(a) * a));

    const double s = steps.step("s").record(store(math::sqrt(h)));
    const extended arcsine = steps.step("arcsine").record(math::asin(s));
    return steps.step("distance").record(store(arcsine * (2 * static_cast<extended>(earthRadius))));
}

template <class Steps>
double bearing(double lon1, double lat1, double lon2, double lat2, Steps& steps) {
    VARNOSK_EXPECT_PROGRAM_FLOATING_POINT();
    steps.section("CalcBearing");
    const double meanLatitude =
        steps.step("meanLatitude").record(store((static_cast<extended>(lat1) + lat2) * 0.5));
    const extended latitudeDifference =
        steps.step("latitudeDifference").record(static_cast<extended>(lat1) - lat2);

    double theta;
    if (steps.step("latitudeDifference = 0").record(equal(latitudeDifference, 0))) {
        theta = steps.step("theta").record(90.0);  // due east or west: nothing to divide
    } else {
        const double meanLatitudeRadians =
            steps.step("meanLatitudeRadians").record(DegToRad(meanLatitude));
        const extended cosMeanLatitude =
            steps.step("cosMeanLatitude").record(math::cos(meanLatitudeRadians));
        const extended longitudeDifference =
            steps.step("longitudeDifference").record(static_cast<extended>(lon1) - lon2);
        const extended scaledLongitudeDifference =
            steps.step("scaledLongitudeDifference").record(cosMeanLatitude * longitudeDifference);
        const double q =
            steps.step("q").record(store(divide(scaledLongitudeDifference, latitudeDifference)));
        const extended arctangent = steps.step("arctangent").record(math::atan(q));
        // Back to degrees with 1/piOfDistance: with this slightly small pi, +-pi/2 comes out as
        // +-90.0000015352345.
        theta = steps.step("theta").record(store((arctangent * 180) * oneOverPiOfDistance));
    }
    if (steps.step("lat1 > lat2").record(greater(lat1, lat2))) {
        theta = steps.step("theta + 180").record(store(static_cast<extended>(theta) + 180));
    }
    if (steps.step("theta < 0").record(less(theta, 0))) {
        theta = steps.step("360 + theta").record(store(360 + static_cast<extended>(theta)));
    }
    return theta;
}

}  // namespace

double CalcDistance(double lon1, double lat1, double lon2, double lat2) {
    NoSteps steps;
    return distance(lon1, lat1, lon2, lat2, steps);
}

double CalcBearing(double lon1, double lat1, double lon2, double lat2) {
    NoSteps steps;
    return bearing(lon1, lat1, lon2, lat2, steps);
}

// The computations take longitude first; the tools' operands are latitude first.
template <class Steps>
GpsSolution gpsSteps(double lat1, double lon1, double lat2, double lon2, Steps& steps) {
    const double distanceMetres = distance(lon1, lat1, lon2, lat2, steps);
    const double bearingDegrees = bearing(lon1, lat1, lon2, lat2, steps);
    return {distanceMetres, bearingDegrees};
}

template GpsSolution gpsSteps(double, double, double, double, NoSteps&);
template GpsSolution gpsSteps(double, double, double, double, StepTrace&);

void recordGpsConstants(StepTrace& trace) {
    trace.section("constant");
    trace.step("earthRadius").record(earthRadius);
    trace.step("piOfDistance").record(piOfDistance);
    trace.step("piOfConversion").record(piOfConversion);
    trace.step("oneOver180").record(oneOver180);
    trace.step("oneOverPiOfDistance").record(oneOverPiOfDistance);
}

}  // namespace varnosk
