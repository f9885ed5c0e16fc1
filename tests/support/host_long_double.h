#pragma once
// The build machine's long double as a carrier of reference values. GNU MPFR (mpfr_get_ld) and
// glibc (strtold) give their extended results in it, and on x86-64 it is the 80-bit extended
// format whichever arithmetic the program itself computes with, so its bits compare with the
// program's. The tests that use it run on x86-64 builds only.

#include <cstring>
#include <limits>

#include "numeric/extended.h"

namespace varnosk::testing {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the reference tests need the x87 long double of an x86-64 build machine");

inline ExtendedBits bitsOfLongDouble(long double x) {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &x, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8,
                sizeof bits.signAndExponent);
    return bits;
}

inline long double longDoubleOf(ExtendedBits bits) {
    long double x = 0;
    std::memcpy(&x, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &bits.signAndExponent,
                sizeof bits.signAndExponent);
    return x;
}

// The program's extended value as the host's long double, bit for bit.
inline long double longDoubleOf(extended x) {
    return longDoubleOf(bitsOf(x));
}

}  // namespace varnosk::testing
