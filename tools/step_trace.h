#pragma once
// The record of a computation, step by step: what `varnosk-calc --trace` shows.
//
// Each computation is written once, as a template over the recorder it is given, and every named
// value goes through it on its way: `steps.step("phi1").record(radiansOfDistance(lat1))`. The
// product computes with `NoSteps`, whose calls do nothing and compile to nothing; a trace is the
// same code with a `StepTrace`, so what it shows is what was computed, never a second copy of the
// formulas.
//
// The name comes first: a call's object expression is evaluated before its arguments, so
// `step(name)` has named the step before its value is computed, and a domain error or a fault
// raised while computing it is recorded at that step.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/exceptions.h"
#include "numeric/extended.h"

namespace varnosk {

// Records nothing: the product's computations.
class NoSteps {
  public:
    static constexpr bool records = false;

    NoSteps& step(std::string_view) { return *this; }
    double record(double value) { return value; }
    extended record(extended value) { return value; }
    bool record(bool holds) { return holds; }
    // Anything else would be converted on its way through, and the record would not be the value.
    template <typename T>
    T record(T) = delete;

    void text(std::string_view, std::string_view) {}
    void section(std::string_view) {}
};

enum class StepKind {
    text,           // an operand's text, as given
    doubleValue,    // a value stored as a double
    extendedValue,  // a value held in extended
    condition,      // an ordered comparison or a test for zero, and its outcome
    domainError,    // a domain-error report of a mathematical function
    fault,          // the exception that ended the computation
};

struct Step {
    std::string_view section;  // "constant", "operand", or the function: "CalcDistance"...
    std::string_view name;     // as the code names the value: "phi1", "LAT1", "theta < 0"
    StepKind kind = StepKind::doubleValue;
    double number = 0;            // doubleValue
    ExtendedBits bits;            // extendedValue
    bool holds = false;           // condition
    std::string_view faultClass;  // fault: "EOverflow"...
    std::string text;             // text; domainError and fault: the message
};

// Records every step, in the order the computation takes them. Names and sections must outlive
// the trace (the computations name their steps with literals).
class StepTrace {
  public:
    static constexpr bool records = true;

    // Names the step computed next; the record that follows, or a domain error or fault on the
    // way to it, belongs to it.
    StepTrace& step(std::string_view name) {
        current_ = name;
        return *this;
    }
    double record(double value);
    extended record(extended value);
    bool record(bool holds);
    template <typename T>
    T record(T) = delete;

    void text(std::string_view name, std::string_view text);

    // The function whose steps follow, until the next section.
    void section(std::string_view name) { section_ = name; }

    // A domain error reported while the current step was computed.
    void domainError(const std::string& text);
    // The exception that ended the computation, at the step it ended in.
    void fault(const Exception& failure);

    const std::vector<Step>& steps() const { return steps_; }
    void clear();

  private:
    Step& add(StepKind kind);

    std::vector<Step> steps_;
    std::string_view section_;
    std::string_view current_;
};

}  // namespace varnosk
