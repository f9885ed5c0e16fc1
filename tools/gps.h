#pragma once
// The GPS tool: distance and bearing between two points on the Earth.
//
// Both take their points longitude first: (lon1, lat1, lon2, lat2), all in decimal degrees,
// latitude growing northward and longitude eastward. Nothing brings the values into +-90 or
// +-180 first.

#include "step_trace.h"

namespace varnosk {

// The sphere's radius in metres.
inline constexpr double earthRadius = 6378137;

// Great-circle distance in metres on a sphere of radius 6378137 m, by the haversine formula.
// Symmetric in its two points, bit for bit. Never throws; beyond the reach of sine and cosine
// (about 5.16e17 degrees) the result is NaN, after a domain-error report of the arcsine.
double CalcDistance(double lon1, double lat1, double lon2, double lat2);

// Bearing from the first point to the second in degrees, 0 to 360 inclusive, clockwise from
// north, on a flat approximation scaled by the cosine of the mean latitude. Equal latitudes give
// exactly 90. Throws EOverflow when the quotient of the two differences leaves the double range
// and EInvalidOp when the mean latitude is too large for its cosine.
double CalcBearing(double lon1, double lat1, double lon2, double lat2);

// Both computations on points given latitude first, as every public entry point takes them,
// over a recorder (step_trace.h): the distance and then the bearing, both computed before either
// is shown. Each computation is written once in gps.cpp, as a template over the recorder that
// CalcDistance and CalcBearing call with NoSteps; this is instantiated there for NoSteps and for
// StepTrace, which records each step under the section of the function's name.
// The steps of the distance: phi1, phi2, deltaPhi, deltaLambda, a, b, cosPhi1, cosPhi2, p, pb,
// pbb, h, s, arcsine, distance. Of the bearing: meanLatitude, latitudeDifference, the test
// "latitudeDifference = 0"; then either theta (90), or meanLatitudeRadians, cosMeanLatitude,
// longitudeDifference, scaledLongitudeDifference, q, arctangent, theta; then "lat1 > lat2" and
// "theta + 180", "theta < 0" and "360 + theta", each turn only when its test holds.
struct GpsSolution {
    double distance;
    double bearing;
};

template <class Steps>
GpsSolution gpsSteps(double lat1, double lon1, double lat2, double lon2, Steps& steps);

extern template GpsSolution gpsSteps(double, double, double, double, NoSteps&);
extern template GpsSolution gpsSteps(double, double, double, double, StepTrace&);

// The constants both use: earthRadius, piOfDistance, piOfConversion, oneOver180,
// oneOverPiOfDistance.
void recordGpsConstants(StepTrace& trace);

}  // namespace varnosk
