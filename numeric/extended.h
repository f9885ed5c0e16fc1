#pragma once
// Extended arithmetic and the only places where it may fault.
//
// Every value between two rounding points is an `extended`: a 64-bit significand and a 15-bit
// exponent, rounding to nearest with ties to even. A rounding point ("stored as a double") is a
// call to `store`; every division is a call to `divide`; every ordered comparison is a call to
// one of the comparison helpers. These are where a computation stops with the class and message
// of its fault, so the same step fails on every machine and in every front end.

#include <cmath>
#include <limits>

#include "exceptions.h"

namespace varnosk {

using extended = long double;

static_assert(std::numeric_limits<extended>::digits == 64 &&
                  std::numeric_limits<extended>::max_exponent == 16384,
              "Varnosk's results are defined in the 80-bit extended format (64-bit significand, "
              "15-bit exponent). This compiler's long double is another format, so the program "
              "would show other digits: build with GCC or Clang for x86 or x86-64.");

// Rounds to the nearest double. A finite value beyond the double range is an overflow; a value
// below the normal range becomes subnormal or zero without complaint; NaN and infinities pass.
inline double store(extended x) {
    const double d = static_cast<double>(x);
    if (std::isinf(d) && std::isfinite(x)) {
        throw EOverflow();
    }
    return d;
}

// Quotient in extended. A finite non-zero number over zero is a division by zero; 0/0 and
// inf/inf are invalid; a quotient beyond the extended range overflows. A NaN operand gives NaN
// without a fault, as quiet NaNs do in every other operation.
// The fault of a division whose quotient is not finite and whose operands are not NaN.
[[noreturn]] void throwDivisionFault(extended dividend, extended divisor);

inline extended divide(extended dividend, extended divisor) {
    const extended quotient = dividend / divisor;
    // Every fault leaves a quotient that is not finite, so one comparison clears the common case.
    if (std::fabs(quotient) <= std::numeric_limits<extended>::max()) [[likely]] {
        return quotient;
    }
    if (std::isnan(dividend) || std::isnan(divisor)) {
        return quotient;
    }
    // Infinity over a finite number (zero included) is infinity, and no fault.
    if (std::isfinite(dividend) || std::isinf(divisor)) {
        throwDivisionFault(dividend, divisor);
    }
    return quotient;
}

// Ordered comparisons: a NaN operand cannot be ordered and is an invalid operation. Each asks the
// ordered question first, so ordered operands cost one or two comparisons.
[[noreturn]] void throwUnordered();

inline bool less(extended x, extended y) {
    if (x < y) {
        return true;
    }
    if (!(x >= y)) {
        throwUnordered();
    }
    return false;
}

inline bool greater(extended x, extended y) {
    return less(y, x);
}

inline bool greaterOrEqual(extended x, extended y) {
    if (x >= y) {
        return true;
    }
    if (!(x < y)) {
        throwUnordered();
    }
    return false;
}

// Equality through the same compare instruction as the orderings, so it faults on NaN as well.
inline bool equal(extended x, extended y) {
    if (x == y) {
        return true;
    }
    if (!(x < y) && !(x > y)) {
        throwUnordered();
    }
    return false;
}

}  // namespace varnosk
