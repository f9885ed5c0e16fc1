// Each path of the four functions against MPFR: the fast path's result lies within the error
// bound its rounding test relies on, and the accurate path's within the bound of its own test
// and rounds to the correctly rounded value. The tests measure the analyses in the sources
// rather than trust them: a bound that does not hold would let a wrong last bit through on
// some argument that no random comparison happens to meet.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "argument_families.h"
#include "numeric/extended_triple.h"
#include "numeric/floating_point_environment.h"
#include "reference_values.h"
#include "support/host_long_double.h"

namespace varnosk::functions_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int argumentsPerFamily = 300;
#else
constexpr int argumentsPerFamily = 2000;
#endif

class FunctionPaths : public ::testing::TestWithParam<Function> {
  protected:
    void SetUp() override { useProgramFloatingPointEnvironment(); }
};

TEST_P(FunctionPaths, FastResultLiesWithinItsBound) {
    const Function function = GetParam();
    ArgumentSource source(11);
    double worstShare = 0;  // the largest error seen, as a share of the bound
    for (const Family& family : familiesOf(function)) {
        for (int i = 0; i < argumentsPerFamily; ++i) {
            const double x = family.draw(source);
            if (x == 0) {
                continue;
            }
            const math::WideApproximation a = fastApproximation(function, x);
            const double share = unitsOff(function, x, a) / static_cast<double>(a.error);
            worstShare = std::fmax(worstShare, share);
            ASSERT_LE(share, 1) << nameOf(function) << "(" << std::hexfloat << x << "), "
                                << family.name;
        }
    }
    std::printf("%s: the fast path's largest error is %.3g of its bound\n", nameOf(function),
                worstShare);
}

TEST_P(FunctionPaths, AccurateResultLiesWithinItsBoundAndRoundsCorrectly) {
    const Function function = GetParam();
    ArgumentSource source(12);
    double worstError = 0;
    for (const Family& family : familiesOf(function)) {
        for (int i = 0; i < argumentsPerFamily / 10; ++i) {
            const double x = family.draw(source);
            if (x == 0) {
                continue;
            }
            const math::Triple v = accurateValue(function, x);
            const long double parts[] = {testing::longDoubleOf(v.hi), testing::longDoubleOf(v.mid),
                                         testing::longDoubleOf(v.lo)};
            const double error = relativeError(function, x, parts, 3);
            worstError = std::fmax(worstError, error);
            ASSERT_LE(error, static_cast<double>(math::accurateRelativeBound))
                << nameOf(function) << "(" << std::hexfloat << x << "), " << family.name;
            const math::Attempt rounded = math::roundToNearest(v, math::accurateRelativeBound);
            EXPECT_TRUE(rounded.certain) << nameOf(function) << "(" << std::hexfloat << x << ")";
            ASSERT_EQ(testing::longDoubleOf(rounded.value), correctlyRounded(function, x))
                << nameOf(function) << "(" << std::hexfloat << x << "), " << family.name;
        }
    }
    std::printf("%s: the accurate path's largest relative error is 2^%.1f\n", nameOf(function),
                std::log2(worstError));
}

INSTANTIATE_TEST_SUITE_P(EachFunction, FunctionPaths, ::testing::ValuesIn(allFunctions),
                         [](const ::testing::TestParamInfo<Function>& info) {
                             return std::string(nameOf(info.param));
                         });

}  // namespace
}  // namespace varnosk::functions_test
