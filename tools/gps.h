#pragma once
// The GPS tool: distance and bearing between two points on the Earth.
//
// Both take their points longitude first: (lon1, lat1, lon2, lat2), all in decimal degrees,
// latitude growing northward and longitude eastward. Nothing brings the values into +-90 or
// +-180 first.

namespace varnosk {

// Great-circle distance in metres on a sphere of radius 6378137 m, by the haversine formula.
// Symmetric in its two points, bit for bit. Never throws; beyond the reach of sine and cosine
// (about 5.16e17 degrees) the result is NaN, after a domain-error report of the arcsine.
double CalcDistance(double lon1, double lat1, double lon2, double lat2);

// Bearing from the first point to the second in degrees, 0 to 360 inclusive, clockwise from
// north, on a flat approximation scaled by the cosine of the mean latitude. Equal latitudes give
// exactly 90. Throws EOverflow when the quotient of the two differences leaves the double range
// and EInvalidOp when the mean latitude is too large for its cosine.
double CalcBearing(double lon1, double lat1, double lon2, double lat2);

}  // namespace varnosk
