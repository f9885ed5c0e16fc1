/*
 * Turns each recorded value or event into one Step at the end of a list, stamped with the section
 * and name current at that moment.
 */
#include "step_trace.h"

namespace varnosk {

Step& StepTrace::add(StepKind kind) {
    // The reference lasts only until the next append, which may move the vector's elements, so
    // callers fill the step at once.
    Step& step = steps_.emplace_back();
    step.section = section_;
    step.name = current_;
    step.kind = kind;
    return step;
}

double StepTrace::record(double value) {
    add(StepKind::doubleValue).number = value;
    return value;
}

extended StepTrace::record(extended value) {
    add(StepKind::extendedValue).bits = bitsOf(value);
    return value;
}

bool StepTrace::record(bool holds) {
    add(StepKind::condition).holds = holds;
    return holds;
}

void StepTrace::text(std::string_view name, std::string_view text) {
    current_ = name;
    add(StepKind::text).text = text;
}

void StepTrace::domainError(const std::string& text) {
    add(StepKind::domainError).text = text;
}

void StepTrace::fault(const Exception& failure) {
    Step& step = add(StepKind::fault);
    step.faultClass = exceptionClassName(failure);
    step.text = failure.message();
}

// The section and name go too, so nothing recorded early in the next run is filed under the last
// one's step.
void StepTrace::clear() {
    steps_.clear();
    section_ = {};
    current_ = {};
}

}  // namespace varnosk
