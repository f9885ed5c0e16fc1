#pragma once
// The arithmetic of the results, rebuilt on GNU MPFR so that it can be checked against the
// native long double code.
//
// A `Real` holds one value of the emulated machine. Between rounding points it is an x87
// extended value: a 64-bit significand, exponents up to 2^16384, subnormals down to 2^-16445.
// `store` rounds it to a double (53 bits, subnormals down to 2^-1074) and faults when the
// value leaves the double range. The four operations round once to the extended format and
// fault as the x87 unit does under the program's control word: invalid operations,
// division by zero and overflow stop the computation; underflow and inexact results do not.
// A quiet NaN operand passes through any operation without a fault.
//
// Nothing here shares code with numeric/: it is a second, independent account of the same
// rules, so that a difference between the two points at a fault in one of them.

#include <mpfr.h>

#include <string>
#include <utility>

namespace varnosk::reference {

// What ends a computation: the message the user sees.
class Failure {
  public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

inline const char* const invalidOperationMessage = "Invalid floating point operation";
inline const char* const zeroDivideMessage = "Floating point division by zero";
inline const char* const overflowMessage = "Floating point overflow";

class Real {
  public:
    Real();  // +0
    // Exact: 64 bits hold every long double, and so every double.
    explicit Real(long double value);
    static Real nan();

    Real(const Real& other);
    Real& operator=(const Real& other);
    ~Real();

    mpfr_ptr raw() { return value_; }
    mpfr_srcptr raw() const { return value_; }

    bool isNaN() const { return mpfr_nan_p(value_) != 0; }
    bool isZero() const { return mpfr_zero_p(value_) != 0; }
    // Exact conversions; the value must lie on the target's grid (every Real lies on the
    // long double grid, every stored Real on the double grid).
    long double toLongDouble() const;
    double toDouble() const;

  private:
    mpfr_t value_;
};

// The two formats of the machine, as MPFR exponent ranges (value = 0.1b... x 2^e).
enum class Format { extended, doublePrecision };

// Brings `x`, already rounded to its precision with ternary value `ternary` under MPFR's wide
// exponent range, into `format`'s range: overflow to infinity, gradual underflow to
// subnormals or zero, each with a single correct rounding. Returns the new ternary value.
int fitToRange(mpfr_ptr x, int ternary, Format format);

// Extended operations with the faults of the x87 unit.
Real operator+(const Real& x, const Real& y);
Real operator-(const Real& x, const Real& y);
Real operator*(const Real& x, const Real& y);
Real operator/(const Real& x, const Real& y);

// Rounds to the nearest double (ties to even, subnormals included); a finite value that
// leaves the double range is "Floating point overflow". NaN passes.
Real store(const Real& x);

// Ordered comparisons: a NaN operand is an invalid operation.
bool less(const Real& x, const Real& y);
bool greater(const Real& x, const Real& y);
bool greaterOrEqual(const Real& x, const Real& y);
bool equal(const Real& x, const Real& y);

}  // namespace varnosk::reference
