#include "element_loop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "array_runs.h"

namespace varnosk::python {

namespace {

// The largest index serves as "none yet": no element lies beyond it, so the stop test cannot fire,
// and whatever element faults first compares below it.
constexpr std::size_t noElement = std::numeric_limits<std::size_t>::max();

// A thread gets at least this many elements: starting one costs about as much as computing a
// few hundred.
constexpr std::size_t elementsPerThread = 4096;

// Elements between two looks at whether the call is to stop: a few milliseconds of work, so that
// Ctrl-C is answered at once and the look costs nothing beside the computation.
constexpr std::size_t elementsPerChunk = 16384;

// How long the calling thread waits for the others before it asks again whether to stop.
constexpr std::chrono::milliseconds waitBetweenLooks{50};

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
    std::size_t missingCount = 0;
    std::optional<Fault> firstFault;
    std::vector<Fault> faults;
    std::vector<Tally> tallies;
    std::vector<Fault> domainRows;
    bool recordRows = false;
    std::exception_ptr failure;  // anything but a fault of the computation: ends the call

    void domainError(const std::string& text) {
        if (recordRows) {
            domainRows.push_back({current, "DomainError", text});
        }
        auto tally = std::find_if(tallies.begin(), tallies.end(),
                                  [&](const Tally& t) { return t.counted.text == text; });
        if (tally == tallies.end()) {
            tallies.push_back({{text, 0, current}, noElement});
            tally = tallies.end() - 1;
        }
        if (tally->lastElement != current) {
            tally->lastElement = current;
            ++tally->counted.elements;
        }
    }
};

struct Shared {
    const Kernel& kernel;
    const std::vector<Operand>& operands;
    const std::vector<double*>& results;
    const LoopOptions& options;
    // With raise: the first element known to fault; the parts after it stop.
    std::atomic<std::size_t> stopAfter{noElement};
    // Every part stops at its next chunk: the call was interrupted, or a thread failed to start.
    std::atomic<bool> cancelled{false};
    // The parts run by other threads that have ended, for the calling thread's wait.
    std::mutex endedMutex{};
    std::condition_variable endedChanged{};
    std::size_t ended = 0;
};

// A text by the entry rule, or else in one of the other forms its operand takes.
double readText(const Shared& shared, const Batch& batch, std::string_view text, std::size_t op) {
    const char separator = shared.options.decimalSeparator;
    const ToolTable* table = shared.kernel.table;
    if (table == nullptr || shared.options.otherForms == nullptr) {
        return batch.parseNumber(text, separator);
    }
    try {
        return batch.parseNumber(text, separator);
    } catch (const EConvertError&) {
        const OperandRow& row = table->operands[op];
        if (const std::optional<double> value =
                shared.options.otherForms(text, separator, row.kind, row.usageName)) {
            return *value;
        }
        throw;
    }
}

// Reads one element's operands into `in`: false when one of them is missing, and the operands
// after it are not read (the window stops at its first bad field in the same way).
bool readOperands(const Shared& shared, const Batch& batch, const ElementPositions& position,
                  std::string& scratch, double* in) {
    const bool tool = shared.kernel.table != nullptr;
    for (std::size_t op = 0; op < shared.kernel.operands; ++op) {
        const Element element = elementAt(shared.operands[op], position.at(op), scratch);
        if (element.isText) {
            in[op] = readText(shared, batch, element.text, op);
            continue;
        }
        in[op] = element.number;
        if (tool &&
            !usableNumber(element.number, shared.options.nanOperands == NanOperands::missing)) {
            return false;
        }
    }
    return true;
}

// Counts element i's fault and keeps it as the policy says: false where it ends the call.
bool recordFault(Shared& shared, PartRecord& part, std::size_t i, const Exception& fault) {
    Fault record{i, exceptionClassName(fault), fault.message()};
    ++part.faultCount;
    if (!part.firstFault) {
        part.firstFault = record;
    }
    const FaultPolicy policy = shared.options.policy;
    if (policy == FaultPolicy::raise) {
        std::size_t known = shared.stopAfter.load();
        while (i < known && !shared.stopAfter.compare_exchange_weak(known, i)) {
        }
        part.end = i;
        return false;
    }
    if (policy == FaultPolicy::collect) {
        part.faults.push_back(std::move(record));
    }
    return true;
}

// Whether a fault of an earlier part has ended the call before element i.
bool stoppedBefore(const Shared& shared, PartRecord& part, std::size_t i) {
    if (i > shared.stopAfter.load(std::memory_order_relaxed)) {
        part.end = i;
        return true;
    }
    return false;
}

// Element i on its own: `read` fills the operands and says false where one is missing. False
// where its fault ends the call.
template <class Read>
bool computeAlone(Shared& shared, PartRecord& part, const Batch& batch, std::size_t i, Read read) {
    if (stoppedBefore(shared, part, i)) {
        return false;
    }
    part.current = i;
    double in[maxOperands];
    double out[maxResults];
    try {
        if (read(in)) {
            shared.kernel.compute(batch, in, out);
        } else {
            ++part.missingCount;
            std::fill(out, out + shared.kernel.results, std::nan(""));
        }
    } catch (const Exception& fault) {
        if (!recordFault(shared, part, i, fault)) {
            return false;
        }
        std::fill(out, out + shared.kernel.results, std::nan(""));
    }
    for (std::size_t r = 0; r < shared.kernel.results; ++r) {
        shared.results[r][i] = out[r];
    }
    return true;
}

// Thrown by the fault handler of an array call to end the call at a fault.
struct EndsAtFault {};

// How an element read for an array call came out.
enum class ReadState : std::uint8_t { ready, missing, faulted };

// What one thread keeps for its array calls (room for `capacity` elements each, no more than an
// array call takes and no more than the part has): operand columns copied or read, how each
// element read came out, and the columns of a call with its missing elements left out.
struct ArrayScratch {
    explicit ArrayScratch(std::size_t elements)
        : capacity(std::min(elements, arrayCallLength)),
          columns(maxOperands * capacity),
          states(capacity),
          packed(maxOperands * capacity),
          packedResults(maxResults * capacity),
          places(capacity) {}
    double* column(std::size_t op) { return columns.data() + op * capacity; }
    double* packedColumn(std::size_t op) { return packed.data() + op * capacity; }
    double* packedResult(std::size_t r) { return packedResults.data() + r * capacity; }

