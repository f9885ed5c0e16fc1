/*
 * Runs one case through runToolCommand() and writes its trace lines or its JSON object. compute()
 * turns the core's exceptions into a CaseOutcome, which leaves the form of an error to the caller.
 * appendJson() reads the trace_ that compute() filled, so it has to follow the compute() of the
 * same case.
 */
#include "case_output.h"

#include "degrees_minutes_seconds.h"
#include "json_lines.h"
#include "tools/front_end.h"
#include "trace_lines.h"

namespace varnosk::cli {

CaseOutput::CaseOutput(const ToolCommand& tool, char decimalSeparator, OutputOptions options)
    : tool_(tool), reading_(commandOperandReading(decimalSeparator)), options_(options) {
    if (options_.trace) {
        tool_.recordConstants(constants_);
    }
}

CaseOutcome CaseOutput::compute(std::span<const std::string_view> operands, std::string& out) {
    // JSON wants the record as well: the stored operands and the domain errors come from it.
    const bool recorded = options_.trace || options_.json;
    CaseOutcome outcome;
    try {
        outcome.results = recorded ? runToolCommand(tool_, operands, reading_, trace_)
                                   : runToolCommand(tool_, operands, reading_);
    } catch (const Exception& failure) {
        outcome.errorClass = exceptionClassName(failure);
        outcome.message = errorBoxText(failure.message());
    }
    // Reached after a caught failure too, so the trace stands before the caller's error line. The
    // constants go out once, ahead of the first case computed.
    if (options_.trace && !options_.json) {
        if (!constantsWritten_) {
            appendTraceLines(out, constants_);
            constantsWritten_ = true;
        }
        appendTraceLines(out, trace_);
    }
    return outcome;
}

void CaseOutput::appendJson(std::string& out, std::span<const std::string_view> operands,
                            const CaseOutcome& outcome,
                            std::optional<unsigned long long> line) const {
    JsonCase jsonCase{tool_, line, operands, trace_};
    if (outcome.results) {
        // Points into `outcome`, which outlives the appendJsonCase() call below.
        jsonCase.results = &*outcome.results;
    } else {
        jsonCase.errorClass = outcome.errorClass;
        jsonCase.errorMessage = outcome.message;
    }
    if (options_.trace) {
        jsonCase.constants = &constants_;
    }
    appendJsonCase(out, jsonCase);
}

void CaseOutput::appendJsonNoCase(std::string& out, unsigned long long line,
                                  std::string_view message) const {
    // An empty trace, because trace_ may still hold the steps of an earlier case.
    const StepTrace nothing;
    JsonCase jsonCase{tool_, line, {}, nothing};
    // No error class is set: the batch's own messages, such as a wrong field count, come from no
    // exception.
    jsonCase.errorMessage = message;
    if (options_.trace) {
        jsonCase.constants = &constants_;
    }
    appendJsonCase(out, jsonCase);
}

}  // namespace varnosk::cli
