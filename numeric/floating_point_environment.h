#pragma once
// The floating-point environment the computations rely on.
//
// In the x87 build every extended operation runs on the x87 unit with a 64-bit significand,
// rounding to nearest with ties to even. Faults are explicit checks (extended.h), so every x87
// exception stays masked and nothing traps inside a library or the toolkit. The software build
// computes the extended format in integer arithmetic and needs nothing of the x87.
//
// Both also compute in double here and there (table indices, the arcsine's argument near 1,
// entry and display take doubles apart), on the SSE unit or its counterpart on other
// processors: that arithmetic must round to nearest as well.
//
// A front end calls useProgramFloatingPointEnvironment() once at start-up, before anything
// computes. The computations check in debug builds that it still holds when they start, so a
// library that narrowed the precision or changed the rounding cannot change a digit unnoticed.

#include <cassert>
#include <cstdint>

namespace varnosk {

// Control word 0x137F: every exception masked, precision control 64 bits, round to nearest,
// affine infinities. Set in the x87 build only.
inline constexpr std::uint16_t programControlWord = 0x137F;

void useProgramFloatingPointEnvironment();

// True when double arithmetic rounds to nearest and, in the x87 build, the x87 precision is 64
// bits and it rounds to nearest.
bool programFloatingPointEnvironmentHolds();

}  // namespace varnosk

// At the start of each computation: free in release builds.
#define VARNOSK_EXPECT_PROGRAM_FLOATING_POINT() \
    assert(::varnosk::programFloatingPointEnvironmentHolds())
