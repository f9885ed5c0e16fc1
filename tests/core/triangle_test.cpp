// The triangle tool on the texts a user types and reads.

#include "tools/triangle.h"

#include <gtest/gtest.h>

#include <string>

#include "numeric/number_text.h"
#include "support/expect_failure.h"

namespace varnosk {
namespace {

using testing::DomainErrorRecorder;

struct TriangleCase {
    const char* a;
    const char* b;
    const char* angleA;
    const char* c;
    const char* angleB;
    const char* angleC;
};

class TriangleExamples : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(TriangleExamples, ShowsTheseDigits) {
    const TriangleCase& row = GetParam();
    DomainErrorRecorder recorder;
    const TriangleSolution solution =
        SolveTriangle(readNumber(row.a, '.'), readNumber(row.b, '.'), readNumber(row.angleA, '.'));
    EXPECT_EQ(floatToText(solution.c, '.'), row.c);
    EXPECT_EQ(floatToText(solution.angleB, '.'), row.angleB);
    EXPECT_EQ(floatToText(solution.angleC, '.'), row.angleC);
    EXPECT_TRUE(recorder.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, TriangleExamples,
    ::testing::Values(
        // starting texts; B0 >= C0 so B is taken as obtuse
        TriangleCase{"200", "180", "10", "38.650249457423", "116.030345875717", "53.9696541242827"},
        TriangleCase{"200", "180", "-10", "38.650249457423", "116.030345875717",
                     "53.9696541242827"},
        TriangleCase{"200", "180", "350", "38.6502494574208", "116.03034587572",
                     "53.9696541242812"},
        // c needs the 18-digit rounding before the cut to 15
        TriangleCase{"200", "180", "60", "190.78784028339", "65.2087191028549", "54.7912808971447"},
        TriangleCase{"200", "180", "90", "269.072480941475", "48.0127875041831",
                     "41.9872124958165"},
        TriangleCase{"200", "180", "100", "291.38062528593", "137.471281690268",
                     "37.4712816902677"},
        // the pi of the conversion exceeds pi, so 90 acts a little above a right angle
        TriangleCase{"3", "4", "90", "5.00000000000001", "36.8698976458439", "53.1301023541557"},
        TriangleCase{"100", "100", "60", "100", "59.9999999999998", "59.9999999999998"},
        // B0 = C0 below the threshold: B is replaced
        TriangleCase{"100", "100", "120", "173.205080756888", "150", "29.9999999999998"},
        // obtuse B restored (sum about 178.43), and B just over 90 shown as its supplement
        TriangleCase{"100", "99.5", "5", "8.71639305987656", "90.7853397776765",
                     "84.2146602223235"},
        TriangleCase{"100", "99.7", "4", "6.97587541596786", "89.5367169057047",
                     "85.5367169057046"},
        TriangleCase{"200", "180", "0", "20", "180", "0"},
        TriangleCase{"180", "200", "0", "20", "180", "0"},
        TriangleCase{"200", "180", "180", "380", "180", "0"},
        TriangleCase{"-200", "180", "10", "378.557998484881", "174.736173908027",
                     "-4.73617390802684"},
        // the area falls below the double range and becomes 0
        TriangleCase{"1E-100", "1E-100", "10", "1.74311485495317E-101", "180", "0"},
        // blanks around a number are part of no number
        TriangleCase{" 200 ", "180", "10", "38.650249457423", "116.030345875717",
                     "53.9696541242827"}));

TEST(SolveTriangle, GivesTheSameBitsOnEveryCall) {
    const TriangleSolution first = SolveTriangle(200, 180, 10);
    const TriangleSolution second = SolveTriangle(200, 180, 10);
    EXPECT_EQ(testing::doubleBits(first.c), testing::doubleBits(second.c));
    EXPECT_EQ(testing::doubleBits(first.angleB), testing::doubleBits(second.angleB));
    EXPECT_EQ(testing::doubleBits(first.angleC), testing::doubleBits(second.angleC));
}

struct FailingTriangle {
    double a;
    double b;
    double angleA;
    std::vector<std::string> reports;  // domain errors before the failure, in call order
};

class TriangleFailures : public ::testing::TestWithParam<FailingTriangle> {};

TEST_P(TriangleFailures, EndWithAnInvalidOperation) {
    const FailingTriangle& row = GetParam();
    DomainErrorRecorder recorder;
    EXPECT_THROW_MSG(SolveTriangle(row.a, row.b, row.angleA), EInvalidOp,
                     "Invalid floating point operation");
    EXPECT_EQ(recorder.reports, row.reports);
}

const std::vector<std::string> threeArcsines{"asin: DOMAIN error", "asin: DOMAIN error",
                                             "asin: DOMAIN error"};
const std::vector<std::string> squareRootThenThreeArcsines{
    "sqrt: DOMAIN error", "asin: DOMAIN error", "asin: DOMAIN error", "asin: DOMAIN error"};

INSTANTIATE_TEST_SUITE_P(
    FailureRows, TriangleFailures,
    ::testing::Values(
        // a side of 0: the area is 0 and a sine is 0/0
        FailingTriangle{0, 180, 10, {}}, FailingTriangle{200, 0, 10, {}},
        // c = 0: a sine divides 0 by c
        FailingTriangle{150, 150, 0, {}},
        // a sine just above 1 at a right angle: one report, then the comparison faults
        FailingTriangle{2.9, 3.3, 90, {"asin: DOMAIN error"}},
        // nearly flat triangles whose Heron product rounds below zero: the area's square root
        // reports, then the NaN reaches each of the three arcsines
        FailingTriangle{528.28, 371.33, 180, squareRootThenThreeArcsines},
        FailingTriangle{816.27, 12.24, 4e-6, squareRootThenThreeArcsines},
        // the cosine gives up silently beyond 2^53 radians; the three arcsines do not
        FailingTriangle{200, 180, 6e17, threeArcsines},
        FailingTriangle{200, 180, 1e300, threeArcsines},
        // sides so small that even c underflows to 0
        FailingTriangle{1e-200, 1e-200, 10, {}}));

TEST(SolveTriangle, OverflowsWhenStoringTooLargeAValue) {
    EXPECT_THROW_MSG(SolveTriangle(1e78, 1e78, 10), EOverflow, "Floating point overflow");
    EXPECT_THROW_MSG(SolveTriangle(1e200, 1e200, 10), EOverflow, "Floating point overflow");
}

}  // namespace
}  // namespace varnosk
