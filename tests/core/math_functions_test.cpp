// The mathematical functions' domains and their reports.

#include "numeric/math_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "support/expect_failure.h"

namespace varnosk {
namespace {

using testing::DomainErrorRecorder;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using testing::extendedOf;

// pi/2 rounded to the nearest extended value.
constexpr extended halfPi = extendedOf(0x3FFF, 0xC90FDAA22168C235);

TEST(MathFunctions, GiveTheCorrectlyRoundedExtendedValue) {
    // Each value is the exact one rounded to 64 bits (from GNU MPFR); tests/functions compares
    // the functions with MPFR on millions of arguments and on the hardest ones known.
    struct Row {
        extended (*function)(double);
        double argument;
        extended value;
    };
    DomainErrorRecorder recorder;
    for (const Row& row : {
             Row{math::sin, 0.5, extendedOf(0x3FFD, 0xF57743A2582F7F44)},
             Row{math::cos, 0.5, extendedOf(0x3FFE, 0xE0A94032DBEA7CEE)},
             Row{math::atan, 2, extendedOf(0x3FFF, 0x8DB70C975DF22363)},
             Row{math::atan, 1, extendedOf(0x3FFE, 0xC90FDAA22168C235)},
             Row{math::asin, 0.5, extendedOf(0x3FFE, 0x860A91C16B9B2C23)},
             Row{math::asin, 1, halfPi},
             Row{math::asin, -1, -halfPi},
             Row{math::atan, inf, halfPi},
             Row{math::atan, -inf, -halfPi},
             // The double closest to a multiple of pi/2 below 2^53: 29 pi/2 + 6.2e-19.
             Row{math::cos, 0x1.6c6cbc45dc8dep+5, extendedOf(0xBFC2, 0xB6B0DAC64CE2178A)},
             Row{math::sin, 0x1.6c6cbc45dc8dep+5, 1},
             Row{math::sin, 0x1p53 - 1, extendedOf(0xBFF8, 0xE48BB53A0A7C75A7)},
             Row{math::cos, 0x1p53 - 1, extendedOf(0xBFFE, 0xFFF99FA2733E0D92)},
             Row{math::sin, 0x1p-1074, 0x1p-1074},  // the smallest subnormal is its own sine
             Row{math::cos, 1e-300, 1},
             Row{math::sqrt, 2, extendedOf(0x3FFF, 0xB504F333F9DE6484)},
         }) {
        EXPECT_EQ(bitsOf(row.function(row.argument)), bitsOf(row.value))
            << std::hexfloat << row.argument;
    }
    // Zero keeps its sign; a NaN passes the arctangent.
    for (extended (*function)(double) : {math::sin, math::atan, math::asin, math::sqrt}) {
        EXPECT_TRUE(signBit(function(-0.0)));
        EXPECT_EQ(function(-0.0), 0);
        EXPECT_FALSE(signBit(function(0.0)));
    }
    EXPECT_TRUE(isNaN(math::atan(nan)));
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(MathFunctions, SineAndCosineGiveUpSilentlyFromTwoToThe53) {
    DomainErrorRecorder recorder;
    for (double x : {1e16, -1e16, 0x1p53, inf, -inf, nan}) {
        EXPECT_TRUE(isNaN(math::sin(x))) << x;
        EXPECT_TRUE(isNaN(math::cos(x))) << x;
    }
    // Just below the limit the values are real ones.
    EXPECT_EQ(bitsOf(math::sin(9e15)), (ExtendedBits{0x3FFC, 0x8C964E9C7679ADA8}));
    EXPECT_EQ(bitsOf(math::sin(-9e15)), (ExtendedBits{0xBFFC, 0x8C964E9C7679ADA8}));
    EXPECT_EQ(bitsOf(math::cos(-9e15)), (ExtendedBits{0x3FFE, 0xFD9369DA55F781E6}));
    EXPECT_TRUE(recorder.reports.empty());
    // The NaN they give passes a later square root without a report.
    EXPECT_TRUE(isNaN(math::sqrt(static_cast<double>(math::cos(1e16)))));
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
        EXPECT_TRUE(isNaN(result)) << row.report << ' ' << row.argument;
        EXPECT_FALSE(signBit(result)) << "the NaN must pass a later sqrt silently";
        EXPECT_EQ(recorder.reports, std::vector<std::string>{row.report}) << row.argument;
    }
}

TEST(MathFunctions, WithoutAHookStillReturnNaN) {
    const ScopedDomainErrorHook none(nullptr);
    EXPECT_TRUE(isNaN(math::asin(2)));
    EXPECT_TRUE(isNaN(math::sqrt(-2)));
}

#if !defined(__EMSCRIPTEN__)  // the web build has no threads
TEST(MathFunctions, ReportToTheHookOfTheThreadThatComputes) {
    DomainErrorRecorder here;
    std::vector<std::string> there;
    bool threadStartedWithoutHook = false;
    std::thread other([&] {
        threadStartedWithoutHook = !setDomainErrorHook(nullptr);
        math::asin(2);  // no hook on this thread: dropped, not sent to the other thread's
        const ScopedDomainErrorHook own([&](const std::string& text) { there.push_back(text); });
        math::sqrt(-1);
    });
    other.join();
    math::asin(3);
    EXPECT_TRUE(threadStartedWithoutHook);
    EXPECT_EQ(there, std::vector<std::string>{"sqrt: DOMAIN error"});
    EXPECT_EQ(here.reports, std::vector<std::string>{"asin: DOMAIN error"});
}
#endif

TEST(DegToRad, MultipliesByItsPiThenByOneOver180) {
    // 22.52959 degrees, the mean latitude of the window's example points.
    EXPECT_EQ(DegToRad(22.52959), 0.39321552462439013);
    EXPECT_EQ(DegToRad(180), 3.1415926535898);
    EXPECT_EQ(DegToRad(0), 0);
    EXPECT_TRUE(std::signbit(DegToRad(-0.0)));
}

}  // namespace
}  // namespace varnosk
