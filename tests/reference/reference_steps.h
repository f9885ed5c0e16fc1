#pragma once
// The steps of a press on the emulated machine, by the names that varnosk-calc --trace gives
// them, so that each traced value can be held against this second account of it
// (trace_comparison.cpp). Only the names are shared with the product.

#include <string>
#include <vector>

#include "emulated_arithmetic.h"

namespace varnosk::reference {

struct ReferenceStep {
    enum class Kind { text, doubleValue, extendedValue, condition, domainError, fault };

    std::string section;
    std::string name;
    Kind kind;
    Real value;          // doubleValue, extendedValue
    bool holds = false;  // condition
    std::string text;    // text; domainError and fault: the message
};

class ReferenceSteps {
  public:
    // A recorder that keeps nothing, for the presses that are not compared step by step.
    static ReferenceSteps& none();

    ReferenceSteps() = default;

    void section(const char* name) { section_ = name; }
    // Names the step computed next: a domain error or failure on the way belongs to it.
    ReferenceSteps& at(const char* name) {
        current_ = name;
        return *this;
    }
    // A value stored as a double, or held in extended.
    Real stored(const Real& value);
    Real wide(const Real& value);
    bool condition(bool holds);
    void text(const char* name, const std::string& text);
    void domainError(const std::string& text);
    void failure(const std::string& message);

    const std::vector<ReferenceStep>& steps() const { return steps_; }

  private:
    explicit ReferenceSteps(bool keeping) : keeping_(keeping) {}
    ReferenceStep* add(ReferenceStep::Kind kind);

    bool keeping_ = true;
    std::string section_;
    std::string current_;
    std::vector<ReferenceStep> steps_;
};

}  // namespace varnosk::reference
