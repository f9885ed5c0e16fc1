#pragma once
// The five mathematical functions of the computations, on the emulated machine.
//
// The domains and their reports are fixed: sine and cosine give a quiet NaN silently from 2^53
// in magnitude on; arcsine beyond 1 in magnitude and square root of a negative number report
// "<name>: DOMAIN error" and give a quiet NaN; a NaN passes silently through every function
// but the arcsine. Inside the domains the value is either the correctly rounded extended
// result or the C library's long double function, so that a difference against the product
// can be traced to the last bit of one call.

#include <string>
#include <vector>

#include "emulated_arithmetic.h"

namespace varnosk::reference {

enum class FunctionValues {
    correctlyRounded,  // MPFR, rounded once to 64 bits
    cLibrary,          // sinl, cosl, atanl, asinl, sqrtl
};

// One call whose C library value differs from the correctly rounded one.
struct DifferingCall {
    std::string function;  // "sinl", "cosl", ...
    double argument;
    long double cLibrary;
    long double correctlyRounded;
    bool neighbours;  // the two values are adjacent extended numbers: a last-bit difference
};

class MathFunctions {
  public:
    // With `compareSources`, every call inside the domain also computes the other source's
    // value and records where the two differ.
    explicit MathFunctions(FunctionValues values, bool compareSources = false)
        : values_(values), compareSources_(compareSources) {}

    // Each takes its argument as a double: an extended argument is stored first.
    Real sin(const Real& x);
    Real cos(const Real& x);
    Real atan(const Real& x);
    Real asin(const Real& x);
    Real sqrt(const Real& x);

    // Domain-error reports, in call order.
    const std::vector<std::string>& reports() const { return reports_; }
    const std::vector<DifferingCall>& differingCalls() const { return differingCalls_; }

  private:
    using CorrectlyRounded = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
    using CLibrary = long double (*)(long double);

    Real evaluate(const char* name, CorrectlyRounded exact, CLibrary library, const Real& x);
    Real domainError(const char* name);

    FunctionValues values_;
    bool compareSources_;
    std::vector<std::string> reports_;
    std::vector<DifferingCall> differingCalls_;
};

}  // namespace varnosk::reference
