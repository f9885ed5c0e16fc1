#include "numeric/lanes/lane_arithmetic.h"

// Compiled once per instruction set of the processor family (Highway's foreach_target), the best
// one the processor has chosen at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "numeric/lanes/lane_arithmetic.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "numeric/lanes/lane_extended-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {

namespace {

template <class D, class V = hn::Vec<D>>
LaneExtended<V> applied(D d, Operation operation, LaneExtended<V> x, LaneExtended<V> y,
                        hn::Mask<D>& undecided) {
    switch (operation) {
        case Operation::add:
            return add(d, x, y, undecided);
        case Operation::subtract:
            return subtract(d, x, y, undecided);
        case Operation::multiply:
            return multiply(d, x, y, undecided);
        case Operation::divide:
            return divide(d, x, y, undecided);
        case Operation::squareRoot:
            break;
    }
    return squareRoot(d, x, undecided);
}

// One vector of elements from `offset`, read from and written to buffers of whole vectors.
template <class D>
void computeVector(D d, Operation operation, const double* xHi, const double* xLo,
                   const double* yHi, const double* yLo, double* hi, double* lo,
                   double* undecided) {
    using V = hn::Vec<D>;
    const LaneExtended<V> x{hn::LoadU(d, xHi), hn::LoadU(d, xLo)};
    const LaneExtended<V> y{hn::LoadU(d, yHi), hn::LoadU(d, yLo)};
    auto flagged = hn::Not(covered(d, x.hi));
    if (operation != Operation::squareRoot) {
        flagged = hn::Or(flagged, hn::Not(covered(d, y.hi)));
    }
    const LaneExtended<V> result = applied(d, operation, x, y, flagged);
    hn::StoreU(result.hi, d, hi);
    hn::StoreU(result.lo, d, lo);
    hn::StoreU(hn::IfThenElseZero(flagged, hn::Set(d, 1.0)), d, undecided);
}

}  // namespace

void computeColumns(Operation operation, PairColumns x, PairColumns y, PairResults results,
                    std::size_t count) {
    const hn::ScalableTag<double> d;
    const std::size_t lanes = hn::Lanes(d);
    constexpr std::size_t most = HWY_MAX_BYTES / sizeof(double);
    alignas(64) double buffers[7][most];
    for (std::size_t start = 0; start < count; start += lanes) {
        const std::size_t here = count - start < lanes ? count - start : lanes;
        // Every element goes through a buffer, so the tail is computed like the rest, on copies
        // padded with ones (in range, never faulting).
        for (std::size_t i = 0; i < lanes; ++i) {
            const bool present = i < here;
            buffers[0][i] = present ? x.hi[start + i] : 1.0;
            buffers[1][i] = present ? x.lo[start + i] : 0.0;
            buffers[2][i] = present && y.hi != nullptr ? y.hi[start + i] : 1.0;
            buffers[3][i] = present && y.lo != nullptr ? y.lo[start + i] : 0.0;
        }
        computeVector(d, operation, buffers[0], buffers[1], buffers[2], buffers[3], buffers[4],
                      buffers[5], buffers[6]);
        for (std::size_t i = 0; i < here; ++i) {
            results.hi[start + i] = buffers[4][i];
            results.lo[start + i] = buffers[5][i];
            results.undecided[start + i] = buffers[6][i] != 0.0 ? 1 : 0;
        }
    }
}

std::int64_t compiledTarget() {
    return HWY_TARGET;
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace varnosk::lanes {

HWY_EXPORT(computeColumns);
HWY_EXPORT(compiledTarget);

std::int64_t laneTarget() {
    return HWY_DYNAMIC_DISPATCH(compiledTarget)();
}

void computeInLanes(Operation operation, PairColumns x, PairColumns y, PairResults results,
                    std::size_t count) {
    HWY_DYNAMIC_DISPATCH(computeColumns)(operation, x, y, results, count);
}

}  // namespace varnosk::lanes
#endif
