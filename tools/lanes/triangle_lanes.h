#pragma once
// The triangle tool over arrays in SIMD lanes: the scalar computation's rounding points one for
// one (tools/triangle.cpp), each element either given the scalar path's bits or marked
// undecided.

#include <cstddef>
#include <cstdint>

namespace varnosk::lanes {

struct TriangleColumns {
    const double* a;
    const double* b;
    const double* angleA;
};

struct TriangleResultColumns {
    double* c;
    double* angleB;
    double* angleC;
    std::uint8_t* undecided;  // 1 where the element is left to the scalar path, else 0
};

// Never throws and reports nothing: whatever would fault or report a domain error is undecided.
void triangleInLanes(TriangleColumns operands, TriangleResultColumns results, std::size_t count);

}  // namespace varnosk::lanes
