// The arguments found closest to a rounding boundary (hard_cases.h, from hard_case_search):
// each must come out as MPFR's correctly rounded value, and the accurate path that decides
// them must be certain of it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "hard_cases.h"
#include "numeric/floating_point_environment.h"
#include "reference_values.h"
#include "support/host_long_double.h"

namespace varnosk::functions_test {
namespace {

TEST(HardCases, AreCorrectlyRounded) {
    useProgramFloatingPointEnvironment();
    int count = 0;
    int decidedByTheFastPath = 0;
    for (const HardCase& row : hardCases) {
        Function function{};
        ASSERT_TRUE(functionNamed(row.function, function)) << row.function;
        SCOPED_TRACE(std::string(row.function) + "(" + std::to_string(row.argument) + ")");
        // The table itself, against MPFR: a row copied wrongly would test nothing.
        EXPECT_EQ(correctlyRounded(function, row.argument), row.correctlyRounded);
        EXPECT_EQ(distanceToMidpoint(function, row.argument), row.distanceToMidpoint);
        EXPECT_EQ(productValue(function, row.argument), row.correctlyRounded);
        const math::Attempt accurate = math::roundToNearest(accurateValue(function, row.argument),
                                                            math::accurateRelativeBound);
        EXPECT_TRUE(accurate.certain);
        EXPECT_EQ(testing::longDoubleOf(accurate.value), row.correctlyRounded);
        // The fast path may decide only where it is right.
        const math::Attempt fast =
            math::roundApproximation(fastApproximation(function, row.argument));
        if (fast.certain) {
            EXPECT_EQ(testing::longDoubleOf(fast.value), row.correctlyRounded);
            ++decidedByTheFastPath;
        }
        ++count;
    }
    EXPECT_GE(count, 4);
    std::printf("the fast path decided %d of the %d hard cases\n", decidedByTheFastPath, count);
}

}  // namespace
}  // namespace varnosk::functions_test
