#pragma once
// What one element computes, from its operands (doubles, in reading order) to its results.

#include <cstddef>
#include <string_view>

#include "tools/tool_table.h"
#include "varnosk/varnosk.h"

namespace varnosk::python {

struct Kernel {
    std::size_t operands;
    std::size_t results;
    void (*compute)(const Batch& batch, const double* in, double* out);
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

}  // namespace varnosk::python