    std::size_t capacity;
    std::vector<double> columns;
    std::vector<ReadState> states;
    std::vector<std::exception_ptr> faults;
    std::string text;
    std::vector<double> packed;
    std::vector<double> packedResults;
    std::vector<std::size_t> places;
};

// The elements of one array call: element k of the call is element first + place(k) of the
// results, where `places` (if any) lists those it holds.
struct CallElements {
    const double* const* in;
    double* const* out;
    std::size_t count;
    std::size_t first;
    const std::size_t* places;

    std::size_t element(std::size_t k) const { return first + (places ? places[k] : k); }
};

// The array call gives its domain errors in element order but not their elements. An element
// that reported one has a NaN result or faulted, so those are computed again alone, each report
// kept with its element; should they not account for every report, every element is.
void attributeReports(Shared& shared, PartRecord& part, const Batch& batch,
                      const CallElements& call, std::size_t computed, std::size_t reports,
                      std::optional<std::size_t> faultedLast) {
    const Kernel& kernel = shared.kernel;
    std::vector<std::pair<std::size_t, std::string>> found;
    auto again = [&](bool every) {
        found.clear();
        std::size_t current = 0;
        const ScopedDomainErrorCallback kept(
            [&](const std::string& text) { found.emplace_back(current, text); });
        for (std::size_t k = 0; k < computed; ++k) {
            bool nan = k == faultedLast;
            for (std::size_t r = 0; r < kernel.results && !nan; ++r) {
                nan = std::isnan(call.out[r][k]);
            }
            if (!every && !nan) {
                continue;
            }
            double operands[maxOperands];
            double results[maxResults];
            for (std::size_t op = 0; op < kernel.operands; ++op) {
                operands[op] = call.in[op][k];
            }
            current = call.element(k);
            try {
                kernel.compute(batch, operands, results);
            } catch (const Exception&) {
                // Counted already, from the array call.
            }
        }
    };
    again(false);
    if (found.size() != reports) {
        again(true);
    }
    for (const auto& [element, text] : found) {
        part.current = element;
        part.domainError(text);
    }
}

// The elements of `call` through one array call. The number of elements computed, and whether
// a fault ended the call at the last of them.
std::pair<std::size_t, bool> computeInArrays(Shared& shared, PartRecord& part, const Batch& batch,
                                             const CallElements& call) {
    std::size_t reports = 0;
    std::optional<std::size_t> endedAt;
    {
        const ScopedDomainErrorCallback counted([&reports](const std::string&) { ++reports; });
        try {
            shared.kernel.computeArrays(
                batch, call.in, call.count, call.out, [&](std::size_t k, const Exception& fault) {
                    if (!recordFault(shared, part, call.element(k), fault)) {
                        endedAt = k;
                        throw EndsAtFault{};
                    }
                });
        } catch (const EndsAtFault&) {
        }
    }
    const std::size_t computed = endedAt ? *endedAt + 1 : call.count;
    countArrayCallElements(computed);
    if (reports > 0) {
        attributeReports(shared, part, batch, call, computed, reports, endedAt);
    }
    return {computed, endedAt.has_value()};
}

// Elements [first, first + count), their operands in `columns` from `offset` on, none of them
// faulting before the tool: those with a missing operand get NaN results, the others go through
// one array call, in place where none is missing, else packed together. False where a fault
// ends the call.
bool computeWithoutMissing(Shared& shared, PartRecord& part, const Batch& batch,
                           const double* const* columns, const ReadState* states,
                           std::size_t offset, std::size_t first, std::size_t count,
                           ArrayScratch& scratch) {
    if (stoppedBefore(shared, part, first)) {
        return false;
    }
    const Kernel& kernel = shared.kernel;
    const double* in[maxOperands];
    double* out[maxResults];
    std::size_t ready = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (states[offset + k] == ReadState::ready) {
            for (std::size_t op = 0; op < kernel.operands; ++op) {
                scratch.packedColumn(op)[ready] = columns[op][offset + k];
            }
            scratch.places[ready++] = k;
        }
    }
    const bool packed = ready != count;
    for (std::size_t op = 0; op < kernel.operands; ++op) {
        in[op] = packed ? scratch.packedColumn(op) : columns[op] + offset;
    }
    for (std::size_t r = 0; r < kernel.results; ++r) {
        out[r] = packed ? scratch.packedResult(r) : shared.results[r] + first;
    }
    const CallElements call{in, out, ready, first, packed ? scratch.places.data() : nullptr};
    const auto [computed, ended] =
        ready > 0 ? computeInArrays(shared, part, batch, call) : std::pair{std::size_t{0}, false};
    if (!packed) {
        return !ended;
    }
    // The elements before the end of the call: the missing ones among them counted, the
    // computed ones' results put in their places.
    const std::size_t reached = ended ? scratch.places[computed - 1] : count;
    for (std::size_t k = 0; k < reached; ++k) {
        if (states[offset + k] != ReadState::ready) {
            ++part.missingCount;
            for (std::size_t r = 0; r < kernel.results; ++r) {
                shared.results[r][first + k] = std::nan("");
            }
        }
    }
    for (std::size_t k = 0; k < computed - (ended ? 1 : 0); ++k) {
        for (std::size_t r = 0; r < kernel.results; ++r) {
            shared.results[r][call.element(k)] = out[r][k];
        }
    }
    return !ended;
}

