// The environment the digits are defined in, and the debug check that guards it.

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <stdexcept>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "numeric/extended.h"
#include "numeric/floating_point_environment.h"
#include "tools/gps.h"
#include "tools/triangle.h"

namespace varnosk {
namespace {

// Runs the test body under another environment, and puts the program's back afterwards.
class ForeignEnvironment : public ::testing::Test {
  protected:
    void TearDown() override { useProgramFloatingPointEnvironment(); }
};

TEST_F(ForeignEnvironment, StartUpRoundsToNearest) {
    if (std::fesetround(FE_UPWARD) != 0 || std::fegetround() != FE_UPWARD) {
        GTEST_SKIP() << "this machine rounds to nearest only (WebAssembly)";
    }
    EXPECT_FALSE(programFloatingPointEnvironmentHolds());
    useProgramFloatingPointEnvironment();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_TRUE(programFloatingPointEnvironmentHolds());
}

#if !VARNOSK_EXTENDED_IN_SOFTWARE
TEST_F(ForeignEnvironment, StartUpLoadsExtendedPrecisionRoundingToNearest) {
    loadX87ControlWord(0x027F);  // 53-bit precision, as some run-times start
    EXPECT_FALSE(programFloatingPointEnvironmentHolds());
    useProgramFloatingPointEnvironment();
    EXPECT_EQ(x87ControlWord(), programControlWord);
    EXPECT_TRUE(programFloatingPointEnvironmentHolds());
    loadX87ControlWord(0x077F);  // extended precision, rounding towards minus infinity
    EXPECT_FALSE(programFloatingPointEnvironmentHolds());
}
#endif

#if defined(__x86_64__)
TEST_F(ForeignEnvironment, SubnormalsFlushedToZeroAreAnotherEnvironment) {
    for (const std::uint32_t flushing : {0x8000u, 0x0040u}) {  // flush to zero; read as zero
        _mm_setcsr(programMxcsr | flushing);
        EXPECT_FALSE(programFloatingPointEnvironmentHolds()) << std::hex << flushing;
        useProgramFloatingPointEnvironment();
        EXPECT_EQ(_mm_getcsr(), programMxcsr);
    }
}
#endif

// What a caller sees of the environment: the registers whole, flags included.
struct CallerEnvironment {
#if defined(__x86_64__)
    std::uint32_t mxcsr = _mm_getcsr();
#if !VARNOSK_EXTENDED_IN_SOFTWARE
    X87State x87 = x87State();
#endif
#endif
    int rounding = std::fegetround();
    int flags = std::fetestexcept(FE_ALL_EXCEPT);

    void expectSameAs(const CallerEnvironment& before) const {
#if defined(__x86_64__)
        EXPECT_EQ(mxcsr, before.mxcsr);
#if !VARNOSK_EXTENDED_IN_SOFTWARE
        EXPECT_EQ(x87.controlWord, before.x87.controlWord);
        EXPECT_EQ(x87.statusWord & 0xFF, before.x87.statusWord & 0xFF);
#endif
#endif
        EXPECT_EQ(rounding, before.rounding);
        EXPECT_EQ(flags, before.flags);
    }
};

// A computation inside the scope, as a library call makes it: the program's environment holds,
// and the operations raise flags (inexact at least) that the caller must not see afterwards.
void computeInScope(bool fail) {
    const ProgramFloatingPointScope scope;
    EXPECT_TRUE(programFloatingPointEnvironmentHolds());
    EXPECT_EQ(CalcDistance(113.920587, 22.53458, 113.92195167, 22.5246), 1119.795007089104);
    volatile double tiny = 1e-310;
    EXPECT_EQ(tiny * 0.5, 5e-311);  // kept, not flushed
    if (fail) {
        throw std::runtime_error("failed inside");
    }
}

TEST_F(ForeignEnvironment, ScopeHandsTheCallersEnvironmentBackExactly) {
    struct Foreign {
        const char* what;
        void (*set)();
    };
    for (const Foreign& foreign : {
             Foreign{"the program's own, no flags", [] { useProgramFloatingPointEnvironment(); }},
                 Foreign{"rounding upwards with flags raised",
                         [] {
                             std::fesetround(FE_UPWARD);
#if defined(FE_INEXACT) && defined(FE_UNDERFLOW)  // WebAssembly has no flags to raise
                             std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
#endif
                         }},
#if defined(__x86_64__)
                 Foreign{"flush to zero, exceptions unmasked",
                         [] { _mm_setcsr(0x8000 | (0x1F80 & ~0x0200u) | 0x0001); }},
#if !VARNOSK_EXTENDED_IN_SOFTWARE
                 Foreign{"x87 in double precision with its own flags", [] {
                             loadX87ControlWord(0x027F);
                             volatile long double third = 1.0L;
                             third = third / 3;  // raises the x87's inexact flag
                         }},
#endif
#endif
         }) {
        for (const bool fail : {false, true}) {
            useProgramFloatingPointEnvironment();
            std::feclearexcept(FE_ALL_EXCEPT);
            foreign.set();
            const CallerEnvironment before;
            try {
                computeInScope(fail);
            } catch (const std::runtime_error&) {
                EXPECT_TRUE(fail);
            }
            const CallerEnvironment after;
            SCOPED_TRACE(std::string(foreign.what) + (fail ? ", left by an exception" : ""));
            after.expectSameAs(before);
        }
    }
}

#ifndef NDEBUG
TEST_F(ForeignEnvironment, ComputationsRefuseToRunUnderAnotherRoundingInDebugBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto roundingDownwards = [](auto computation) {
        std::fesetround(FE_DOWNWARD);
        computation();
    };
    EXPECT_DEATH(roundingDownwards([] { CalcDistance(1, 2, 3, 4); }), "");
    EXPECT_DEATH(roundingDownwards([] { CalcBearing(1, 2, 3, 4); }), "");
    EXPECT_DEATH(roundingDownwards([] { SolveTriangle(200, 180, 10); }), "");
}
#endif

}  // namespace
}  // namespace varnosk
