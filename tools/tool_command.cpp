/*
 * Binds the two tools to their operand names, form fields and computations in one constant table,
 * and runs a tool from its operand texts to its result texts. runToolCommand() checks the number
 * of texts, then calls through the table to a run function, which reads the operands in order,
 * computes, and formats the results last. The run functions are templates over the recorder, so
 * the traced and untraced paths share their code. A traced run also wraps the thread's
 * domain-error hook for its duration and restores it on every way out.
 */
#include "tool_command.h"

#include <stdexcept>
#include <utility>

#include "gps.h"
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

// The form's components that the tools are bound to, by their names in the form description
// (resources/Unit1.ui).
constexpr std::string_view gpsButton = "Button1";
constexpr std::string_view startLatitudeField = "Edit1";
constexpr std::string_view startLongitudeField = "Edit2";
// The numbering does not follow the reading order: the end point's fields are Edit11 and Edit12,
// while Edit3 and Edit4 take the results.
constexpr std::string_view endLatitudeField = "Edit11";
constexpr std::string_view endLongitudeField = "Edit12";
constexpr std::string_view distanceField = "Edit3";
constexpr std::string_view bearingField = "Edit4";

constexpr std::string_view triangleButton = "Button2";
constexpr std::string_view sideAField = "Edit5";
constexpr std::string_view sideBField = "Edit6";
constexpr std::string_view angleAField = "Edit7";
constexpr std::string_view sideCField = "Edit8";
constexpr std::string_view angleBField = "Edit9";
constexpr std::string_view angleCField = "Edit10";

// Position ties these arrays together: entry k names the text that the run function reads as
// texts[k] and the field it comes from. Reordering one means reordering its partner and the run
// function.
constexpr std::array<std::string_view, 4> gpsOperands{"LAT1", "LON1", "LAT2", "LON2"};
constexpr std::array<std::string_view, 2> gpsResults{"distance_m", "bearing_deg"};
constexpr std::array gpsOperandFields{startLatitudeField, startLongitudeField, endLatitudeField,
                                      endLongitudeField};
constexpr std::array gpsResultFields{distanceField, bearingField};

constexpr std::array<std::string_view, 3> triangleOperands{"A", "B", "ANGLE"};
constexpr std::array<std::string_view, 3> triangleResults{"c", "angle_B", "angle_C"};
constexpr std::array triangleOperandFields{sideAField, sideBField, angleAField};
constexpr std::array triangleResultFields{sideCField, angleBField, angleCField};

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

// Operands in the window's reading order: start latitude, start longitude, end latitude, end
// longitude. The computations take longitude first.
template <class Steps>
ResultTexts runGps(std::span<const std::string_view> texts, const OperandReading& reading,
                   Steps& steps) {
    steps.section("operand");
    // One statement an operand fixes the reading order; as arguments of a single call they could
    // be evaluated in any order. If LAT1 and LON2 are both bad, LAT1 is the one reported.
    const double lat1 =
        readOperand(steps, gpsOperands[0], texts[0], reading, OperandKind::latitude);
    const double lon1 =
        readOperand(steps, gpsOperands[1], texts[1], reading, OperandKind::longitude);
    const double lat2 =
        readOperand(steps, gpsOperands[2], texts[2], reading, OperandKind::latitude);
    const double lon2 =
        readOperand(steps, gpsOperands[3], texts[3], reading, OperandKind::longitude);
    const double distance = CalcDistance(lon1, lat1, lon2, lat2, steps);
    const double bearing = CalcBearing(lon1, lat1, lon2, lat2, steps);
    ResultTexts results;
    results.append(distance, reading.decimalSeparator);
    results.append(bearing, reading.decimalSeparator);
    return results;
}

template <class Steps>
ResultTexts runTriangle(std::span<const std::string_view> texts, const OperandReading& reading,
                        Steps& steps) {
    steps.section("operand");
    const double a =
        readOperand(steps, triangleOperands[0], texts[0], reading, OperandKind::length);
    const double b =
        readOperand(steps, triangleOperands[1], texts[1], reading, OperandKind::length);
    const double angleA =
        readOperand(steps, triangleOperands[2], texts[2], reading, OperandKind::angle);
    const TriangleSolution solution = SolveTriangle(a, b, angleA, steps);
    ResultTexts results;
    results.append(solution.c, reading.decimalSeparator);
    results.append(solution.angleB, reading.decimalSeparator);
    results.append(solution.angleC, reading.decimalSeparator);
    return results;
}