// Elements [first, first + count) whose operands are in `columns` and whose states say how
// they came out: array calls between the elements that fault before the tool, which `faulted`
// computes alone. False where a fault ends the call.
template <class Faulted>
bool computeStated(Shared& shared, PartRecord& part, const Batch& batch,
                   const double* const* columns, const ReadState* states, std::size_t first,
                   std::size_t count, ArrayScratch& scratch, Faulted faulted) {
    return splitAtUnready(
        count, [&](std::size_t k) { return states[k] != ReadState::faulted; },
        [&](std::size_t k, std::size_t length) {
            return computeWithoutMissing(shared, part, batch, columns, states, k, first + k, length,
                                         scratch);
        },
        faulted);
}

// Elements [first, first + count) of one run of numpy's iterator, all of them numbers. False
// where a fault ends the call.
bool computeNumberRun(Shared& shared, PartRecord& part, const Batch& batch,
                      const ElementPositions& position, std::size_t first, std::size_t count,
                      ArrayScratch& scratch) {
    const std::size_t operands = shared.kernel.operands;
    const bool nanIsMissing = shared.options.nanOperands == NanOperands::missing;
    const double* columns[maxOperands];
    for (std::size_t op = 0; op < operands; ++op) {
        columns[op] = columnAt(position.at(op), position.step(op), count, scratch.column(op));
    }
    // An operand that is missing or infinite, in the operands' order, as usableNumber has it.
    ReadState* states = scratch.states.data();
    for (std::size_t k = 0; k < count; ++k) {
        states[k] = ReadState::ready;
        if (!arrayReady(columns, operands, k, nanIsMissing)) {
            for (std::size_t op = 0; op < operands && states[k] == ReadState::ready; ++op) {
                const double value = columns[op][k];
                if (std::isinf(value)) {
                    states[k] = ReadState::faulted;
                } else if (std::isnan(value) && nanIsMissing) {
                    states[k] = ReadState::missing;
                }
            }
        }
    }
    return computeStated(shared, part, batch, columns, states, first, count, scratch,
                         [&](std::size_t k) {
                             return computeAlone(shared, part, batch, first + k, [&](double* in) {
                                 for (std::size_t op = 0; op < operands; ++op) {
                                     in[op] = columns[op][k];
                                     if (!usableNumber(in[op], nanIsMissing)) {
                                         return false;
                                     }
                                 }
                                 return true;
                             });
                         });
}

