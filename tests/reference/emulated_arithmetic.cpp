/*
 * Performs each operation in two steps: MPFR rounds the exact result to the precision of the
 * format under its wide exponent range, then fitToRange() applies the format's own exponent
 * limits. extendedOperation() does this for the four operators and store() for doubles, while the
 * comparisons go through compare(). Faults leave as a thrown Failure. MPFR's exponent range is
 * state outside these objects, so fitToRange() restores it before returning.
 */
#include "emulated_arithmetic.h"

#include <cassert>

namespace varnosk::reference {

namespace {

constexpr mpfr_prec_t extendedPrecision = 64;
constexpr mpfr_prec_t doublePrecision = 53;

// MPFR exponents of the smallest subnormal (2^-16445 and 2^-1074 are 0.1 x 2^(emin-1)) and
// of the first power of two beyond the largest finite value.
struct ExponentRange {
    mpfr_exp_t emin;
    mpfr_exp_t emax;
};
constexpr ExponentRange extendedRange{-16444, 16384};
constexpr ExponentRange doubleRange{-1073, 1024};

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// One operation of the x87 unit: exact result rounded once to the extended format.
Real extendedOperation(Operation operation, const Real& x, const Real& y) {
    // NaN operands leave before the operation, so a NaN result further down can only mean an
    // invalid operation on numbers or infinities. With two NaNs the first is passed on.
    if (x.isNaN()) {
        return x;
    }
    if (y.isNaN()) {
        return y;
    }
    Real result;
    int ternary = operation(result.raw(), x.raw(), y.raw(), MPFR_RNDN);
    if (result.isNaN()) {  // inf - inf, 0 x inf, 0 / 0, inf / inf
        throw Failure(invalidOperationMessage);
    }
    ternary = fitToRange(result.raw(), ternary, Format::extended);
    (void)ternary;
    // Only finite operands can overflow; an infinity that was already an operand passes through.
    if (mpfr_inf_p(result.raw()) && mpfr_number_p(x.raw()) && mpfr_number_p(y.raw())) {
        throw Failure(overflowMessage);
    }
    return result;
}

// Orders two numbers; NaN cannot be ordered.
int compare(const Real& x, const Real& y) {
    // mpfr_cmp returns 0 for a NaN, so without this check a NaN would count as equal to
    // everything.
    if (x.isNaN() || y.isNaN()) {
        throw Failure(invalidOperationMessage);
    }
    return mpfr_cmp(x.raw(), y.raw());
}

}  // namespace

Real::Real() {
    mpfr_init2(value_, extendedPrecision);
    // mpfr_init2 leaves the value NaN; the positive argument selects +0.
    mpfr_set_zero(value_, 1);
}

Real::Real(long double value) {
    mpfr_init2(value_, extendedPrecision);
    const int ternary = mpfr_set_ld(value_, value, MPFR_RNDN);
    assert(ternary == 0);
    (void)ternary;
}

Real Real::nan() {
    Real result;
    mpfr_set_nan(result.value_);
    return result;
}

Real::Real(const Real& other) {
    mpfr_init2(value_, extendedPrecision);
    mpfr_set(value_, other.value_, MPFR_RNDN);
}

Real& Real::operator=(const Real& other) {
    mpfr_set(value_, other.value_, MPFR_RNDN);
    return *this;
}

Real::~Real() {
    mpfr_clear(value_);
}

long double Real::toLongDouble() const {
    return mpfr_get_ld(value_, MPFR_RNDN);
}

double Real::toDouble() const {
    return mpfr_get_d(value_, MPFR_RNDN);
}

int fitToRange(mpfr_ptr x, int ternary, Format format) {
    const ExponentRange range = format == Format::extended ? extendedRange : doubleRange;
    const mpfr_exp_t savedEmin = mpfr_get_emin();
    const mpfr_exp_t savedEmax = mpfr_get_emax();
    // mpfr_check_range and mpfr_subnormalize work against the current exponent range, so it has to
    // be narrowed first.
    mpfr_set_emin(range.emin);
    mpfr_set_emax(range.emax);
    ternary = mpfr_check_range(x, ternary, MPFR_RNDN);
    // ternary tells on which side of the exact value x lies, which prevents a double rounding. If
    // a double slightly above 2.5 x 2^-1074 was first rounded to exactly 2.5, ternary is negative
    // and the result is 3; an ordinary tie would go to the even 2.
    ternary = mpfr_subnormalize(x, ternary, MPFR_RNDN);
    mpfr_set_emin(savedEmin);
    mpfr_set_emax(savedEmax);
    return ternary;
}

Real operator+(const Real& x, const Real& y) {
    return extendedOperation(mpfr_add, x, y);
}

Real operator-(const Real& x, const Real& y) {
    return extendedOperation(mpfr_sub, x, y);
}

Real operator*(const Real& x, const Real& y) {
    return extendedOperation(mpfr_mul, x, y);
}

Real operator/(const Real& x, const Real& y) {
    // A finite non-zero number over zero is its own fault; infinity over zero is infinity.
    if (!x.isNaN() && !y.isNaN() && y.isZero() && !x.isZero() && mpfr_number_p(x.raw())) {
        throw Failure(zeroDivideMessage);
    }
    // 0 / 0 also arrives here, becomes NaN and is reported as an invalid operation.
    return extendedOperation(mpfr_div, x, y);
}

Real store(const Real& x) {
    if (x.isNaN()) {
        return x;
    }
    mpfr_t rounded;
    mpfr_init2(rounded, doublePrecision);
    int ternary = mpfr_set(rounded, x.raw(), MPFR_RNDN);
    fitToRange(rounded, ternary, Format::doublePrecision);
    // An infinite x stays infinite without a fault.
    const bool overflow = mpfr_inf_p(rounded) && !mpfr_inf_p(x.raw());
    Real result;
    mpfr_set(result.raw(), rounded, MPFR_RNDN);  // exact: 53 bits into 64
    // Has to be freed before the throw below, which would otherwise leak it.
    mpfr_clear(rounded);
    if (overflow) {
        throw Failure(overflowMessage);
    }
    return result;
}

bool less(const Real& x, const Real& y) {
    return compare(x, y) < 0;
}

bool greater(const Real& x, const Real& y) {
    return compare(x, y) > 0;
}

bool greaterOrEqual(const Real& x, const Real& y) {
    return compare(x, y) >= 0;
}

bool equal(const Real& x, const Real& y) {
    return compare(x, y) == 0;
}

}  // namespace varnosk::reference
