#pragma once
// One case of varnosk-calc, one-shot or a batch line: computed, and written as the options ask.
//
// Plain, a case gives its result line (or its failure). With --trace, the lines of its steps come
// before that line, and the constants before the first case of the run. With --json, the case is
// one JSON object instead (json_lines.h), its steps inside it with --trace. Failures and
// domain-error reports go to standard error in every mode, as the caller writes them.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/step_trace.h"
#include "tools/tool_command.h"

namespace varnosk::cli {

struct OutputOptions {
    bool trace = false;
    bool json = false;
    // A plain batch computes a block of cases at a time through the array calls; off, case by
    // case through the step, which gives the same bytes (the tests compare the two).
    bool arrays = true;
};

struct CaseOutcome {
    std::optional<ResultTexts> results;  // none after a failure
    std::string_view errorClass;         // of the failure: "EConvertError"...
    std::string message;                 // the failure's message as an error box shows it
};

class CaseOutput {
  public:
    CaseOutput(const ToolCommand& tool, char decimalSeparator, OutputOptions options);

    bool json() const { return options_.json; }

    // Computes a case from its operand texts. With --trace and without --json, appends its trace
    // lines to `out` (after the constants, at the first case).
    CaseOutcome compute(std::span<const std::string_view> operands, std::string& out);

    // With --json: appends the object of the case just computed.
    void appendJson(std::string& out, std::span<const std::string_view> operands,
                    const CaseOutcome& outcome, std::optional<unsigned long long> line) const;

    // With --json: appends the object of a batch line that is no case, and the reason.
    void appendJsonNoCase(std::string& out, unsigned long long line,
                          std::string_view message) const;

  private:
    const ToolCommand& tool_;
    OperandReading reading_;
    OutputOptions options_;
    StepTrace trace_;
    StepTrace constants_;
    bool constantsWritten_ = false;
};

}  // namespace varnosk::cli
