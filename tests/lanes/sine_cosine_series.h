#pragma once
// The sine's or cosine's series in lanes (lane_sine_cosine-inl.h) before its rounding, on the
// instruction set the processor has chosen, so that the tests can check its bound directly.

#include <cstddef>
#include <cstdint>

namespace varnosk::lanes {

// value_hi[i] + value_lo[i] within bound[i] of sin x[i] or cos x[i] where covered[i] is 1;
// computed on every target, whether or not its rounded functions use the series.
void sineOrCosineSeriesInLanes(bool cosine, const double* x, double* valueHi, double* valueLo,
                               double* bound, std::uint8_t* covered, std::size_t count);

}  // namespace varnosk::lanes
