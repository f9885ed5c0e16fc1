#pragma once
// What one element computes, from its operands (doubles, in reading order) to its results.

#include <cstddef>
#include <string_view>

#include "tools/tool_table.h"
#include "varnosk/varnosk.h"

namespace varnosk::python {

// The elements of an array call: column k of `in` holds operand k of `count` elements, column
// k of `out` result k; faults go to `onFault` as the library's array calls hand them over.
using ArrayCompute = void (*)(const Batch& batch, const double* const* in, std::size_t count,
                              double* const* out, const Batch::ElementFaultHandler& onFault);

struct Kernel {
    std::size_t operands;
    std::size_t results;
    void (*compute)(const Batch& batch, const double* in, double* out);
    // The same over columns of elements, through the library's array calls; nullptr for
    // reading alone.
    ArrayCompute computeArrays;
    // The tool's operands and results; nullptr for reading alone.
    const ToolTable* table;
};

inline constexpr std::size_t maxOperands = 4;
inline constexpr std::size_t maxResults = 3;

// A tool of the core's tool table by its name ("gps", "triangle"), or "read" (a text -> its
// stored double); nullptr for another name.
const Kernel* kernelNamed(std::string_view name);

// A number operand of a tool before it is computed with: false when it is a missing value (NaN,
// where `nanIsMissing`); an infinity throws EOverflow, the fault the window gives a field whose
// value leaves the double range.
bool usableNumber(double value, bool nanIsMissing);

// One element of a tool on numbers alone (the ufuncs, the calls on plain numbers): NaN in every
// result where an operand is missing (NaN), the computation's results otherwise. An infinite
// operand and the computation's faults throw.
void computeOnNumbers(const Kernel& kernel, const Batch& batch, const double* in, double* out);

// How often the module has handed elements to the library's array calls, ever: for the tests,
// which show with it that a call took that path.
std::size_t arrayCallElements();
void countArrayCallElements(std::size_t count);

}  // namespace varnosk::python
