#pragma once
// A call's computation, element by element over the broadcast shape in C order, as the window
// computes one press: the operands read in their order (texts by the number-entry rule), then
// the tool. Runs without the interpreter, on one thread or split into contiguous parts across
// several, each in its own floating-point environment (varnosk::Batch) with its own
// domain-error callback; what it reports is in element order whatever the threads' finishing
// order.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kernels.h"
#include "operand.h"

namespace varnosk::python {

// raise: stop at the first element that faults. nan: give NaN for its results and go on.
// collect: as nan, and keep every fault.
enum class FaultPolicy { raise, nan, collect };

struct Fault {
    std::size_t index;       // in C order over the broadcast shape
    std::string errorClass;  // the core's class: "EConvertError", "EOverflow", ...
    std::string message;     // the window's message
};

// The elements whose computation reported one domain-error text ("asin: DOMAIN error").
struct DomainTally {
    std::string text;
    std::size_t elements = 0;
    std::size_t first = 0;
};

struct LoopReport {
    std::size_t faultCount = 0;
    std::optional<Fault> firstFault;
    std::vector<Fault> faults;              // collect only
    std::vector<DomainTally> domainErrors;  // ordered by first element
};

// Computes every element of `shape` (the operands' strides already broadcast to it) into
// `results`, one C-contiguous array of the shape's size per result of the kernel. With raise,
// the report covers the elements up to the first fault and nothing after it.
LoopReport runElementLoop(const Kernel& kernel, const std::vector<Operand>& operands,
                          const std::vector<std::vector<std::ptrdiff_t>>& strides,
                          const std::vector<std::ptrdiff_t>& shape,
                          const std::vector<double*>& results, FaultPolicy policy, unsigned threads,
                          char decimalSeparator);

}  // namespace varnosk::python
