#pragma once
// A call's computation, element by element over the broadcast shape in C order (numpy's
// iterator gives the places), as the window computes one press: the operands read in their
// order (texts by the number-entry rule), then the tool. Runs without the interpreter, on one
// thread or split into contiguous parts across several, each in its own floating-point environment
// (varnosk::Batch) with its own domain-error callback; what it reports is in element order whatever
// the threads' finishing order. Each part goes in chunks, so that the calling thread can ask
// between its chunks whether the call is to stop (Ctrl-C), and every other thread stops at its next
// chunk.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "element_positions.h"
#include "kernels.h"
#include "operand.h"

namespace varnosk::python {

// raise: stop at the first element that faults. nan: give NaN for its results and go on.
// collect: as nan, and keep every fault.
enum class FaultPolicy { raise, nan, collect };

// What a NaN operand of a tool is. missing: a missing value, as numpy and pandas have it; every
// result of its element is NaN, with no fault and no domain error. window: a value like any
// other, for the tool to compute with as the window would. Either way an infinite operand is
// the overflow that the window reports for a field of 1E400, and reading passes numbers as they
// are.
enum class NanOperands { missing, window };

struct LoopOptions {
    FaultPolicy policy = FaultPolicy::raise;
    NanOperands nanOperands = NanOperands::missing;
    char decimalSeparator = '.';
    // Forms of text besides the entry rule's that a tool's operand of a kind may take
    // (varnosk-calc's degrees, minutes and seconds); none: the entry rule alone.
    std::optional<double> (*otherForms)(std::string_view text, char decimalSeparator,
                                        OperandKind kind, std::string_view operandName) = nullptr;
    // Hand runs of elements to the library's array calls; false: every element alone, as a
    // reference for them.
    bool arrayCalls = true;
    // Keep each element's domain errors (as faults of class "DomainError"), not only counts.
    bool recordDomainRows = false;
    // Asked on the calling thread between chunks, and while it waits for the other threads:
    // true ends the call with CallInterrupted, once every thread has stopped.
    std::function<bool()> interrupted;
};

// The call ended at the caller's request; its results are incomplete.
struct CallInterrupted {};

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
    std::size_t missingCount = 0;  // elements with a missing operand
    std::optional<Fault> firstFault;
    std::vector<Fault> faults;              // collect only
    std::vector<DomainTally> domainErrors;  // ordered by first element
    std::vector<Fault> domainRows;          // with recordDomainRows: each element's, in order
};

// How many parts a call of `total` elements is split into for `threads` threads.
std::size_t partCount(std::size_t total, unsigned threads);

// Computes the `total` elements of the broadcast shape into `results`, one C-contiguous array of
// that size per result of the kernel; `positions` holds one iterator for each part. With raise,
// the report covers the elements up to the first fault and nothing after it. A thread that
// cannot be started stops the others and throws std::runtime_error (std::bad_alloc where memory
// ran out) once they have all ended.
LoopReport runElementLoop(const Kernel& kernel, const std::vector<Operand>& operands,
                          const std::vector<ElementPositions*>& positions, std::size_t total,
                          const std::vector<double*>& results, const LoopOptions& options);

}  // namespace varnosk::python
