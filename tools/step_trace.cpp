#include "step_trace.h"

namespace varnosk {

Step& StepTrace::add(StepKind kind) {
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

void StepTrace::clear() {
    steps_.clear();
    section_ = {};
    current_ = {};
}

std::string_view exceptionClassName(const Exception& failure) {
    // Most derived first.
    if (dynamic_cast<const EInvalidOp*>(&failure)) {
        return "EInvalidOp";
    }
    if (dynamic_cast<const EZeroDivide*>(&failure)) {
        return "EZeroDivide";
    }
    if (dynamic_cast<const EOverflow*>(&failure)) {
        return "EOverflow";
    }
    if (dynamic_cast<const EUnderflow*>(&failure)) {
        return "EUnderflow";
    }
    if (dynamic_cast<const EMathError*>(&failure)) {
        return "EMathError";
    }
    if (dynamic_cast<const EExternal*>(&failure)) {
        return "EExternal";
    }
    if (dynamic_cast<const EConvertError*>(&failure)) {
        return "EConvertError";
    }
    return "Exception";
}

}  // namespace varnosk
