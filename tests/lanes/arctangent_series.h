#pragma once
// The arctangent's and arcsine's series in lanes before their rounding, for the tests of their
// bounds: each element's value hi + lo, its bound and whether the series covers its argument, with
// the instruction set Highway chose (or the test forced).

#include <cstddef>
#include <cstdint>

namespace varnosk::lanes {

struct SeriesColumns {
    double* hi;
    double* lo;
    double* bound;
    std::uint8_t* covered;  // 1 where the series covers the element, else 0
};

// Computed on every target, whether or not its rounded functions use the series.
void arctangentSeriesInLanes(bool arcsine, const double* x, SeriesColumns results,
                             std::size_t count);

}  // namespace varnosk::lanes