// Elements [first, first + count) read one after the other (texts among the operands), then
// array calls between the elements whose reading faulted, whose fault is the one reading gave.
// False where a fault ends the call.
bool computeRead(Shared& shared, PartRecord& part, const Batch& batch, ElementPositions& position,
                 std::size_t first, std::size_t count, ArrayScratch& scratch) {
    const std::size_t operands = shared.kernel.operands;
    double* columns[maxOperands];
    for (std::size_t op = 0; op < operands; ++op) {
        columns[op] = scratch.column(op);
    }
    std::vector<ReadState>& states = scratch.states;
    std::vector<std::exception_ptr>& faults = scratch.faults;
    faults.clear();
    for (std::size_t k = 0; k < count; ++k, position.advance()) {
        part.current = first + k;
        double in[maxOperands];
        try {
            states[k] = readOperands(shared, batch, position, scratch.text, in)
                            ? ReadState::ready
                            : ReadState::missing;
        } catch (const Exception&) {
            states[k] = ReadState::faulted;
            faults.push_back(std::current_exception());
        }
        for (std::size_t op = 0; op < operands; ++op) {
            columns[op][k] = states[k] == ReadState::ready ? in[op] : 0;
        }
    }
    std::size_t nextFault = 0;
    return computeStated(shared, part, batch, columns, states.data(), first, count, scratch,
                         [&](std::size_t k) {
                             return computeAlone(shared, part, batch, first + k, [&](double*) {
                                 std::rethrow_exception(faults[nextFault++]);
                                 return false;
                             });
                         });
}

// Elements begin to end of the part, as long as no fault before them ends the call: in array
// calls where the kernel has them, else element by element.
void computeElements(Shared& shared, PartRecord& part, const Batch& batch,
                     ElementPositions& position, std::size_t begin, std::size_t end,
                     ArrayScratch& scratch) {
    const Kernel& kernel = shared.kernel;
    if (!shared.options.arrayCalls || kernel.computeArrays == nullptr) {
        for (std::size_t i = begin; i < end; ++i, position.advance()) {
            if (!computeAlone(shared, part, batch, i, [&](double* in) {
                    return readOperands(shared, batch, position, scratch.text, in);
                })) {
                return;
            }
        }
        return;
    }
    const bool numbers =
        std::all_of(shared.operands.begin(), shared.operands.end(),
                    [](const Operand& operand) { return operand.kind == Operand::Kind::numbers; });
    for (std::size_t i = begin; i < end;) {
        std::size_t count = std::min(end - i, scratch.capacity);
        bool goesOn;
        if (numbers) {
            count = std::min(count, position.runLeft());
            if (count == 0) {
                throw std::logic_error("numpy's iterator ended before its range");
            }
            goesOn = computeNumberRun(shared, part, batch, position, i, count, scratch);
            position.advanceBy(count);
        } else {
            goesOn = computeRead(shared, part, batch, position, i, count, scratch);
        }
        if (!goesOn) {
            return;
        }
        i += count;
    }
}

// The part chunk by chunk. `look` is the calling thread's question between chunks; the others
// pass none and stop when it has cancelled the call.
void computePart(Shared& shared, PartRecord& part, ElementPositions& position,
                 const std::function<bool()>* look) {
    const ScopedDomainErrorCallback reports(
        [&part](const std::string& text) { part.domainError(text); });
    const Batch batch;
    ArrayScratch scratch(part.end - part.begin);
    const std::size_t end = part.end;
    position.seek(part.begin, end);
    for (std::size_t chunk = part.begin; chunk < end; chunk += elementsPerChunk) {
        // Not before the first: a short call pays nothing for the question.
        if (chunk != part.begin && look != nullptr && *look && (*look)()) {
            shared.cancelled.store(true);
            throw CallInterrupted{};
        }
        if (shared.cancelled.load(std::memory_order_relaxed)) {
            return;
        }
        computeElements(shared, part, batch, position, chunk,
                        std::min(end, chunk + elementsPerChunk), scratch);
        if (part.end != end) {
            return;  // stopped at a fault
        }
    }
}

