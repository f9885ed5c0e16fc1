// The checked helpers, the constants they work with, conversions into the extended format, and
// the error box's text rule.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "numeric/constants.h"
#include "numeric/extended.h"
#include "numeric/wide_integer.h"
#include "support/expect_failure.h"

namespace varnosk {
namespace {

using testing::doubleBits;
using testing::extendedBitsText;
using testing::extendedOf;

constexpr extended infinity = extendedInfinity;
constexpr extended nan = extendedQuietNaN;
constexpr extended largestExtended = extendedFromBits({0x7FFE, ~std::uint64_t{0}});

TEST(Constants, HaveTheirExactBits) {
    EXPECT_EQ(doubleBits(piOfConversion), 0x400921FB54442D28u);
    EXPECT_EQ(doubleBits(piOfDistance), 0x400921FB4D12D84Au);
    EXPECT_EQ(extendedBitsText(oneOver180), "3FF7 B60B60B60B60B60B");
    EXPECT_EQ(extendedBitsText(oneOverPiOfDistance), "3FFD A2F9839CF27B4031");
    // The reciprocal of the double, not of pi (whose nearest is 3FFD A2F9836E4E44152A).
    EXPECT_EQ(extendedBitsText(oneOverPiOfConversion), "3FFD A2F9836E4E43AF33");
    // Each reciprocal is the nearest extended value, as one correctly rounded division gives.
    const extended one = testing::opaque(extended(1));
    EXPECT_EQ(oneOver180, one / 180);
    EXPECT_EQ(oneOverPiOfDistance, one / static_cast<extended>(piOfDistance));
    EXPECT_EQ(oneOverPiOfConversion, one / static_cast<extended>(piOfConversion));
}

TEST(Store, RoundsToNearestAndOverflowsOnlyBeyondTheDoubleRange) {
    EXPECT_EQ(store(extended(1) / 3), 1.0 / 3);
    EXPECT_EQ(store(static_cast<extended>(DBL_MAX)), DBL_MAX);
    // A quarter unit above the largest double rounds back to it; the halfway point rounds to
    // even, which lies beyond the range.
    EXPECT_EQ(store(static_cast<extended>(DBL_MAX) + 0x1p969), DBL_MAX);
    EXPECT_THROW_MSG(store(static_cast<extended>(DBL_MAX) + 0x1p970), EOverflow,
                     "Floating point overflow");
    EXPECT_THROW_MSG(store(static_cast<extended>(DBL_MAX) * 2), EOverflow,
                     "Floating point overflow");
    // The nearest extended values to -1e400 and -1e-400.
    const extended minus1e400 = extendedOf(0xC52F, 0xDA763FC8CB9FF9E6);
    EXPECT_THROW_MSG(store(minus1e400), EOverflow, "Floating point overflow");
    // Below the normal range: subnormal or zero, keeping the sign, silently.
    EXPECT_EQ(store(extended(1e-310)), 1e-310);
    const extended minus1eMinus400 = extendedOf(0xBACE, 0x95FE7E07C91EFAFA);
    EXPECT_EQ(doubleBits(store(minus1eMinus400)), doubleBits(-0.0));
    // NaN and the infinities are no overflow.
    EXPECT_TRUE(std::isnan(store(nan)));
    EXPECT_EQ(store(infinity), HUGE_VAL);
    EXPECT_EQ(store(-infinity), -HUGE_VAL);
}

TEST(Divide, FaultsAsTheUnitWould) {
    EXPECT_EQ(divide(1, 4), 0.25);
    EXPECT_THROW_MSG(divide(1, 0), EZeroDivide, "Floating point division by zero");
    EXPECT_THROW_MSG(divide(-5, -0.0), EZeroDivide, "Floating point division by zero");
    EXPECT_THROW_MSG(divide(0, 0), EInvalidOp, "Invalid floating point operation");
    EXPECT_THROW_MSG(divide(infinity, -infinity), EInvalidOp, "Invalid floating point operation");
    EXPECT_THROW_MSG(divide(largestExtended, 0.5), EOverflow, "Floating point overflow");
    EXPECT_EQ(divide(infinity, 0), infinity);
    // A NaN operand travels on without a fault, even against a zero divisor.
    EXPECT_TRUE(isNaN(divide(nan, 0)));
    EXPECT_TRUE(isNaN(divide(0, nan)));
    EXPECT_TRUE(isNaN(divide(1, nan)));
}

TEST(Comparisons, RejectNaNAndOrderEverythingElse) {
    EXPECT_TRUE(less(-0.0, 1));
    EXPECT_FALSE(less(-0.0, 0));
    EXPECT_TRUE(greater(2, 1));
    EXPECT_TRUE(greaterOrEqual(179, 179));
    EXPECT_FALSE(greaterOrEqual(extended(17899999999) / 100000000, 179));
    EXPECT_TRUE(equal(-0.0, 0.0));
    EXPECT_TRUE(less(-infinity, infinity));
    EXPECT_THROW_MSG(less(nan, 0), EInvalidOp, "Invalid floating point operation");
    EXPECT_THROW_MSG(greater(0, nan), EInvalidOp, "Invalid floating point operation");
    EXPECT_THROW_MSG(greaterOrEqual(nan, nan), EInvalidOp, "Invalid floating point operation");
    EXPECT_THROW_MSG(equal(nan, 0), EInvalidOp, "Invalid floating point operation");
}

// What the x87 build's conversion to long double gives, in every build: exact up to 64
// significant bits, and beyond them one rounding to nearest with ties to even. (A conversion
// that kept only the low 64 bits made 2^70 a zero.)
TEST(Conversions, RoundIntegersOf128BitsOnce) {
    const WideSigned one = 1;
    struct Row {
        WideSigned integer;
        const char* bits;
        const char* what;
    };
    const Row rows[] = {
        {one << 70, "4045 8000000000000000", "a power of two beyond 64 bits"},
        {(one << 64) - 1, "403E FFFFFFFFFFFFFFFF", "64 bits, exact"},
        {(one << 64) + 1, "403F 8000000000000000", "a tie, down to the even significand"},
        {(one << 64) + 3, "403F 8000000000000002", "a tie, up to the even significand"},
        {(one << 65) + 3, "4040 8000000000000001", "above the midpoint"},
        {(one << 66) + 5, "4041 8000000000000001", "a tie but for a lower bit"},
        {-((one << 65) + 3), "C040 8000000000000001", "negative"},
        {-(one << 126) * 2, "C07E 8000000000000000", "the most negative"},
        {(one << 126) - 1 + (one << 126), "407E 8000000000000000", "the largest, rounded up"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(extendedBitsText(extended(testing::opaque(row.integer))), row.bits) << row.what;
    }
    // Unsigned, all 128 bits set: rounding up carries into the exponent.
    EXPECT_EQ(extendedBitsText(extended(testing::opaque(~Wide{0}))), "407F 8000000000000000");
    EXPECT_EQ(extendedBitsText(extended(testing::opaque(Wide{1} << 127))), "407E 8000000000000000");
}

TEST(Exceptions, FormOneFamily) {
    const EOverflow overflow;
    const EMathError& math = overflow;
    const EExternal& external = math;
    const Exception& any = external;
    EXPECT_EQ(any.message(), "Floating point overflow");
    EXPECT_EQ(EConvertError("x").message(), "x");
    // A caller that knows only the standard family catches it with the same message.
    try {
        throw EZeroDivide();
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "Floating point division by zero");
    }
}

TEST(Exceptions, NameTheirMostDerivedClass) {
    EXPECT_STREQ(exceptionClassName(EConvertError("x")), "EConvertError");
    EXPECT_STREQ(exceptionClassName(EInvalidOp()), "EInvalidOp");
    EXPECT_STREQ(exceptionClassName(EZeroDivide()), "EZeroDivide");
    EXPECT_STREQ(exceptionClassName(EOverflow()), "EOverflow");
    EXPECT_STREQ(exceptionClassName(EMathError("x")), "EMathError");
    EXPECT_STREQ(exceptionClassName(Exception("x")), "Exception");
}

TEST(ErrorBoxText, AppendsAPeriodAfterALastByteAboveIt) {
    struct Row {
        const char* message;
        const char* shown;
    };
    for (const Row& row : {
             Row{"'abc' is not a valid floating point value",
                 "'abc' is not a valid floating point value."},
             Row{"Floating point overflow", "Floating point overflow."}, Row{"done.", "done."},
             Row{"ok!", "ok!"}, Row{"(x)", "(x)"}, Row{"a,", "a,"},
             Row{"trailing blank ", "trailing blank "}, Row{"'1,5' is not", "'1,5' is not."},
             Row{"digit 7", "digit 7."}, Row{"slash/", "slash/."}, Row{"", ""},
             Row{"\xC3\xA9", "\xC3\xA9."},  // a byte above 0x7F counts as above "."
         }) {
        EXPECT_EQ(errorBoxText(row.message), row.shown) << '"' << row.message << '"';
    }
}

}  // namespace
}  // namespace varnosk
