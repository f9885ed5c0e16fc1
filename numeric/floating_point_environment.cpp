#include "floating_point_environment.h"

#include <xmmintrin.h>

namespace varnosk {

namespace {

// Precision control (bits 8-9) and rounding control (bits 10-11) of the x87 control word.
constexpr std::uint16_t precisionAndRounding = 0x0F00;
constexpr std::uint16_t extendedToNearest = 0x0300;

// Rounding control of MXCSR (bits 13-14): 0 is to nearest.
constexpr unsigned sseRounding = 0x6000;

std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

}  // namespace

void useProgramFloatingPointEnvironment() {
    const std::uint16_t word = programControlWord;
    __asm__ volatile("fldcw %0" : : "m"(word));
    _mm_setcsr(_mm_getcsr() & ~sseRounding);
}

bool programFloatingPointEnvironmentHolds() {
    return (x87ControlWord() & precisionAndRounding) == extendedToNearest &&
           (_mm_getcsr() & sseRounding) == 0;
}

}  // namespace varnosk
