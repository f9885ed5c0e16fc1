#pragma once
// The GPS tool over arrays in SIMD lanes: the scalar computations' rounding points one for one
// (tools/gps.cpp), each element either given the scalar path's bits or marked undecided.

#include <cstddef>
#include <cstdint>

namespace varnosk::lanes {

struct GpsColumns {
    const double* lon1;
    const double* lat1;
    const double* lon2;
    const double* lat2;
};

struct GpsResultColumns {
    double* distance;
    double* bearing;
    std::uint8_t* undecided;  // 1 where the element is left to the scalar path, else 0
};

// Never throws and reports nothing: whatever would fault or report a domain error is undecided.
void gpsInLanes(GpsColumns operands, GpsResultColumns results, std::size_t count);

}  // namespace varnosk::lanes
