#pragma once
// float64 elements on their way into the library's array calls (Kernel::computeArrays): a block
// split at each element that no array call may see, an operand that is missing or infinite,
// which the caller computes alone, as the element loop always has. The array calls give the
// scalar path's bits, faults and reports for every element they are handed, so only what the
// module itself decides before the tool runs has to stay outside them.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace varnosk::python {

// Elements handed to one array call at most: where the operands or results have to be copied,
// their columns fit a small buffer of the thread's (128 KiB for four operands).
inline constexpr std::size_t arrayCallLength = 4096;

// Whether element k of the operand columns may go into an array call as it is: every operand
// finite, or a NaN where a NaN is a value like any other. Any other element is missing or
// faults with EOverflow before the tool runs (usableNumber).
inline bool arrayReady(const double* const* columns, std::size_t operands, std::size_t k,
                       bool nanIsMissing) {
    for (std::size_t op = 0; op < operands; ++op) {
        const double value = columns[op][k];
        if (!std::isfinite(value) && (nanIsMissing || !std::isnan(value))) {
            return false;
        }
    }
    return true;
}

// Elements [0, count) in order: each longest run of ready ones to run(first, length), each other
// one to alone(k). Either returns false to stop the walk there; false then.
template <class Ready, class Run, class Alone>
bool splitAtUnready(std::size_t count, Ready ready, Run run, Alone alone) {
    std::size_t k = 0;
    while (k < count) {
        const std::size_t first = k;
        while (k < count && ready(k)) {
            ++k;
        }
        if (k > first && !run(first, k - first)) {
            return false;
        }
        if (k < count) {
            if (!alone(k)) {
                return false;
            }
            ++k;
        }
    }
    return true;
}

// Whether `count` doubles at `place`, `step` bytes apart, are an array as an array call reads
// and writes one: contiguous and aligned.
inline bool isArray(const char* place, std::ptrdiff_t step) {
    return step == sizeof(double) && reinterpret_cast<std::uintptr_t>(place) % alignof(double) == 0;
}

// The column of `count` doubles at `place`, `step` bytes apart, copied to `copy`.
inline const double* copiedColumn(const char* place, std::ptrdiff_t step, std::size_t count,
                                  double* copy) {
    for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(copy + k, place + static_cast<std::ptrdiff_t>(k) * step, sizeof(double));
    }
    return copy;
}

// The same column as an array call can read it: in place where it is an array already.
inline const double* columnAt(const char* place, std::ptrdiff_t step, std::size_t count,
                              double* copy) {
    return isArray(place, step) ? reinterpret_cast<const double*>(place)
                                : copiedColumn(place, step, count, copy);
}

// `count` doubles from `from` to `place`, `step` bytes apart.
inline void storeColumn(const double* from, char* place, std::ptrdiff_t step, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(place + static_cast<std::ptrdiff_t>(k) * step, from + k, sizeof(double));
    }
}

// Whether two columns of `count` doubles share a byte.
inline bool overlap(const char* a, std::ptrdiff_t stepA, const char* b, std::ptrdiff_t stepB,
                    std::size_t count) {
    if (count == 0) {
        return false;
    }
    const auto last = static_cast<std::ptrdiff_t>(count - 1);
    const auto span = [last](const char* place, std::ptrdiff_t step) {
        const auto start = reinterpret_cast<std::uintptr_t>(place);
        const auto end = reinterpret_cast<std::uintptr_t>(place + last * step);
        return std::pair{std::min(start, end), std::max(start, end) + sizeof(double)};
    };
    const auto [aLow, aHigh] = span(a, stepA);
    const auto [bLow, bHigh] = span(b, stepB);
    return aLow < bHigh && bLow < aHigh;
}

}  // namespace varnosk::python
