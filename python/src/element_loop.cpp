/*
 * Applies a kernel to each element of a shape, splitting the elements in C order into contiguous
 * parts that run on the calling thread and, when there is enough work, on others. Each part walks
 * its operands by byte or item offsets kept incrementally, writes results at the element's own
 * index, and records faults and domain errors privately. Parts share one atomic, which lets a
 * fault or failure in one stop the others early. After the joins, the records are merged in
 * element order, so that the report does not depend on which thread ran first.
 */
#include "element_loop.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

namespace varnosk::python {

namespace {

// The largest index serves as "none yet": no element lies beyond it, so the stop test cannot fire,
// and whatever element faults first compares below it.
constexpr std::size_t noElement = std::numeric_limits<std::size_t>::max();

// A thread gets at least this many elements: starting one costs about as much as computing a
// few hundred.
constexpr std::size_t elementsPerThread = 4096;

// The offset of each operand at a position of the shape, moved one element at a time in C order.
class Odometer {
  public:
    // Splits start into digits, last dimension fastest. For shape {2, 3} and strides {24, 8},
    // start 4 gives digits (1, 1) and offset 32. An extent of zero would divide by zero;
    // runElementLoop returns before that. The shape and strides are held by reference and must
    // outlive the object.
    Odometer(const std::vector<std::ptrdiff_t>& shape,
             const std::vector<std::vector<std::ptrdiff_t>>& strides, std::size_t start)
        : shape_(shape), strides_(strides), digits_(shape.size(), 0), offsets_(strides.size(), 0) {
        for (std::size_t d = shape.size(); d-- > 0;) {
            const auto extent = static_cast<std::size_t>(shape[d]);
            digits_[d] = static_cast<std::ptrdiff_t>(start % extent);
            start /= extent;
            for (std::size_t op = 0; op < strides.size(); ++op) {
                offsets_[op] += digits_[d] * strides[op][d];
            }
        }
    }

    std::ptrdiff_t offset(std::size_t operand) const { return offsets_[operand]; }

    void advance() {
        for (std::size_t d = shape_.size(); d-- > 0;) {
            ++digits_[d];
            for (std::size_t op = 0; op < strides_.size(); ++op) {
                offsets_[op] += strides_[op][d];
            }
            // The first dimension never wraps: after the last element its digit equals the extent,
            // and the offsets are not to be used.
            if (digits_[d] < shape_[d] || d == 0) {
                return;
            }
            // Carry: takes back the whole dimension before the next one steps. With strides {24,
            // 8} and shape {2, 3}, offset 16 goes to 24, back to 0, then to 24 for the next row.
            for (std::size_t op = 0; op < strides_.size(); ++op) {
                offsets_[op] -= shape_[d] * strides_[op][d];
            }
            digits_[d] = 0;
        }
    }

  private:
    const std::vector<std::ptrdiff_t>& shape_;
    const std::vector<std::vector<std::ptrdiff_t>>& strides_;
    std::vector<std::ptrdiff_t> digits_;
    std::vector<std::ptrdiff_t> offsets_;
};

struct Tally {
    DomainTally counted;
    // The element last counted for this text, so that a text reported several times by one element
    // counts once.
    std::size_t lastElement = noElement;
};

// What one thread saw of its part, begin to end.
struct PartRecord {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t current = 0;
    std::size_t faultCount = 0;
    std::optional<Fault> firstFault;
    std::vector<Fault> faults;
    std::vector<Tally> tallies;
    std::exception_ptr failure;  // anything but a fault of the computation: ends the call