// Fits a run function to the `compute` pointer, which has no recorder parameter. The function is a
// template argument, so each instance is a plain function whose address the constant table can
// hold.
template <ResultTexts (*run)(std::span<const std::string_view>, const OperandReading&, NoSteps&)>
ResultTexts untraced(std::span<const std::string_view> texts, const OperandReading& reading) {
    NoSteps steps;
    return run(texts, reading, steps);
}

// The order is relied on: gpsCommand() returns entry 0 and triangleCommand() entry 1. The entries
// hold views of the arrays above, not copies.
constexpr std::array<ToolCommand, 2> commands{{
    {"gps", gpsOperands, gpsResults, gpsButton, gpsOperandFields, gpsResultFields,
     untraced<runGps<NoSteps>>, runGps<StepTrace>, recordGpsConstants},
    {"triangle", triangleOperands, triangleResults, triangleButton, triangleOperandFields,
     triangleResultFields, untraced<runTriangle<NoSteps>>, runTriangle<StepTrace>,
     recordTriangleConstants},
}};

static_assert(gpsResults.size() <= ResultTexts::capacity &&
              triangleResults.size() <= ResultTexts::capacity);
// append() hands floatToText() a bare pointer without a size, so the buffers must have the room it
// counts on.
static_assert(ResultTexts::textCapacity == floatTextCapacity);
// A window reads one field an operand and writes one a result.
static_assert(gpsOperandFields.size() == gpsOperands.size() &&
              gpsResultFields.size() == gpsResults.size() &&
              triangleOperandFields.size() == triangleOperands.size() &&
              triangleResultFields.size() == triangleResults.size());

// While it lives, every domain error of the calling thread is recorded in `trace` at its step and
// then handed on to the hook installed before, as if the trace were not there.
class DomainErrorsRecorded {
  public:
    // The hook captures `this` and reads previous_ only when a domain error arrives, by which time
    // the constructor has filled it. Since the hook holds this object's address, the object must
    // stay where it is, hence no copying.
    explicit DomainErrorsRecorded(StepTrace& trace)
        : previous_(setDomainErrorHook([this, &trace](const std::string& text) {
              // Recorded first, so the trace has the error even if the earlier hook throws.
              trace.domainError(text);
              if (previous_) {
                  previous_(text);
              }
          })) {}
    // Puts back the hook found at construction, so nested objects must end in reverse order of
    // their creation.
    ~DomainErrorsRecorded() { setDomainErrorHook(std::move(previous_)); }
    DomainErrorsRecorded(const DomainErrorsRecorded&) = delete;
    DomainErrorsRecorded& operator=(const DomainErrorsRecorded&) = delete;

  private:
    DomainErrorHook previous_;
};

// The run functions index the texts without checking, so this must come before them. Three texts
// for "gps" throw with the message "gps takes 4 operand texts".
void checkOperandCount(const ToolCommand& command, std::span<const std::string_view> operandTexts) {
    if (operandTexts.size() != command.operands.size()) {
        throw std::invalid_argument(std::string(command.name) + " takes " +
                                    std::to_string(command.operands.size()) + " operand texts");
    }
}

}  // namespace

ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts, char decimalSeparator) {
    // Leaves otherForms null, so the entry rule alone decides what is a number.
    return runToolCommand(command, operandTexts, OperandReading{decimalSeparator});
}

ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts,
                           const OperandReading& reading) {
    checkOperandCount(command, operandTexts);
    return command.compute(operandTexts, reading);
}

ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts,
                           const OperandReading& reading, StepTrace& trace) {
    checkOperandCount(command, operandTexts);
    // Cleared after the count check, so a call with the wrong number of texts leaves the previous
    // trace untouched.
    trace.clear();
    const DomainErrorsRecorded domainErrors(trace);
    try {
        return command.computeTraced(operandTexts, reading, trace);
    } catch (const Exception& failure) {
        // The current name is still that of the step being computed, which places the fault.
        // Exceptions outside the Exception family leave without an entry.
        trace.fault(failure);
        throw;
    }
}

const ToolCommand& gpsCommand() {
    return commands[0];
}

const ToolCommand& triangleCommand() {
    return commands[1];
}

std::span<const ToolCommand> toolCommands() {
    return commands;
}

// The match is exact, case included: "GPS" finds nothing. The pointer refers to the constant
// table, so it stays valid and is not the caller's to delete.
const ToolCommand* findToolCommand(std::string_view name) {
    for (const ToolCommand& command : commands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace varnosk
