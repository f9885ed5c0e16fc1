#pragma once
// The five mathematical functions of the computations, on the emulated machine.
//
// The domains and their reports are fixed: sine and cosine give a quiet NaN silently from 2^53
// in magnitude on; arcsine beyond 1 in magnitude and square root of a negative number report
// "<name>: DOMAIN error" and give a quiet NaN; a NaN passes silently through every function
// but the arcsine. Inside the domains the value is the exact one rounded once to the extended
// format, from MPFR: what the product's own functions promise, so a difference against the
// product is a fault on one side or the other.

#include <string>
#include <vector>

#include "emulated_arithmetic.h"
#include "reference_steps.h"

namespace varnosk::reference {

class MathFunctions {
  public:
    // Each takes its argument as a double: an extended argument is stored first.
    Real sin(const Real& x);
    Real cos(const Real& x);
    Real atan(const Real& x);
    Real asin(const Real& x);
    Real sqrt(const Real& x);

    // Domain-error reports, in call order.
    const std::vector<std::string>& reports() const { return reports_; }

    // Each report also goes to `steps`, at the step being computed.
    void reportTo(ReferenceSteps& steps) { steps_ = &steps; }

  private:
    Real domainError(const char* name);

    std::vector<std::string> reports_;
    ReferenceSteps* steps_ = &ReferenceSteps::none();
};

}  // namespace varnosk::reference