void runPart(Shared& shared, PartRecord& part, ElementPositions& position) {
    try {
        computePart(shared, part, position, nullptr);
    } catch (...) {
        part.failure = std::current_exception();
        shared.cancelled.store(true);
        shared.stopAfter.store(0);
    }
    const std::lock_guard lock(shared.endedMutex);
    ++shared.ended;
    shared.endedChanged.notify_all();
}

// Waits for the parts of the other threads, asking between looks whether to stop.
void awaitOthers(Shared& shared, std::size_t others) {
    std::unique_lock lock(shared.endedMutex);
    while (shared.ended < others) {
        if (shared.endedChanged.wait_for(lock, waitBetweenLooks) == std::cv_status::timeout &&
            shared.ended < others && shared.options.interrupted) {
            lock.unlock();
            if (shared.options.interrupted()) {
                shared.cancelled.store(true);
                throw CallInterrupted{};
            }
            lock.lock();
        }
    }
}

// The workers, joined whatever ends the call: none outlives it.
class Workers {
  public:
    explicit Workers(Shared& shared) : shared_(shared) {}
    ~Workers() {
        shared_.cancelled.store(shared_.cancelled.load() || std::uncaught_exceptions() > 0);
        for (std::thread& worker : threads_) {
            worker.join();
        }
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void start(std::vector<PartRecord>& parts, const std::vector<ElementPositions*>& positions) {
        threads_.reserve(parts.size() - 1);
        for (std::size_t k = 1; k < parts.size(); ++k) {
            try {
                threads_.emplace_back(runPart, std::ref(shared_), std::ref(parts[k]),
                                      std::ref(*positions[k]));
            } catch (const std::system_error& error) {
                shared_.cancelled.store(true);
                throw std::runtime_error("threads could not be started: " + std::to_string(k - 1) +
                                         " of the " + std::to_string(parts.size() - 1) +
                                         " wanted were running when the system refused another (" +
                                         error.what() + ")");
            }
        }
    }

  private:
    Shared& shared_;
    std::vector<std::thread> threads_;
};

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

std::size_t partCount(std::size_t total, unsigned threads) {
    if (total == 0) {
        return 1;
    }
    return std::clamp<std::size_t>(
        std::min<std::size_t>(threads, (total + elementsPerThread - 1) / elementsPerThread), 1,
        total);
}

LoopReport runElementLoop(const Kernel& kernel, const std::vector<Operand>& operands,
                          const std::vector<ElementPositions*>& positions, std::size_t total,
                          const std::vector<double*>& results, const LoopOptions& options) {
    const FaultPolicy policy = options.policy;
    LoopReport report;
    if (total == 0) {
        return report;
    }
    const std::size_t partsWanted = positions.size();
    if (partsWanted == 0 || partsWanted > total) {
        throw std::invalid_argument(
            "runElementLoop: one iterator a part, and no more than elements");
    }
    std::vector<PartRecord> parts(partsWanted);
    for (PartRecord& part : parts) {
        part.recordRows = options.recordDomainRows;
    }
    for (std::size_t k = 0; k < partsWanted; ++k) {
        parts[k].begin = total / partsWanted * k + std::min(k, total % partsWanted);
        parts[k].end = parts[k].begin + total / partsWanted + (k < total % partsWanted ? 1 : 0);
    }
    Shared shared{kernel, operands, results, options};
    {
        Workers workers(shared);
        workers.start(parts, positions);
        try {
            computePart(shared, parts[0], *positions[0], &options.interrupted);
        } catch (const CallInterrupted&) {
            throw;
        } catch (...) {
            parts[0].failure = std::current_exception();
            shared.cancelled.store(true);
        }
        awaitOthers(shared, partsWanted - 1);
    }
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
        report.missingCount += part.missingCount;
        if (part.firstFault && !report.firstFault) {
            report.firstFault = part.firstFault;
        }
        report.faults.insert(report.faults.end(), part.faults.begin(), part.faults.end());
        report.domainRows.insert(report.domainRows.end(), part.domainRows.begin(),
                                 part.domainRows.end());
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
