/*
 * Evaluates a chosen function with MPFR and measures how far the product's own results lie from
 * that value. A Function value selects both the MPFR routine and its counterpart in the product.
 * The MPFR side loads the double into the thread's scratch numbers, evaluates at 64 bits when the
 * rounded result itself is wanted and at 512 bits when an error or distance is, and hands back a
 * plain number. Those scratch numbers are shared and overwritten by the next call on the same
 * thread, so no reference to them may outlive a call.
 */
#include "reference_values.h"

#include <cmath>

#include "numeric/arcsine.h"
#include "numeric/arctangent.h"
#include "numeric/math_functions.h"
#include "numeric/sine_cosine.h"
#include "support/host_long_double.h"

namespace varnosk::functions_test {

namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// Callers invoke the returned pointer without a check, so only the four enumerators may come in.
MpfrFunction mpfrOf(Function function) {
    switch (function) {
        case Function::sine:
            return mpfr_sin;
        case Function::cosine:
            return mpfr_cos;
        case Function::arctangent:
            return mpfr_atan;
        case Function::arcsine:
            return mpfr_asin;
    }
    return nullptr;
}

// MPFR numbers kept for the life of the thread: the comparisons call these millions of times.
struct Scratch {
    // argument has the 53 bits of a double and part the 64 bits of a long double's significand, so
    // loading either is exact. result is also 64 bits wide, which makes MPFR round straight to the
    // target format.
    mpfr_t argument, result, wide, part;
    Scratch() {
        mpfr_init2(argument, 53);
        mpfr_init2(result, 64);
        mpfr_init2(wide, 512);
        mpfr_init2(part, 64);
    }
    ~Scratch() { mpfr_clears(argument, result, wide, part, static_cast<mpfr_ptr>(nullptr)); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

Scratch& scratch() {
    thread_local Scratch instance;
    return instance;
}

// The exponent range of the 80-bit format, for MPFR's 0.1b x 2^e convention: the smallest
// subnormal is 2^-16445, the largest finite number below 2^16384.
struct ExtendedExponentRange {
    // These initializers run before the constructor body, so they capture the range in force
    // before it is narrowed.
    mpfr_exp_t savedMin = mpfr_get_emin();
    mpfr_exp_t savedMax = mpfr_get_emax();
    ExtendedExponentRange() {
        // With a significand in [1/2, 1), 2^-16445 is 0.1b x 2^-16444, hence a minimum one above
        // the power itself.
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
    }
    ~ExtendedExponentRange() {
        mpfr_set_emin(savedMin);
        mpfr_set_emax(savedMax);
    }
    ExtendedExponentRange(const ExtendedExponentRange&) = delete;
    ExtendedExponentRange& operator=(const ExtendedExponentRange&) = delete;
};

}  // namespace

// The search writes these names into its table and functionNamed matches against them, so changing
// one makes existing rows unreadable.
const char* nameOf(Function function) {
    switch (function) {
        case Function::sine:
            return "sin";
        case Function::cosine:
            return "cos";
        case Function::arctangent:
            return "atan";
        case Function::arcsine:
            return "asin";
    }
    return "?";
}

// Leaves `function` untouched when no name matches.
bool functionNamed(const std::string& name, Function& function) {
    for (Function candidate : allFunctions) {
        if (name == nameOf(candidate)) {
            function = candidate;
            return true;
        }
    }
    return false;
}

long double correctlyRounded(Function function, double x) {
    Scratch& s = scratch();
    // Narrowed for this call only; the destructor restores the range on return, so the 512-bit
    // measurements keep the wider one.
    const ExtendedExponentRange range;
    mpfr_set_d(s.argument, x, MPFR_RNDN);
    const int ternary = mpfrOf(function)(s.result, s.argument, MPFR_RNDN);
    // The ternary value says on which side of the exact value the first rounding fell.
    // mpfr_subnormalize needs it to round a subnormal result to fewer bits without rounding twice.
    mpfr_subnormalize(s.result, mpfr_check_range(s.result, ternary, MPFR_RNDN), MPFR_RNDN);
    return mpfr_get_ld(s.result, MPFR_RNDN);  // exact: the value has 64 bits
}

long double productValue(Function function, double x) {
    switch (function) {
        case Function::sine:
            return testing::longDoubleOf(math::sin(x));
        case Function::cosine:
            return testing::longDoubleOf(math::cos(x));
        case Function::arctangent:
            return testing::longDoubleOf(math::atan(x));
        case Function::arcsine:
            return testing::longDoubleOf(math::asin(x));
    }
    return 0;
}

math::WideApproximation fastApproximation(Function function, double x) {
    switch (function) {
        case Function::sine:
            return math::sineFastApproximation(x);
        case Function::cosine:
            return math::cosineFastApproximation(x);
        case Function::arctangent:
            return math::arctangentFastApproximation(x);
        case Function::arcsine:
            return math::arcsineFastApproximation(x);
    }
    return {};
}

// Not yet rounded to a long double: the caller does that with math::roundToNearest and the path's
// error bound.
math::Triple accurateValue(Function function, double x) {
    switch (function) {
        case Function::sine:
            return math::sineAccurateValue(x);
        case Function::cosine:
            return math::cosineAccurateValue(x);
        case Function::arctangent:
            return math::arctangentAccurateValue(x);
        case Function::arcsine:
            return math::arcsineAccurateValue(x);
    }
    return {};
}

// The exact value is the divisor, so x must not be a zero of the function: there the division
// gives NaN or infinity.
double relativeError(Function function, double x, const long double* parts, int count) {
    Scratch& s = scratch();
    mpfr_set_d(s.argument, x, MPFR_RNDN);
    mpfrOf(function)(s.wide, s.argument, MPFR_RNDN);
    mpfr_t sum;
    mpfr_init2(sum, 512);
    mpfr_set_zero(sum, 1);
    for (int i = 0; i < count; ++i) {
        mpfr_set_ld(s.part, parts[i], MPFR_RNDN);  // exact
        mpfr_add(sum, sum, s.part, MPFR_RNDN);     // exact at 512 bits for these parts
    }
    mpfr_sub(sum, sum, s.wide, MPFR_RNDN);
    mpfr_div(sum, sum, s.wide, MPFR_RNDN);
    const double error = std::fabs(mpfr_get_d(sum, MPFR_RNDN));
    mpfr_clear(sum);
    return error;
}

double unitsOff(Function function, double x, const math::WideApproximation& approximation) {
    Scratch& s = scratch();
    mpfr_set_d(s.argument, x, MPFR_RNDN);
    mpfrOf(function)(s.wide, s.argument, MPFR_RNDN);
    // The comparison below uses magnitudes, which would hide a wrong sign. An exact zero counts as
    // not negative.
    if ((mpfr_sgn(s.wide) < 0) != approximation.negative) {
        return HUGE_VAL;
    }
    // |exact| 2^(127 - exponent) against the significand, at 512 bits.
    mpfr_t difference;
    mpfr_init2(difference, 512);
    mpfr_abs(difference, s.wide, MPFR_RNDN);
    // The significand's top bit, 2^127, stands for 2^exponent. An exact value of 1 with exponent 0
    // scales to 2^127, so a significand of 2^127 + 3 is 3 units off.
    mpfr_mul_2si(difference, difference, 127 - approximation.exponent, MPFR_RNDN);
    mpfr_t significand;
    mpfr_init2(significand, 128);
    mpfr_set_ui(significand,
                static_cast<unsigned long>(varnosk::highWord(approximation.significand)),
                MPFR_RNDN);
    // The 128-bit significand is assembled from two 64-bit words; at 128 bits of precision both
    // steps are exact.
    mpfr_mul_2ui(significand, significand, 64, MPFR_RNDN);
    mpfr_add_ui(significand, significand,
                static_cast<unsigned long>(varnosk::lowWord(approximation.significand)), MPFR_RNDN);
    mpfr_sub(difference, difference, significand, MPFR_RNDN);
    const double units = std::fabs(mpfr_get_d(difference, MPFR_RNDN));
    mpfr_clears(difference, significand, static_cast<mpfr_ptr>(nullptr));
    return units;
}

double distanceToMidpoint(Function function, double x) {
    Scratch& s = scratch();
    mpfr_set_d(s.argument, x, MPFR_RNDN);
    mpfrOf(function)(s.wide, s.argument, MPFR_RNDN);
    // Scale the exact value so that long doubles near it are the integers: 64 bits before the
    // point. Its distance to the nearest integer plus one half is what we want.
    mpfr_t scaled;
    mpfr_init2(scaled, 512);
    mpfr_abs(scaled, s.wide, MPFR_RNDN);
    // Needs a nonzero value, since zero has no exponent. For 0.75 the exponent is 0 and the scaled
    // value 0.75 x 2^64 is an integer: its fraction 0 gives the distance 0.5. A fraction of 0.9
    // gives 0.4.
    mpfr_mul_2si(scaled, scaled, 64 - mpfr_get_exp(scaled), MPFR_RNDN);  // in [2^63, 2^64)
    mpfr_frac(scaled, scaled, MPFR_RNDN);
    mpfr_sub_d(scaled, scaled, 0.5, MPFR_RNDN);  // exact: the fraction has its bits below 2^-1
    // Converting to double only after the subtraction keeps a full 53 bits in a distance as small
    // as 2^-29, which the hard-case test compares for equality with the table.
    const double distance = std::fabs(mpfr_get_d(scaled, MPFR_RNDN));
    mpfr_clear(scaled);
    return distance;
}

}  // namespace varnosk::functions_test
