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

// pi/2 rounded to the nearest long double.
constexpr long double halfPi = 0x1.921fb54442d1846ap+0L;

TEST(MathFunctions, GiveTheCorrectlyRoundedExtendedValue) {
    // Each value is the exact one rounded to 64 bits (from GNU MPFR); tests/functions compares
    // the functions with MPFR on millions of arguments and on the hardest ones known.
    struct Row {
        extended (*function)(double);
        double argument;
        long double value;
    };
    DomainErrorRecorder recorder;
    for (const Row& row : {
             Row{math::sin, 0.5, 0x7.abba1d12c17bfa2p-4L},
             Row{math::cos, 0.5, 0xe.0a94032dbea7ceep-4L},
             Row{math::atan, 2, 0x1.1b6e192ebbe446c6p+0L},
             Row{math::atan, 1, 0xc.90fdaa22168c235p-4L},
             Row{math::asin, 0.5, 0x8.60a91c16b9b2c23p-4L},
             Row{math::asin, 1, halfPi},
             Row{math::asin, -1, -halfPi},
             Row{math::atan, inf, halfPi},
             Row{math::atan, -inf, -halfPi},
             // The double closest to a multiple of pi/2 below 2^53: 29 pi/2 + 6.2e-19.
             Row{math::cos, 0x1.6c6cbc45dc8dep+5, -0xb.6b0dac64ce2178ap-64L},
             Row{math::sin, 0x1.6c6cbc45dc8dep+5, 1},
             Row{math::sin, 0x1p53 - 1, -0x3.922ed4e829f1d69cp-8L},
             Row{math::cos, 0x1p53 - 1, -0xf.ff99fa2733e0d92p-4L},
             Row{math::sin, 0x1p-1074, 0x1p-1074L},  // the smallest subnormal is its own sine
             Row{math::cos, 1e-300, 1},
             Row{math::sqrt, 2, 0x1.6a09e667f3bcc908p+0L},
         }) {
        EXPECT_EQ(row.function(row.argument), row.value) << std::hexfloat << row.argument;
    }
    // Zero keeps its sign; a NaN passes the arctangent.
    for (extended (*function)(double) : {math::sin, math::atan, math::asin, math::sqrt}) {
        EXPECT_TRUE(std::signbit(function(-0.0)));
        EXPECT_EQ(function(-0.0), 0);
        EXPECT_FALSE(std::signbit(function(0.0)));
    }
    EXPECT_TRUE(std::isnan(math::atan(nan)));
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(MathFunctions, SineAndCosineGiveUpSilentlyFromTwoToThe53) {
    DomainErrorRecorder recorder;
    for (double x : {1e16, -1e16, 0x1p53, inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(math::sin(x))) << x;
        EXPECT_TRUE(std::isnan(math::cos(x))) << x;
    }
    // Just below the limit the values are real ones.
    EXPECT_EQ(math::sin(9e15), 0x2.32593a71d9e6b6ap-4L);
    EXPECT_EQ(math::sin(-9e15), -0x2.32593a71d9e6b6ap-4L);
    EXPECT_EQ(math::cos(-9e15), 0xf.d9369da55f781e6p-4L);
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
