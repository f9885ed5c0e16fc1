#pragma once
// Extended arithmetic and the only places where it may fault.
//
// Every value between two rounding points is an `extended`: a 64-bit significand and a 15-bit
// exponent, rounding to nearest with ties to even. In the computations of the tools, a rounding
// point ("stored as a double") is a call to `store`, every division is a call to `divide` and
// every ordered comparison a call to one of the comparison helpers. These are where a
// computation stops with the class and message of its fault, so the same step fails on every
// machine and in every front end. The mathematical functions, entry and display work below
// them, on operands that cannot fault there (finite, never a NaN, no divisor zero), and compare
// and divide with the plain operators.
//
// This header decides which arithmetic computes the format: on x86-64 the x87 unit's long double
// (x87_extended.h); on every other processor, and wherever the build defines
// VARNOSK_SOFTWARE_EXTENDED, our own integer implementation of the same format
// (software_extended.h), which gives the x87's bits for every operation. Both come with the same
// free operations: extendedFromBits and bitsOf, magnitude, isNaN, isFinite, isInfinite, signBit
// and squareRoot. The tools' computations and the functions never ask which one computes. Three
// places do, through VARNOSK_EXTENDED_IN_SOFTWARE, each for a reason it gives: entry and display
// (number_entry.cpp, number_display.cpp) round their scaling by a power of ten in integers where
// the software type would take several times as long, to the same bits; the floating-point
// environment (floating_point_environment.h and .cpp) sets and checks the x87's control word
// only where the x87 computes; and the library's array calls (batch_arrays.cpp) take the SIMD
// lanes from two lanes on against the software type, from four against the x87. Literals in the computations are doubles (exact in
// both), or bit patterns. The one other header that relies on the compiler is wide_integer.h: the
// 128-bit integers of GCC and Clang, with which the software arithmetic and the functions'
// fixed-point kernels compute.

#include <cfloat>
#include <cmath>

#include "exceptions.h"
#include "extended_bits.h"

#if defined(VARNOSK_SOFTWARE_EXTENDED) || !defined(__x86_64__)
#define VARNOSK_EXTENDED_IN_SOFTWARE 1
#include "software_extended_operations.h"
#else
#define VARNOSK_EXTENDED_IN_SOFTWARE 0
#include "x87_extended.h"
#endif

// The computations that round to double in between do so in double itself, never wider.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double at every step");

namespace varnosk {

inline constexpr extended extendedInfinity = extendedFromBits({0x7FFF, extendedIntegerBit});
// A quiet NaN with its sign bit clear.
inline constexpr extended extendedQuietNaN =
    extendedFromBits({0x7FFF, extendedIntegerBit | extendedQuietBit});

// Rounds to the nearest double. A finite value beyond the double range is an overflow; a value
// below the normal range becomes subnormal or zero without complaint; NaN and infinities pass.
inline double store(extended x) {
    const double d = static_cast<double>(x);
    if (std::isinf(d) && isFinite(x)) {
        throw EOverflow();
    }
    return d;
}

// The fault of a division whose quotient is not finite and whose operands are not NaN.
[[noreturn]] void throwDivisionFault(extended dividend, extended divisor);

// Quotient in extended. A finite non-zero number over zero is a division by zero; 0/0 and
// inf/inf are invalid; a quotient beyond the extended range overflows. A NaN operand gives NaN
// without a fault, as quiet NaNs do in every other operation.
inline extended divide(extended dividend, extended divisor) {
    const extended quotient = dividend / divisor;
    // Every fault leaves a quotient that is not finite, so one comparison clears the common case.
    if (isFinite(quotient)) [[likely]] {
        return quotient;
    }
    if (isNaN(dividend) || isNaN(divisor)) {
        return quotient;
    }
    // Infinity over a finite number (zero included) is infinity, and no fault.
    if (isFinite(dividend) || isInfinite(divisor)) {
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