    void domainError(const std::string& text) {
        auto tally = std::find_if(tallies.begin(), tallies.end(),
                                  [&](const Tally& t) { return t.counted.text == text; });
        if (tally == tallies.end()) {
            // Starts at zero elements with noElement as the last one, so the test below counts the
            // current element, even element 0. The iterator is taken anew because push_back may
            // invalidate it.
            tallies.push_back({{text, 0, current}, noElement});
            tally = tallies.end() - 1;
        }
        if (tally->lastElement != current) {
            tally->lastElement = current;
            ++tally->counted.elements;
        }
    }
};

// What all parts use at once. Only stopAfter and the result arrays are written, the latter without
// locks since no two parts own the same index.
struct Shared {
    const Kernel& kernel;
    const std::vector<Operand>& operands;
    const std::vector<std::vector<std::ptrdiff_t>>& strides;
    const std::vector<std::ptrdiff_t>& shape;
    const std::vector<double*>& results;
    FaultPolicy policy;
    char decimalSeparator;
    // With raise: the first element known to fault; the parts after it stop.
    std::atomic<std::size_t> stopAfter{noElement};
};

void computePart(Shared& shared, PartRecord& part) {
    const ScopedDomainErrorCallback reports(
        [&part](const std::string& text) { part.domainError(text); });
    const Batch batch;
    std::string scratch;
    double in[maxOperands];
    double out[maxResults];
    Odometer position(shared.shape, shared.strides, part.begin);
    for (std::size_t i = part.begin; i < part.end; ++i, position.advance()) {
        // A stale value only costs some extra elements, which the merge discards, so relaxed order
        // is enough. The comparison is strict: elements before the known fault must still run, as
        // one of them may fault earlier.
        if (i > shared.stopAfter.load(std::memory_order_relaxed)) {
            break;
        }
        // Set before any work on the element, since domainError files its reports under it.
        part.current = i;
        try {
            for (std::size_t op = 0; op < shared.kernel.operands; ++op) {
                const Element element =
                    elementAt(shared.operands[op], position.offset(op), scratch);
                in[op] = element.isText ? batch.parseNumber(element.text, shared.decimalSeparator)
                                        : element.number;
            }
            shared.kernel.compute(batch, in, out);
        } catch (const Exception& fault) {
            Fault record{i, exceptionClassName(fault), fault.message()};
            ++part.faultCount;
            if (!part.firstFault) {
                // A copy, because the collect policy moves the record away below.
                part.firstFault = record;
            }
            if (shared.policy == FaultPolicy::raise) {
                std::size_t known = shared.stopAfter.load();
                // Lowers stopAfter to i unless an earlier element is already there; a failed
                // exchange reloads known. If faults at 9000 and 5000 race, 5000 remains in either
                // order.
                while (i < known && !shared.stopAfter.compare_exchange_weak(known, i)) {
                }
                break;
            }
            if (shared.policy == FaultPolicy::collect) {
                part.faults.push_back(std::move(record));
            }
            // Replaces whatever the kernel left in out, perhaps from the element before, so a
            // faulted element yields NaN in every result.
            std::fill(out, out + shared.kernel.results, std::nan(""));
        }
        for (std::size_t r = 0; r < shared.kernel.results; ++r) {
            shared.results[r][i] = out[r];
        }
    }
}

void runPart(Shared& shared, PartRecord& part) {
    try {
        computePart(shared, part);
    } catch (...) {
        // An exception leaving a thread's function would end the process, so it is kept for the
        // calling thread to rethrow. Storing 0 makes the other parts stop at their next element.
        part.failure = std::current_exception();
        shared.stopAfter.store(0);
    }
}

void addTallies(std::vector<DomainTally>& into, const std::vector<Tally>& tallies) {
    for (const Tally& tally : tallies) {
        auto same = std::find_if(into.begin(), into.end(), [&](const DomainTally& t) {
            return t.text == tally.counted.text;
        });
        if (same == into.end()) {
            into.push_back(tally.counted);
        } else {
            same->elements += tally.counted.elements;
            same->first = std::min(same->first, tally.counted.first);
        }
    }
}

}  // namespace

LoopReport runElementLoop(const Kernel& kernel, const std::vector<Operand>& operands,
                          const std::vector<std::vector<std::ptrdiff_t>>& strides,
                          const std::vector<std::ptrdiff_t>& shape,
                          const std::vector<double*>& results, FaultPolicy policy, unsigned threads,
                          char decimalSeparator) {
    std::size_t total = 1;
    for (const std::ptrdiff_t extent : shape) {
        total *= static_cast<std::size_t>(extent);
    }
    LoopReport report;
    if (total == 0) {
        return report;
    }
    // Rounds the thread count up from the work, within the caller's limit: 10000 elements and 8
    // threads give 3 parts. The lower bound keeps one part when threads is 0.
    const std::size_t partCount = std::clamp<std::size_t>(
        std::min<std::size_t>(threads, (total + elementsPerThread - 1) / elementsPerThread), 1,
        total);
    std::vector<PartRecord> parts(partCount);
    for (std::size_t k = 0; k < partCount; ++k) {
        // The first total % partCount parts take one element more. 10000 in 3 parts gives 0 to
        // 3334, 3334 to 6667 and 6667 to 10000, without gap or overlap.
        parts[k].begin = total / partCount * k + std::min(k, total % partCount);
        parts[k].end = parts[k].begin + total / partCount + (k < total % partCount ? 1 : 0);
    }
    Shared shared{kernel, operands, strides, shape, results, policy, decimalSeparator};
    if (partCount == 1) {
        runPart(shared, parts[0]);
    } else {
        std::vector<std::thread> workers;
        workers.reserve(partCount - 1);
        for (std::size_t k = 1; k < partCount; ++k) {
            workers.emplace_back(runPart, std::ref(shared), std::ref(parts[k]));
        }
        runPart(shared, parts[0]);
        // The records have no locks of their own; joining is what makes them readable here.
        for (std::thread& worker : workers) {
            worker.join();
        }
    }
    // Failures are looked for before any merging: parts stopped by one are incomplete, so no
    // report is made. The lowest part's exception wins if several failed.
    for (const PartRecord& part : parts) {
        if (part.failure) {
            std::rethrow_exception(part.failure);
        }
    }
    // The parts in element order. With raise, the first part that faulted stopped at its fault,
    // and the parts after it count for nothing.
    for (const PartRecord& part : parts) {
        addTallies(report.domainErrors, part.tallies);
        report.faultCount += part.faultCount;
        if (part.firstFault && !report.firstFault) {
            report.firstFault = part.firstFault;
        }
        report.faults.insert(report.faults.end(), part.faults.begin(), part.faults.end());
        if (policy == FaultPolicy::raise && part.firstFault) {
            report.faultCount = 1;
            break;
        }
    }
    std::sort(report.domainErrors.begin(), report.domainErrors.end(),
              [](const DomainTally& a, const DomainTally& b) { return a.first < b.first; });
    return report;
}

}  // namespace varnosk::python
