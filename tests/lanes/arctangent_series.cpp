/*
 * Evaluates the arcsine or arctangent series over an array of doubles, a vector at a time, keeping
 * the unrounded hi and lo parts and the bound. The kernel is compiled once per instruction set,
 * and the entry point at the end picks one at run time.
 */
#include "lanes/arctangent_series.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each further target, so it must change if the file
// moves.
#define HWY_TARGET_INCLUDE "lanes/arctangent_series.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "numeric/lanes/columns-inl.h"
#include "numeric/lanes/lane_arctangent-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {

void arctangentSeriesColumns(bool arcsine, const double* x, SeriesColumns results,
                             std::size_t count) {
    using D = hn::ScalableTag<double>;
    using V = hn::Vec<D>;
    const D d;
    overColumns<1, 3>(d, {x}, {0.5}, {results.hi, results.lo, results.bound}, results.covered,
                      count, [&](const V* in, V* out, hn::Mask<D>& uncovered) {
                          // One flag serves the whole call, so no lanes need blending.
                          const SeriesValue<D> series =
                              arcsine ? arcsineSeries(d, in[0]) : arctangentSeries(d, in[0]);
                          out[0] = series.value.hi;
                          out[1] = series.value.lo;
                          out[2] = series.bound;
                          uncovered = hn::Not(series.covered);
                      });
    // overColumns marks the lanes it was told were flagged; here those are the uncovered ones.
    for (std::size_t i = 0; i < count; ++i) {
        // An uncovered element arrives as 1 and leaves as 0; a covered one goes from 0 to 1.
        results.covered[i] = results.covered[i] != 0 ? 0 : 1;
    }
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace varnosk::lanes {

// The table of per-target kernels must be defined in a single pass, hence HWY_ONCE.
HWY_EXPORT(arctangentSeriesColumns);

void arctangentSeriesInLanes(bool arcsine, const double* x, SeriesColumns results,
                             std::size_t count) {
    HWY_DYNAMIC_DISPATCH(arctangentSeriesColumns)(arcsine, x, results, count);
}

}  // namespace varnosk::lanes
#endif
