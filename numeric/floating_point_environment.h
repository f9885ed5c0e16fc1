#pragma once
// The arithmetic every result is defined in: the x87 unit with a 64-bit significand, rounding to
// nearest with ties to even. Faults are explicit checks (extended.h), so every x87 exception
// stays masked and nothing traps inside a library or the toolkit.
//
// A front end calls useProgramFloatingPointEnvironment() once at start-up, before anything
// computes. The computations check in debug builds that it still holds when they start, so a
// library that narrowed the precision or changed the rounding cannot change a digit unnoticed.

#include <cassert>
#include <cstdint>

namespace varnosk {

// Control word 0x137F: every exception masked, precision control 64 bits, round to nearest,
// affine infinities. The SSE unit, which does no arithmetic of ours but converts for the C++
// library, is set to round to nearest as well.
inline constexpr std::uint16_t programControlWord = 0x137F;

void useProgramFloatingPointEnvironment();

// True when the x87 precision is 64 bits and both units round to nearest.
bool programFloatingPointEnvironmentHolds();

}  // namespace varnosk

// At the start of each computation: free in release builds.
#define VARNOSK_EXPECT_PROGRAM_FLOATING_POINT() \
    assert(::varnosk::programFloatingPointEnvironmentHolds())
