#pragma once
// The computations with every check taken out: the same steps, the same constants and the same
// rounding points (plain casts to double), the same correctly rounded functions called without
// their domain checks, plain division and plain comparisons. This is the floor the checked code
// is measured against: what the arithmetic itself costs on this machine.

#include "tools/triangle.h"

namespace varnosk::bench {

double uncheckedDistance(double lon1, double lat1, double lon2, double lat2);
double uncheckedBearing(double lon1, double lat1, double lon2, double lat2);
TriangleSolution uncheckedTriangle(double a, double b, double angleA);

}  // namespace varnosk::bench
