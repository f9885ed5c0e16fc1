#pragma once
// tools/ compiled a second time against the C library's long double functions (see
// c_library_math/numeric/math_functions.h): the baseline of the computations' speed goal.

#include "tools/triangle.h"

namespace varnosk {

double CalcDistanceWithCLibrary(double lon1, double lat1, double lon2, double lat2);
double CalcBearingWithCLibrary(double lon1, double lat1, double lon2, double lat2);
TriangleSolution SolveTriangleWithCLibrary(double a, double b, double angleA);

}  // namespace varnosk
