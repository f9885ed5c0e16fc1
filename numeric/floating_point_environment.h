#pragma once
// The floating-point environment the computations rely on.
//
// In the x87 build every extended operation runs on the x87 unit with a 64-bit significand,
// rounding to nearest with ties to even. Faults are explicit checks (extended.h), so every x87
// exception stays masked and nothing traps inside a library or the toolkit. The software build
// computes the extended format in integer arithmetic and needs nothing of the x87.
//
// Both also compute in double in a few places (the arcsine's (1 - |x|)/2, exact; the C++
// library's conversions, which the tests and the command use), on the SSE unit or its
// counterpart on other processors: that arithmetic must round to nearest, trap on nothing, and
// keep subnormal numbers (a flush to zero would change the digits of tiny triangles).
//
// A program of our own calls useProgramFloatingPointEnvironment() once at start-up, before
// anything computes. A call from someone else's program (the library, the Python module) runs
// inside a ProgramFloatingPointScope instead, which hands the caller's environment back as it
// found it. The computations check in debug builds that the program's environment holds when
// they start, so a library that narrowed the precision or changed the rounding cannot change a
// digit unnoticed.

#include <cassert>
#include <cfenv>
#include <cstdint>

#include "extended.h"
#include "start_up.h"

namespace varnosk {

// Control word 0x137F: every exception masked, precision control 64 bits, round to nearest,
// affine infinities. Set in the x87 build only.
inline constexpr std::uint16_t programControlWord = 0x137F;

// MXCSR 0x1F80: every exception masked, round to nearest, subnormals neither flushed to zero
// nor read as zero, no flag raised.
inline constexpr std::uint32_t programMxcsr = 0x1F80;

// True when double arithmetic rounds to nearest without flushing subnormals and, in the x87
// build, the x87 precision is 64 bits and it rounds to nearest.
bool programFloatingPointEnvironmentHolds();

// For the length of a scope, the program's environment in the calling thread; on leaving it,
// by return or by exception, the caller's exactly as it was: on x86-64 the MXCSR register
// whole (flags included) and, in the x87 build, the x87 control word and exception flags;
// elsewhere the C library's whole floating-point environment.
class ProgramFloatingPointScope {
  public:
    ProgramFloatingPointScope();
    ~ProgramFloatingPointScope();
    ProgramFloatingPointScope(const ProgramFloatingPointScope&) = delete;
    ProgramFloatingPointScope& operator=(const ProgramFloatingPointScope&) = delete;

  private:
#if defined(__x86_64__)
    std::uint32_t callerMxcsr_;
#if !VARNOSK_EXTENDED_IN_SOFTWARE
    X87State callerX87_;
#endif
#else
    std::fenv_t callerEnvironment_;
#endif
};

}  // namespace varnosk

// At the start of each computation: free in release builds.
#define VARNOSK_EXPECT_PROGRAM_FLOATING_POINT() \
    assert(::varnosk::programFloatingPointEnvironmentHolds())
