#include "reference_functions.h"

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

Real correctlyRounded(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), const Real& x) {
    Real result;
    const int ternary = function(result.raw(), x.raw(), MPFR_RNDN);
    fitToRange(result.raw(), ternary, Format::extended);
    return result;
}

}  // namespace

Real MathFunctions::domainError(const char* name) {
    reports_.push_back(std::string(name) + ": DOMAIN error");
    steps_->domainError(reports_.back());
    return Real::nan();
}

Real MathFunctions::sin(const Real& argument) {
    const Real x = store(argument);
    if (beyondTrigonometricLimit(x)) {
        return Real::nan();
    }
    return correctlyRounded(mpfr_sin, x);
}

Real MathFunctions::cos(const Real& argument) {
    const Real x = store(argument);
    if (beyondTrigonometricLimit(x)) {
        return Real::nan();
    }
    return correctlyRounded(mpfr_cos, x);
}

Real MathFunctions::atan(const Real& argument) {
    const Real x = store(argument);
    if (x.isNaN()) {
        return x;
    }
    return correctlyRounded(mpfr_atan, x);
}

Real MathFunctions::asin(const Real& argument) {
    const Real x = store(argument);
    if (x.isNaN() || mpfr_cmpabs_ui(x.raw(), 1) > 0) {
        return domainError("asin");
    }
    return correctlyRounded(mpfr_asin, x);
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
    return correctlyRounded(mpfr_sqrt, x);
}

}  // namespace varnosk::reference
