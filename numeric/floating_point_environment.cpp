#include "floating_point_environment.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace varnosk {

namespace {

#if defined(__x86_64__)
// MXCSR: rounding control (bits 13-14, 0 is to nearest), flush to zero (15), subnormal operands
// read as zero (6). Anything else in it changes no result.
constexpr std::uint32_t mxcsrRoundingAndFlushing = 0xE040;
#endif

#if !VARNOSK_EXTENDED_IN_SOFTWARE
// Precision control (bits 8-9) and rounding control (bits 10-11) of the x87 control word.
constexpr std::uint16_t precisionAndRounding = 0x0F00;
constexpr std::uint16_t extendedToNearest = 0x0300;
#endif

// What the computations use: SSE (or its counterpart) and, in the x87 build, the x87.
void installProgramEnvironment() {
#if defined(__x86_64__)
    _mm_setcsr(programMxcsr);
#else
    std::fesetenv(FE_DFL_ENV);
#endif
#if !VARNOSK_EXTENDED_IN_SOFTWARE
    loadX87ControlWord(programControlWord);
#endif
}

}  // namespace

void useProgramFloatingPointEnvironment() {
    // The whole process rounds to nearest, the x87 of the software build included: the C
    // library's long double conversions that the tests use compute there.
    std::fesetround(FE_TONEAREST);
    installProgramEnvironment();
}

bool programFloatingPointEnvironmentHolds() {
#if !VARNOSK_EXTENDED_IN_SOFTWARE
    if ((x87ControlWord() & precisionAndRounding) != extendedToNearest) {
        return false;
    }
#endif
#if defined(__x86_64__)
    return (_mm_getcsr() & mxcsrRoundingAndFlushing) == 0;
#else
    return std::fegetround() == FE_TONEAREST;
#endif
}

ProgramFloatingPointScope::ProgramFloatingPointScope() {
#if defined(__x86_64__)
    callerMxcsr_ = _mm_getcsr();
#if !VARNOSK_EXTENDED_IN_SOFTWARE
    callerX87_ = x87State();
#endif
#else
    std::fegetenv(&callerEnvironment_);
#endif
    installProgramEnvironment();
}

ProgramFloatingPointScope::~ProgramFloatingPointScope() {
#if defined(__x86_64__)
    _mm_setcsr(callerMxcsr_);
#if !VARNOSK_EXTENDED_IN_SOFTWARE
    restoreX87State(callerX87_);
#endif
#else
    std::fesetenv(&callerEnvironment_);
#endif
}

}  // namespace varnosk
