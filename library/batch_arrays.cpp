// The batch calls on arrays: blocks of elements computed in lanes, then, in element order, each
// element the lanes left undecided computed by the single-element call, which is the only place
// a fault or a domain-error report can come from. So faults and reports come in the order and
// with the elements of a loop over the single-element calls, and a fault that ends the call
// leaves every later element's results untouched: a block's results reach the caller's arrays
// element by element, behind the scalar path.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/exceptions.h"
#include "varnosk/varnosk.h"

#if VARNOSK_ARRAY_LANES
#include "numeric/lanes/lane_arithmetic.h"
#include "tools/lanes/gps_lanes.h"
#include "tools/lanes/triangle_lanes.h"
#endif

namespace varnosk {

namespace {

// Elements per block: the block's results wait on the stack, a few kilobytes.
constexpr std::size_t blockLength = 256;

// Whether the lanes pay on this processor, as measured against the loop over the element calls
// (bench/array_path): with AVX-512 a block takes about 0.6 (GPS) and 0.7 (triangle) of the loop;
// with AVX2's four lanes 1.2; without a fused multiply-add, where the functions are the scalar
// ones called in their lanes (SSE4, SSSE3, the one-lane fallback, WebAssembly's portable
// target), about twice the loop. Elsewhere every element goes to the element call, which gives
// the same bits; the lanes' tests still compute on every target.
bool lanesPay() {
#if VARNOSK_ARRAY_LANES
    constexpr std::size_t lanesThatPay = 8;
    return lanes::laneTargetHasFusedMultiplyAdd() && lanes::laneTargetDoubleLanes() >= lanesThatPay;
#else
    return false;
#endif
}

// Computes element `index` with `scalar`, or hands its fault to the handler (none: the fault
// ends the call). True when the element's results are to be NaN.
template <class Scalar>
bool faulted(std::size_t index, const Batch::ElementFaultHandler& onFault, Scalar scalar) {
    try {
        scalar();
        return false;
    } catch (const Exception& fault) {
        if (!onFault) {
            throw;
        }
        onFault(index, fault);
        return true;
    }
}

}  // namespace

void Batch::gps(const double* lat1, const double* lon1, const double* lat2, const double* lon2,
                std::size_t count, double* distance_m, double* bearing_deg,
                const ElementFaultHandler& onFault) const {
    double distance[blockLength];
    double bearing[blockLength];
    std::uint8_t undecided[blockLength];
    [[maybe_unused]] const bool inLanes = lanesPay();
    for (std::size_t start = 0; start < count; start += blockLength) {
        const std::size_t length = std::min(blockLength, count - start);
        std::fill(undecided, undecided + length, 1);
#if VARNOSK_ARRAY_LANES
        if (inLanes) {
            lanes::gpsInLanes({lon1 + start, lat1 + start, lon2 + start, lat2 + start},
                              {distance, bearing, undecided}, length);
        }
#endif
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t at = start + i;
            if (undecided[i] != 0 && faulted(at, onFault, [&] {
                    const GpsResult result = gps(lat1[at], lon1[at], lat2[at], lon2[at]);
                    distance[i] = result.distance_m;
                    bearing[i] = result.bearing_deg;
                })) {
                distance[i] = bearing[i] = std::nan("");
            }
            distance_m[at] = distance[i];
            bearing_deg[at] = bearing[i];
        }
    }
}

void Batch::triangle(const double* a, const double* b, const double* angleA, std::size_t count,
                     double* c, double* angle_B, double* angle_C,
                     const ElementFaultHandler& onFault) const {
    double side[blockLength];
    double angleB[blockLength];
    double angleC[blockLength];
    std::uint8_t undecided[blockLength];
    [[maybe_unused]] const bool inLanes = lanesPay();
    for (std::size_t start = 0; start < count; start += blockLength) {
        const std::size_t length = std::min(blockLength, count - start);
        std::fill(undecided, undecided + length, 1);
#if VARNOSK_ARRAY_LANES
        if (inLanes) {
            lanes::triangleInLanes({a + start, b + start, angleA + start},
                                   {side, angleB, angleC, undecided}, length);
        }
#endif
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t at = start + i;
            if (undecided[i] != 0 && faulted(at, onFault, [&] {
                    const TriangleResult result = triangle(a[at], b[at], angleA[at]);
                    side[i] = result.c;
                    angleB[i] = result.angle_B;
                    angleC[i] = result.angle_C;
                })) {
                side[i] = angleB[i] = angleC[i] = std::nan("");
            }
            c[at] = side[i];
            angle_B[at] = angleB[i];
            angle_C[at] = angleC[i];
        }
    }
}

}  // namespace varnosk
