#include "tool_command.h"

#include <stdexcept>

#include "gps.h"
#include "numeric/domain_error_hook.h"
#include "numeric/math_functions.h"
#include "numeric/number_text.h"
#include "triangle.h"

namespace varnosk {

// Nothing here checks for room: at most `capacity` values may be appended to one object. The
// static_assert on the result counts below holds the two tools to that.
void ResultTexts::append(double value, char decimalSeparator) {
    char* start = texts_[count_].data();
    // floatToText() returns the end of what it wrote, so the length is the distance from the
    // start, and readers rely on it rather than on a terminator.
    lengths_[count_] =
        static_cast<std::size_t>(floatToText(value, decimalSeparator, start) - start);
    values_[count_] = value;
    ++count_;
}

// Adds to whatever `out` already holds. Two results with a comma give "first,second", with no
// separator at the end; no results add nothing.
void ResultTexts::appendTo(std::string& out, char fieldSeparator) const {
    for (std::size_t k = 0; k < count_; ++k) {
        if (k > 0) {
            out += fieldSeparator;
        }
        out.append(texts_[k].data(), lengths_[k]);
    }
}

namespace {

// A text that the entry rule has just rejected, read in one of the other forms that `reading`
// knows. Called from the handler: for a text in none of them the entry rule's EConvertError goes
// on.
double inOtherForm(std::string_view text, const OperandReading& reading, OperandKind kind,
                   std::string_view name) {
    const std::optional<double> other =
        reading.otherForms(text, reading.decimalSeparator, kind, name);
    if (!other) {
        // A bare throw passes on the exception being handled, with its own type and message.
        // Outside a handler it would end the program through std::terminate.
        throw;
    }
    return *other;
}

// The entry rule: the text's extended value, stored as a double. A text that it rejects may be
// in one of the other forms that `reading` knows; their value is stored as it is read.
template <class Steps>
double readOperand(Steps& steps, std::string_view name, std::string_view text,
                   const OperandReading& reading, OperandKind kind) {
    const char separator = reading.decimalSeparator;
    if constexpr (!Steps::records) {
        // Nothing to record between the two roundings: the entry rule in one piece.
        try {
            return readNumber(text, separator);
        } catch (const EConvertError&) {
            if (reading.otherForms == nullptr) {
                throw;
            }
            return inOtherForm(text, reading, kind, name);
        }
    } else {
        steps.text(name, text);
        extended value;
        try {
            // A rejected text throws before record() is reached, so no extended value is recorded
            // for it and another form leaves just its text and its double in the trace.
            value = steps.step(name).record(textToFloat(text, separator));
        } catch (const EConvertError&) {
            if (reading.otherForms == nullptr) {
                throw;
            }
            return steps.step(name).record(inOtherForm(text, reading, kind, name));
        }
        // Outside the try on purpose of scope: an exception from this rounding is not taken for a
        // rejected text, so no other form is tried. The name is already set, so the fault is
        // recorded at this operand.
        return steps.step(name).record(store(value));
    }
}

// Every operand of `table`, read and stored in reading order under the section "operand". The
// computation that takes them names their count; a table of another count is a fault of ours.
template <std::size_t count, class Steps>
std::array<double, count> readOperands(const ToolTable& table,
                                       std::span<const std::string_view> texts,
                                       const OperandReading& reading, Steps& steps) {
    if (table.operands.size() != count) {
        throw std::logic_error(std::string(table.name) + "'s table and computation differ");
    }
    steps.section("operand");
    std::array<double, count> values;
    for (std::size_t k = 0; k < count; ++k) {
        const OperandRow& operand = table.operands[k];
        values[k] = readOperand(steps, operand.usageName, texts[k], reading, operand.kind);
    }
    return values;
}

template <class Steps>
ResultTexts runGps(std::span<const std::string_view> texts, const OperandReading& reading,
                   Steps& steps) {
    const auto [lat1, lon1, lat2, lon2] = readOperands<4>(gpsTable(), texts, reading, steps);
    const GpsSolution solution = gpsSteps(lat1, lon1, lat2, lon2, steps);
    ResultTexts results;
    results.append(solution.distance, reading.decimalSeparator);
    results.append(solution.bearing, reading.decimalSeparator);
    return results;
}

template <class Steps>
ResultTexts runTriangle(std::span<const std::string_view> texts, const OperandReading& reading,
                        Steps& steps) {
    const auto [a, b, angleA] = readOperands<3>(triangleTable(), texts, reading, steps);
    const TriangleSolution solution = triangleSteps(a, b, angleA, steps);
    ResultTexts results;
    results.append(solution.c, reading.decimalSeparator);
    results.append(solution.angleB, reading.decimalSeparator);
    results.append(solution.angleC, reading.decimalSeparator);
    return results;
}

static_assert(ResultTexts::textCapacity == floatTextCapacity);

// In the order of toolTables(), which the page numbers the tools by.
const std::array<ToolCommand, 2>& commands() {
    static const std::array<ToolCommand, 2> all{{
        {gpsTable(), runGps<NoSteps>, runGps<StepTrace>, recordGpsConstants},
        {triangleTable(), runTriangle<NoSteps>, runTriangle<StepTrace>, recordTriangleConstants},
    }};
    return all;
}

void checkOperandCount(const ToolCommand& command, std::span<const std::string_view> operandTexts) {
    const std::size_t count = command.table.operands.size();
    if (operandTexts.size() != count) {
        throw std::invalid_argument(std::string(command.table.name) + " takes " +
                                    std::to_string(count) + " operand texts");
    }
}

}  // namespace

bool readsAsNumber(std::string_view text, char decimalSeparator) {
    try {
        textToFloat(text, decimalSeparator);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts, char decimalSeparator) {
    // Leaves otherForms null, so the entry rule alone decides what is a number.
    return runToolCommand(command, operandTexts, OperandReading{decimalSeparator});
}

ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts,
                           const OperandReading& reading) {
    checkOperandCount(command, operandTexts);
    NoSteps steps;
    return command.compute(operandTexts, reading, steps);
}

ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts,
                           const OperandReading& reading, StepTrace& trace) {
    checkOperandCount(command, operandTexts);
    trace.clear();
    // Each domain error is recorded at its step, then goes where it would without the trace.
    const ScopedDomainErrorHook domainErrors(
        [&trace](const std::string& text) { trace.domainError(text); }, EarlierHook::passedOn);
    try {
        return command.computeTraced(operandTexts, reading, trace);
    } catch (const Exception& failure) {
        trace.fault(failure);
        throw;
    }
}

const ToolCommand& gpsCommand() {
    return commands()[0];
}

const ToolCommand& triangleCommand() {
    return commands()[1];
}

std::span<const ToolCommand> toolCommands() {
    return commands();
}

const ToolCommand* findToolCommand(std::string_view name) {
    for (const ToolCommand& command : commands()) {
        if (command.table.name == name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace varnosk
