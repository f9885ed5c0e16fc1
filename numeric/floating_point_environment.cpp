#include "floating_point_environment.h"

#include <cfenv>

#include "extended.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace varnosk {

namespace {

#if defined(__x86_64__)
// Rounding control of MXCSR (bits 13-14): 0 is to nearest.
constexpr unsigned sseRounding = 0x6000;
#endif

#if !VARNOSK_EXTENDED_IN_SOFTWARE
// Precision control (bits 8-9) and rounding control (bits 10-11) of the x87 control word.
constexpr std::uint16_t precisionAndRounding = 0x0F00;
constexpr std::uint16_t extendedToNearest = 0x0300;

std::uint16_t x87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
#endif

}  // namespace

void useProgramFloatingPointEnvironment() {
#if !VARNOSK_EXTENDED_IN_SOFTWARE
    const std::uint16_t word = programControlWord;
    __asm__ volatile("fldcw %0" : : "m"(word));
#endif
#if defined(__x86_64__)
    _mm_setcsr(_mm_getcsr() & ~sseRounding);
#else
    std::fesetround(FE_TONEAREST);
#endif
}

bool programFloatingPointEnvironmentHolds() {
#if !VARNOSK_EXTENDED_IN_SOFTWARE
    if ((x87ControlWord() & precisionAndRounding) != extendedToNearest) {
        return false;
    }
#endif
#if defined(__x86_64__)
    return (_mm_getcsr() & sseRounding) == 0;
#else
    return std::fegetround() == FE_TONEAREST;
#endif
}

}  // namespace varnosk
