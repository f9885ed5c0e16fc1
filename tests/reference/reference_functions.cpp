#include "reference_functions.h"

#include <cmath>

namespace varnosk::reference {

namespace {

// 2^53: from here on a double carries no fraction, and sine and cosine give up on the angle.
const Real& trigonometricLimit() {
    static const Real limit(9007199254740992.0L);
    return limit;
}

bool beyondTrigonometricLimit(const Real& x) {
    return x.isNaN() || mpfr_cmpabs(x.raw(), trigonometricLimit().raw()) >= 0;
}

Real correctlyRoundedValue(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), const Real& x) {
    Real result;
    const int ternary = function(result.raw(), x.raw(), MPFR_RNDN);
    fitToRange(result.raw(), ternary, Format::extended);
    return result;
}

long double cSin(long double x) {
    return sinl(x);
}
long double cCos(long double x) {
    return cosl(x);
}
long double cAtan(long double x) {
    return atanl(x);
}
long double cAsin(long double x) {
    return asinl(x);
}
long double cSqrt(long double x) {
    return sqrtl(x);
}

}  // namespace

Real MathFunctions::evaluate(const char* name, CorrectlyRounded exact, CLibrary library,
                             const Real& x) {
    const bool wantExact = values_ == FunctionValues::correctlyRounded || compareSources_;
    const bool wantLibrary = values_ == FunctionValues::cLibrary || compareSources_;
    const Real exactValue = wantExact ? correctlyRoundedValue(exact, x) : Real();
    const Real libraryValue = wantLibrary ? Real(library(x.toDouble())) : Real();
    if (compareSources_ && !mpfr_equal_p(exactValue.raw(), libraryValue.raw())) {
        const long double cValue = libraryValue.toLongDouble();
        const long double crValue = exactValue.toLongDouble();
        differingCalls_.push_back({std::string(name) + "l", x.toDouble(), cValue, crValue,
                                   nextafterl(cValue, crValue) == crValue});
    }
    return values_ == FunctionValues::correctlyRounded ? exactValue : libraryValue;
}

Real MathFunctions::domainError(const char* name) {
    reports_.push_back(std::string(name) + ": DOMAIN error");
    return Real::nan();
}

Real MathFunctions::sin(const Real& argument) {
    const Real x = store(argument);
    if (beyondTrigonometricLimit(x)) {
        return Real::nan();
    }
    return evaluate("sin", mpfr_sin, cSin, x);
}

Real MathFunctions::cos(const Real& argument) {
    const Real x = store(argument);
    if (beyondTrigonometricLimit(x)) {
        return Real::nan();
    }
    return evaluate("cos", mpfr_cos, cCos, x);
}

Real MathFunctions::atan(const Real& argument) {
    const Real x = store(argument);
    if (x.isNaN()) {
        return x;
    }
    return evaluate("atan", mpfr_atan, cAtan, x);
}

Real MathFunctions::asin(const Real& argument) {
    const Real x = store(argument);
    if (x.isNaN() || mpfr_cmpabs_ui(x.raw(), 1) > 0) {
        return domainError("asin");
    }
    return evaluate("asin", mpfr_asin, cAsin, x);
}

Real MathFunctions::sqrt(const Real& argument) {
    const Real x = store(argument);
    // Every NaN of these computations comes from a function above with its sign bit clear, and
    // the x87 unit hands a NaN operand on unchanged, so a NaN here always passes silently.
    if (x.isNaN()) {
        return x;
    }
    if (mpfr_sgn(x.raw()) < 0) {
        return domainError("sqrt");
    }
    return evaluate("sqrt", mpfr_sqrt, cSqrt, x);
}

}  // namespace varnosk::reference
