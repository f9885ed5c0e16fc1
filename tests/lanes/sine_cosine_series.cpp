/*
 * Evaluates the sine or cosine series over arrays, giving each element's two-part value, its bound
 * and a covered flag. The per-target body is compiled for each instruction set, and the exported
 * entry at the end picks one at run time.
 */
#include "lanes/sine_cosine_series.h"

// Compiled once per instruction set, like the core's lanes (lane_arithmetic.cpp).
#undef HWY_TARGET_INCLUDE
// The path must lead back to this very file, because foreach_target.h includes it again for each
// further target.
#define HWY_TARGET_INCLUDE "lanes/sine_cosine_series.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "numeric/lanes/lane_sine_cosine-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {

void seriesColumns(bool cosine, const double* x, double* valueHi, double* valueLo, double* bound,
                   std::uint8_t* covered, std::size_t count) {
    using D = hn::ScalableTag<double>;
    const D d;
    const std::size_t lanes = hn::Lanes(d);
    // With 4 lanes and a count of 10, this loop handles elements 0 to 7 and the tail 8 and 9, so
    // no load or store passes the arrays' end.
    for (std::size_t i = 0; i + lanes <= count; i += lanes) {
        const SeriesValue<D> series = sineOrCosineSeries(d, cosine, hn::LoadU(d, x + i));
        hn::StoreU(series.value.hi, d, valueHi + i);
        hn::StoreU(series.value.lo, d, valueLo + i);
        hn::StoreU(series.bound, d, bound + i);
        alignas(64) double flags[HWY_MAX_BYTES / sizeof(double)];
        hn::Store(hn::IfThenElseZero(series.covered, hn::Set(d, 1.0)), d, flags);
        for (std::size_t j = 0; j < lanes; ++j) {
            covered[i + j] = flags[j] != 0.0 ? 1 : 0;
        }
    }
    // The tail, one element at a time through the first lane.
    for (std::size_t i = count - count % lanes; i < count; ++i) {
        // Set fills all lanes with the same x, so AllTrue below answers for this one element.
        const SeriesValue<D> series = sineOrCosineSeries(d, cosine, hn::Set(d, x[i]));
        valueHi[i] = hn::GetLane(series.value.hi);
        valueLo[i] = hn::GetLane(series.value.lo);
        bound[i] = hn::GetLane(series.bound);
        covered[i] = hn::AllTrue(d, series.covered) ? 1 : 0;
    }
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace varnosk::lanes {

HWY_EXPORT(seriesColumns);

void sineOrCosineSeriesInLanes(bool cosine, const double* x, double* valueHi, double* valueLo,
                               double* bound, std::uint8_t* covered, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(seriesColumns)(cosine, x, valueHi, valueLo, bound, covered, count);
}

}  // namespace varnosk::lanes
#endif
