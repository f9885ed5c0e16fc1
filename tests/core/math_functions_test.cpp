// The mathematical functions' domains and their reports.

#include "numeric/math_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/expect_failure.h"

namespace varnosk {
namespace {

using testing::DomainErrorRecorder;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(MathFunctions, ComputeInExtendedInsideTheirDomains) {
    DomainErrorRecorder recorder;
    EXPECT_EQ(math::sin(0.5), sinl(0.5L));
    EXPECT_EQ(math::cos(0.5), cosl(0.5L));
    EXPECT_EQ(math::atan(2), atanl(2.0L));
    EXPECT_EQ(math::asin(1), asinl(1.0L));
    EXPECT_EQ(math::asin(-1), -asinl(1.0L));
    EXPECT_EQ(math::sqrt(2), sqrtl(2.0L));
    EXPECT_EQ(math::atan(inf), asinl(1.0L));
    EXPECT_EQ(math::atan(-inf), -asinl(1.0L));
    EXPECT_TRUE(std::isnan(math::atan(nan)));
    // sqrt keeps the sign of zero and reports nothing for it.
    EXPECT_TRUE(std::signbit(math::sqrt(-0.0)));
    EXPECT_EQ(math::sqrt(-0.0), 0);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(MathFunctions, SineAndCosineGiveUpSilentlyFromTwoToThe53) {
    DomainErrorRecorder recorder;
    for (double x : {1e16, -1e16, 0x1p53, inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(math::sin(x))) << x;
        EXPECT_TRUE(std::isnan(math::cos(x))) << x;
    }
    // Just below the limit the values are real ones.
    for (double x : {9e15, -9e15, 0x1p53 - 1}) {
        EXPECT_EQ(math::sin(x), sinl(x)) << x;
        EXPECT_EQ(math::cos(x), cosl(x)) << x;
        EXPECT_LE(std::fabs(math::sin(x)), 1) << x;
    }
    EXPECT_TRUE(recorder.reports.empty());
    // The NaN they give passes a later square root without a report.
    EXPECT_TRUE(std::isnan(math::sqrt(static_cast<double>(math::cos(1e16)))));
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(MathFunctions, ReportEachDomainErrorAndGoOnWithNaN) {
    struct Row {
        extended (*function)(double);
        double argument;
        const char* report;
    };
    for (const Row& row : {
             Row{math::asin, 1.5, "asin: DOMAIN error"},
             Row{math::asin, -1.0000000000000002, "asin: DOMAIN error"},
             Row{math::asin, inf, "asin: DOMAIN error"},
             Row{math::asin, nan, "asin: DOMAIN error"},
             Row{math::sqrt, -1, "sqrt: DOMAIN error"},
             Row{math::sqrt, -inf, "sqrt: DOMAIN error"},
             Row{math::sqrt, -1e-320, "sqrt: DOMAIN error"},
             Row{math::sqrt, -nan, "sqrt: DOMAIN error"},
         }) {
        DomainErrorRecorder recorder;
        const extended result = row.function(row.argument);
        EXPECT_TRUE(std::isnan(result)) << row.report << ' ' << row.argument;
        EXPECT_FALSE(std::signbit(result)) << "the NaN must pass a later sqrt silently";
        EXPECT_EQ(recorder.reports, std::vector<std::string>{row.report}) << row.argument;
    }
}

TEST(MathFunctions, WithoutAHookStillReturnNaN) {
    const ScopedDomainErrorHook none(nullptr);
    EXPECT_TRUE(std::isnan(math::asin(2)));
    EXPECT_TRUE(std::isnan(math::sqrt(-2)));
}

TEST(DegToRad, MultipliesByItsPiThenByOneOver180) {
    // 22.52959 degrees, the mean latitude of the window's example points.
    EXPECT_EQ(DegToRad(22.52959), 0.39321552462439013);
    EXPECT_EQ(DegToRad(180), 3.1415926535898);
    EXPECT_EQ(DegToRad(0), 0);
    EXPECT_TRUE(std::signbit(DegToRad(-0.0)));
}

}  // namespace
}  // namespace varnosk
