/*
 * Holds a block of cases as columns of doubles and computes them in stretches through the
 * library's array calls. add() fills the operand columns, compute() the result columns and the two
 * report lists, and clear() readies the block for reuse. Each stretch goes through
 * computeInLanes(); when that raises a domain error, computeEachAlone() repeats the stretch to tie
 * each report to its case.
 */
#include "case_columns.h"

#include <algorithm>
#include <stdexcept>

#include "tools/front_end.h"

namespace varnosk::cli {

namespace {

// Cases per array call: a report sends back no more than this many to be computed alone.
constexpr std::size_t stretchLength = 64;

}  // namespace

// The tool is recognised by address: a copy of the object that gpsCommand() or triangleCommand()
// returns is refused.
CaseColumns::CaseColumns(const ToolCommand& tool) {
    if (&tool == &gpsCommand()) {
        tool_ = Tool::gps;
    } else if (&tool == &triangleCommand()) {
        tool_ = Tool::triangle;
    } else {
        throw std::invalid_argument(std::string(tool.table.name) + " has no array call");
    }
    operandCount_ = tool.table.operands.size();
    operands_.assign(operandCount_, std::vector<double>(capacity));
    results_.assign(tool.table.results.size(), std::vector<double>(capacity));
}

std::size_t CaseColumns::add(std::span<const double> stored) {
    // Checked before any column is written, so a refused case leaves the block unchanged.
    if (full() || stored.size() != operandCount_) {
        throw std::logic_error("a case that the block has no room for");
    }
    for (std::size_t k = 0; k < operandCount_; ++k) {
        operands_[k][count_] = stored[k];
    }
    return count_++;
}

void CaseColumns::clear() {
    count_ = 0;
    domainErrors_.clear();
    faults_.clear();
}

void CaseColumns::compute(const Batch& batch) {
    domainErrors_.clear();
    faults_.clear();
    // With 150 cases the stretches start at 0, 64 and 128, and the last is 22 long.
    for (std::size_t start = 0; start < count_; start += stretchLength) {
        const std::size_t length = std::min(stretchLength, count_ - start);
        bool reported = false;
        {
            // Only notes that something was reported; the braces end this hook before
            // computeEachAlone() sets its own.
            const ScopedDomainErrorHook hook([&reported](const std::string&) { reported = true; });
            computeInLanes(batch, start, length);
        }
        if (reported) {
            // The stretch's faults are the last ones found: the second computation finds them
            // again, each after its case's reports.
            while (!faults_.empty() && faults_.back().element >= start) {
                faults_.pop_back();
            }
            computeEachAlone(batch, start, length);
        }
    }
}

void CaseColumns::computeInLanes(const Batch& batch, std::size_t start, std::size_t length) {
    const Batch::ElementFaultHandler onFault = [this, start](std::size_t element,
                                                             const Exception& fault) {
        // The element counts from the stretch's start: element 3 of the stretch at 64 is case 67.
        faults_.push_back({start + element, errorBoxText(fault.message())});
    };
    const auto in = [&](std::size_t k) { return operands_[k].data() + start; };
    const auto out = [&](std::size_t row) { return results_[row].data() + start; };
    switch (tool_) {
        case Tool::gps:
            batch.gps(in(0), in(1), in(2), in(3), length, out(0), out(1), onFault);
            return;
        case Tool::triangle:
            batch.triangle(in(0), in(1), in(2), length, out(0), out(1), out(2), onFault);
            return;
    }
}

void CaseColumns::computeEachAlone(const Batch& batch, std::size_t start, std::size_t length) {
    std::size_t element = start;
    // `element` is held by reference, so each report is filed under the case the loop has reached.
    const ScopedDomainErrorHook hook([this, &element](const std::string& text) {
        domainErrors_.push_back({element, text});
    });
    for (; element < start + length; ++element) {
        try {
            computeAlone(batch, element);
        } catch (const Exception& fault) {
            faults_.push_back({element, errorBoxText(fault.message())});
        }
    }
}

void CaseColumns::computeAlone(const Batch& batch, std::size_t element) {
    const auto in = [&](std::size_t k) { return operands_[k][element]; };
    switch (tool_) {
        case Tool::gps: {
            // A call that throws stores nothing, so faults() must be checked before result() is
            // read. The rows follow the order of the out() columns in computeInLanes().
            const GpsResult result = batch.gps(in(0), in(1), in(2), in(3));
            results_[0][element] = result.distance_m;
            results_[1][element] = result.bearing_deg;
            return;
        }
        case Tool::triangle: {
            const TriangleResult result = batch.triangle(in(0), in(1), in(2));
            results_[0][element] = result.c;
            results_[1][element] = result.angle_B;
            results_[2][element] = result.angle_C;
            return;
        }
    }
}

}  // namespace varnosk::cli
