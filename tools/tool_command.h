#pragma once
// The step every front end takes on a press: read the operand texts in order, compute, and give
// the result texts. The windows, the web page and varnosk-calc all go through it, so a typed text
// gives the same digits, the same failure and the same domain-error reports everywhere.
//
// Each operand text is converted by the number-entry rule and stored as a double, in reading
// order; the first text that is no number (or overflows the double range) ends the step with its
// exception, and later texts are not read. Everything is computed before the first result text is
// made, so a step that throws gives no text at all and a front end that writes only what it got
// back leaves every result field as it was. Domain errors of the mathematical functions go to the
// installed hook, in call order, and the step goes on.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tool_table.h"

namespace varnosk {

// The recorders of a step (step_trace.h, which the front ends that trace include).
class NoSteps;
class StepTrace;

// The result texts of one step, held in place: a batch makes millions of them, and a string each
// would cost more than the digits.
class ResultTexts {
  public:
    static constexpr std::size_t capacity = 3;
    // Room for any display text: floatTextCapacity of numeric/number_text.h (tool_command.cpp
    // checks that the two agree), spelt out so that the front ends need not see the arithmetic.
    static constexpr std::size_t textCapacity = 32;

    std::size_t size() const { return count_; }
    std::string_view operator[](std::size_t k) const { return {texts_[k].data(), lengths_[k]}; }

    // The double that text k shows.
    double value(std::size_t k) const { return values_[k]; }

    // Appends the display text of `value`.
    void append(double value, char decimalSeparator);

    // Appends the texts to `out` with `fieldSeparator` between them, as a line of output.
    void appendTo(std::string& out, char fieldSeparator) const;

  private:
    std::array<std::array<char, textCapacity>, capacity> texts_;
    std::array<std::size_t, capacity> lengths_{};
    std::array<double, capacity> values_{};
    std::size_t count_ = 0;
};

// How a front end reads the operand texts: by the entry rule with its decimal separator, and for
// varnosk-calc also in forms beside it.
struct OperandReading {
    char decimalSeparator = '.';
    // Called with a text that the entry rule rejected: the stored double it stands for in another
    // form; nothing when it is in none, and the entry rule's EConvertError stands; EConvertError
    // of its own for a text of such a form that breaks one of its rules. None: the entry rule
    // alone, as the windows read their fields.
    std::optional<double> (*otherForms)(std::string_view text, char decimalSeparator,
                                        OperandKind kind, std::string_view operandName) = nullptr;
};

struct ToolCommand {
    // The tool's name, and its operands and results with their names and kinds, in reading and
    // writing order.
    const ToolTable& table;
    // Reads, computes and formats; called through runToolCommand().
    ResultTexts (*compute)(std::span<const std::string_view> operandTexts,
                           const OperandReading& reading, NoSteps& steps);
    // The same code with every step recorded.
    ResultTexts (*computeTraced)(std::span<const std::string_view> operandTexts,
                                 const OperandReading& reading, StepTrace& trace);
    // Records the constants that the computations use, under the section "constant".
    void (*recordConstants)(StepTrace& trace);
};

// Whether the entry rule reads `text` as a number, before it is stored (a number beyond the
// double range is one).
bool readsAsNumber(std::string_view text, char decimalSeparator);

// The step itself. `operandTexts` holds one text an operand, in reading order. Throws the core's
// exceptions at the step that fails. A front end that passes another count has a fault of its
// own and gets std::invalid_argument, no Exception: its event guard catches it like anything
// else (an empty error box), and a library caller sees the standard error for a bad argument.
ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts, char decimalSeparator);
ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts,
                           const OperandReading& reading);

// The same step with each value recorded in `trace` as it is computed: for each operand, under
// the section "operand" and its name, its text, the extended value the entry rule read and the
// double it was stored as (the double alone for another form); then the steps of the
// computations (gps.h, triangle.h). A domain error is recorded at its step, before the hook
// installed gets it; an exception that ends the step is recorded at the step it ends in, and
// then leaves as it would without the trace. The trace is cleared first.
ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts,
                           const OperandReading& reading, StepTrace& trace);

// Distance and bearing, of gpsTable().
const ToolCommand& gpsCommand();
// Side c, angles B and C, of triangleTable().
const ToolCommand& triangleCommand();

// In the order of toolTables().
std::span<const ToolCommand> toolCommands();

// The tool that varnosk-calc calls `name`, or nullptr.
const ToolCommand* findToolCommand(std::string_view name);

}  // namespace varnosk
