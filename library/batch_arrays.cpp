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
#include "numeric/extended.h"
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
// (bench/array_path, 10^6 elements). Against the x87: with AVX-512 a block takes about 0.2 (GPS)
// and 0.25 (triangle) of the loop, with AVX2's four lanes about 0.33 and 0.43, with SSE4's two
// (whose functions' series take Dekker's products) 0.84 and 1.03, with SSSE3's 1.01 and 1.13.
// Against our software type (aarch64, the web build, the software-extended build) the element
// calls cost half as much again, and two lanes pay: SSE4's 0.63 and 0.81 of the loop, SSSE3's
// 0.75 and 0.71; WebAssembly's two portable lanes under Node, varnosk-calc.js on 10^6 GPS lines,
// 0.93 - 0.97 s against 1.43 - 1.52 (aarch64's two NEON lanes, with a fused multiply-add, are
// not measured on ARM hardware). The one-lane fallback never pays (2.7 times the loop). Where
// the lanes do not pay, every element goes to the element call, which gives the same bits; the
// lanes' tests still compute on every target.
bool lanesPay() {
#if VARNOSK_ARRAY_LANES
    constexpr std::size_t lanesThatPay = VARNOSK_EXTENDED_IN_SOFTWARE ? 2 : 4;
    return lanes::laneTargetDoubleLanes() >= lanesThatPay;
#else
    return false;
#endif
}

// The block loop of every array call. `inLanes(start, length, block, undecided)` fills a block's
// results where the lanes decide them and marks the others; `element(at, results)` computes
// element `at` alone into its `Results` values and throws its fault. A fault the handler returns
// from gives NaN results; one it throws (or any, without a handler) ends the call, every later
// element untouched.
template <std::size_t Results, class InLanes, class Element>
void computeInBlocks(std::size_t count, const Batch::ElementFaultHandler& onFault,
                     double* const (&out)[Results], InLanes inLanes, Element element) {
    double block[Results][blockLength];
    std::uint8_t undecided[blockLength];
    const bool lanes = lanesPay();
    for (std::size_t start = 0; start < count; start += blockLength) {
        const std::size_t length = std::min(blockLength, count - start);
        if (lanes) {
            inLanes(start, length, block, undecided);
        } else {
            std::fill(undecided, undecided + length, 1);
        }
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t at = start + i;
            if (undecided[i] != 0) {
                double results[Results];
                try {
                    element(at, results);
                } catch (const Exception& fault) {
                    if (!onFault) {
                        throw;
                    }
                    onFault(at, fault);
                    std::fill(results, results + Results, std::nan(""));
                }
                for (std::size_t r = 0; r < Results; ++r) {
                    block[r][i] = results[r];
                }
            }
            for (std::size_t r = 0; r < Results; ++r) {
                out[r][at] = block[r][i];
            }
        }
    }
}

}  // namespace

void Batch::gps(const double* lat1, const double* lon1, const double* lat2, const double* lon2,
                std::size_t count, double* distance_m, double* bearing_deg,
                const ElementFaultHandler& onFault) const {
    double* const out[2] = {distance_m, bearing_deg};
    computeInBlocks(
        count, onFault, out,
        [&]([[maybe_unused]] std::size_t start, [[maybe_unused]] std::size_t length,
            [[maybe_unused]] double(&block)[2][blockLength],
            [[maybe_unused]] std::uint8_t* undecided) {
#if VARNOSK_ARRAY_LANES
            lanes::gpsInLanes({lon1 + start, lat1 + start, lon2 + start, lat2 + start},
                              {block[0], block[1], undecided}, length);
#endif
        },
        [&](std::size_t at, double* results) {
            const GpsResult result = gps(lat1[at], lon1[at], lat2[at], lon2[at]);
            results[0] = result.distance_m;
            results[1] = result.bearing_deg;
        });
}

void Batch::triangle(const double* a, const double* b, const double* angleA, std::size_t count,
                     double* c, double* angle_B, double* angle_C,
                     const ElementFaultHandler& onFault) const {
    double* const out[3] = {c, angle_B, angle_C};
    computeInBlocks(
        count, onFault, out,
        [&]([[maybe_unused]] std::size_t start, [[maybe_unused]] std::size_t length,
            [[maybe_unused]] double(&block)[3][blockLength],
            [[maybe_unused]] std::uint8_t* undecided) {
#if VARNOSK_ARRAY_LANES
            lanes::triangleInLanes({a + start, b + start, angleA + start},
                                   {block[0], block[1], block[2], undecided}, length);
#endif
        },
        [&](std::size_t at, double* results) {
            const TriangleResult result = triangle(a[at], b[at], angleA[at]);
            results[0] = result.c;
            results[1] = result.angle_B;
            results[2] = result.angle_C;
        });
}

}  // namespace varnosk
