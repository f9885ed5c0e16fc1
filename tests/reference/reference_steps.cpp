/*
 * Appends each value, condition, text or fault to a growing list under the section and name set
 * beforehand. Values and conditions are handed straight back, so a computation can be wrapped in
 * these calls without changing its result. The recorder that keeps nothing takes the same calls
 * and adds no step.
 */
#include "reference_steps.h"

namespace varnosk::reference {

ReferenceSteps& ReferenceSteps::none() {
    static ReferenceSteps nothing(false);
    return nothing;
}

ReferenceStep* ReferenceSteps::add(ReferenceStep::Kind kind) {
    if (!keeping_) {
        return nullptr;
    }
    // The returned pointer is good only until the next add, because a growing vector may move its
    // elements.
    ReferenceStep& step = steps_.emplace_back();
    step.section = section_;
    step.name = current_;
    step.kind = kind;
    return &step;
}

Real ReferenceSteps::stored(const Real& value) {
    if (ReferenceStep* step = add(ReferenceStep::Kind::doubleValue)) {
        step->value = value;
    }
    return value;
}

Real ReferenceSteps::wide(const Real& value) {
    if (ReferenceStep* step = add(ReferenceStep::Kind::extendedValue)) {
        step->value = value;
    }
    return value;
}

bool ReferenceSteps::condition(bool holds) {
    if (ReferenceStep* step = add(ReferenceStep::Kind::condition)) {
        step->holds = holds;
    }
    return holds;
}

void ReferenceSteps::text(const char* name, const std::string& text) {
    current_ = name;
    if (ReferenceStep* step = add(ReferenceStep::Kind::text)) {
        step->text = text;
    }
}

void ReferenceSteps::domainError(const std::string& text) {
    if (ReferenceStep* step = add(ReferenceStep::Kind::domainError)) {
        step->text = text;
    }
}

void ReferenceSteps::failure(const std::string& message) {
    if (ReferenceStep* step = add(ReferenceStep::Kind::fault)) {
        step->text = message;
    }
}

}  // namespace varnosk::reference
