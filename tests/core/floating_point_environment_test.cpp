// The environment the digits are defined in, and the debug check that guards it.

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>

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
std::uint16_t currentControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void loadControlWord(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word));
}

TEST_F(ForeignEnvironment, StartUpLoadsExtendedPrecisionRoundingToNearest) {
    loadControlWord(0x027F);  // 53-bit precision, as some run-times start
    EXPECT_FALSE(programFloatingPointEnvironmentHolds());
    useProgramFloatingPointEnvironment();
    EXPECT_EQ(currentControlWord(), programControlWord);
    EXPECT_TRUE(programFloatingPointEnvironmentHolds());
    loadControlWord(0x077F);  // extended precision, rounding towards minus infinity
    EXPECT_FALSE(programFloatingPointEnvironmentHolds());
}
#endif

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
