// The environment the digits are defined in, and the debug check that guards it.

#include <gtest/gtest.h>

#include <cstdint>

#include "numeric/floating_point_environment.h"
#include "tools/gps.h"
#include "tools/triangle.h"

namespace varnosk {
namespace {

std::uint16_t currentControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void loadControlWord(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word));
}

// Runs the test body under another control word, and puts the program's back afterwards.
class ForeignControlWord : public ::testing::Test {
  protected:
    void TearDown() override { useProgramFloatingPointEnvironment(); }
};

TEST_F(ForeignControlWord, StartUpLoadsExtendedPrecisionRoundingToNearest) {
    loadControlWord(0x027F);  // 53-bit precision, as some run-times start
    EXPECT_FALSE(programFloatingPointEnvironmentHolds());
    useProgramFloatingPointEnvironment();
    EXPECT_EQ(currentControlWord(), programControlWord);
    EXPECT_TRUE(programFloatingPointEnvironmentHolds());
    loadControlWord(0x077F);  // extended precision, rounding towards minus infinity
    EXPECT_FALSE(programFloatingPointEnvironmentHolds());
}

#ifndef NDEBUG
TEST_F(ForeignControlWord, ComputationsRefuseToRunUnderAnotherPrecisionInDebugBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto underDoublePrecision = [](auto computation) {
        loadControlWord(0x027F);
        computation();
    };
    EXPECT_DEATH(underDoublePrecision([] { CalcDistance(1, 2, 3, 4); }), "");
    EXPECT_DEATH(underDoublePrecision([] { CalcBearing(1, 2, 3, 4); }), "");
    EXPECT_DEATH(underDoublePrecision([] { SolveTriangle(200, 180, 10); }), "");
}
#endif

}  // namespace
}  // namespace varnosk
