#include "element_loop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace varnosk::python {

namespace {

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

// Elements begin to end of the part, as long as no fault before them ends the call.
void computeElements(Shared& shared, PartRecord& part, const Batch& batch,
                     ElementPositions& position, std::size_t begin, std::size_t end) {
    std::string scratch;
    double in[maxOperands];
    double out[maxResults];
    const FaultPolicy policy = shared.options.policy;
    for (std::size_t i = begin; i < end; ++i, position.advance()) {
        if (i > shared.stopAfter.load(std::memory_order_relaxed)) {
            part.end = i;
            return;
        }
        part.current = i;
        try {
            if (readOperands(shared, batch, position, scratch, in)) {
                shared.kernel.compute(batch, in, out);
            } else {
                ++part.missingCount;
                std::fill(out, out + shared.kernel.results, std::nan(""));
            }
        } catch (const Exception& fault) {
            Fault record{i, exceptionClassName(fault), fault.message()};
            ++part.faultCount;
            if (!part.firstFault) {
                part.firstFault = record;
            }
            if (policy == FaultPolicy::raise) {
                std::size_t known = shared.stopAfter.load();
                while (i < known && !shared.stopAfter.compare_exchange_weak(known, i)) {
                }
                part.end = i;
                return;
            }
            if (policy == FaultPolicy::collect) {
                part.faults.push_back(std::move(record));
            }
            std::fill(out, out + shared.kernel.results, std::nan(""));
        }
        for (std::size_t r = 0; r < shared.kernel.results; ++r) {
            shared.results[r][i] = out[r];
        }
    }
}

// The part chunk by chunk. `look` is the calling thread's question between chunks; the others
// pass none and stop when it has cancelled the call.
void computePart(Shared& shared, PartRecord& part, ElementPositions& position,
                 const std::function<bool()>* look) {
    const ScopedDomainErrorCallback reports(
        [&part](const std::string& text) { part.domainError(text); });
    const Batch batch;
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
                        std::min(end, chunk + elementsPerChunk));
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
