#pragma once
// What one element computes, from its operands (doubles, in reading order) to its results.

#include <cstddef>
#include <string_view>

#include "varnosk/varnosk.h"

namespace varnosk::python {

struct Kernel {
    std::size_t operands;
    std::size_t results;
    void (*compute)(const Batch& batch, const double* in, double* out);
};

inline constexpr std::size_t maxOperands = 4;
inline constexpr std::size_t maxResults = 3;

// "gps" (lat1, lon1, lat2, lon2 -> distance, bearing), "triangle" (a, b, angle -> c, B, C),
// "read" (a text -> its stored double); nullptr for another name.
const Kernel* kernelNamed(std::string_view name);

}  // namespace varnosk::python
