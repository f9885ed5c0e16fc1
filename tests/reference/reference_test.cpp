// The reference on its own: before it can judge the product it must reproduce every worked
// example.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reference_text.h"
#include "reference_tools.h"

namespace varnosk::reference {
namespace {

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// An extended value from its significand and biased exponent.
long double extendedOf(std::uint64_t significand, int biasedExponent) {
    // The significand counts units of 2^-63, hence the 63 taken off besides the bias. For 3FF7 the
    // power is 16375 - 16383 - 63 = -71, and B60B60B60B60B60B x 2^-71 is about 0.0055556. The
    // conversion is exact only where long double holds 64 significant bits.
    return std::ldexp(static_cast<long double>(significand), biasedExponent - 16383 - 63);
}

// The patterns pin the decimal text of each constant as well as its rounding. The double nearest
// to pi ends in 2D18, but 3.1415926535898 ends in 2D28, sixteen units higher, so putting a library
// pi in its place fails here.
TEST(ReferenceConstants, HaveTheirExactBitPatterns) {
    const Constants& c = constants();
    EXPECT_EQ(bitsOf(c.piOfConversion.toDouble()), 0x400921FB54442D28u);
    EXPECT_EQ(bitsOf(c.piOfDistance.toDouble()), 0x400921FB4D12D84Au);
    EXPECT_EQ(c.oneOver180.toLongDouble(), extendedOf(0xB60B60B60B60B60Bu, 0x3FF7));
    EXPECT_EQ(c.oneOverPiOfDistance.toLongDouble(), extendedOf(0xA2F9839CF27B4031u, 0x3FFD));
    // The reciprocal of the double, not of pi (whose nearest is 3FFD A2F9836E4E44152A).
    EXPECT_EQ(c.oneOverPiOfConversion.toLongDouble(), extendedOf(0xA2F9836E4E43AF33u, 0x3FFD));
}

TEST(ReferenceArithmetic, RoundsStoresToDoublesWithSubnormalsAndFaultsBeyondTheRange) {
    // 2^-1075 lies halfway between 0 and the smallest subnormal: ties go to the even zero;
    // a hair above it goes up.
    const Real halfSmallest(std::ldexp(1.0L, -1075));
    EXPECT_EQ(store(halfSmallest).toDouble(), 0.0);
    // 1 + 2^-60 fits in 64 bits but not in 53. A store that rounded to 53 bits first and to the
    // subnormal grid afterwards would lose the excess, see a tie and give 0.
    const Real aboveHalf(std::ldexp(1.0L, -1075) * (1 + std::ldexp(1.0L, -60)));
    EXPECT_EQ(store(aboveHalf).toDouble(), std::ldexp(1.0, -1074));
    // Halfway between the largest double and 2^1024 overflows; just below it does not.
    const long double largest = 0x1.fffffffffffffp1023L;
    // The doubles just below 2^1024 are 2^971 apart, so 2^970 is half a step. The largest double
    // has an odd significand, so the tie goes up to 2^1024, out of range; 2^969 is a quarter step
    // and falls back.
    EXPECT_THROW(store(Real(largest + std::ldexp(1.0L, 970))), Failure);
    EXPECT_EQ(store(Real(largest + std::ldexp(1.0L, 969))).toDouble(), 0x1.fffffffffffffp1023);
    // Extended sums round to 64 bits: 1 + 2^-64 is a tie that goes to the even 1.
    const Real sum = Real(1) + Real(std::ldexp(1.0L, -64));
    EXPECT_EQ(sum.toLongDouble(), 1.0L);
    const Real above = Real(1) + Real(std::ldexp(1.0L, -63));
    EXPECT_EQ(above.toLongDouble(), 1.0L + std::ldexp(1.0L, -63));
}

TEST(ReferenceArithmetic, FaultsAsTheUnitDoes) {
    struct Row {
        Real dividend;
        Real divisor;
        const char* message;
    };
    const Row rows[] = {{Real(1), Real(0), "Floating point division by zero"},
                        {Real(0), Real(0), "Invalid floating point operation"}};
    for (const Row& row : rows) {
        // EXPECT_THROW would not compare the message. ADD_FAILURE is reached only if the division
        // returns, and it lets the next row run.
        try {
            (void)(row.dividend / row.divisor);
            ADD_FAILURE() << "no fault for " << row.message;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.message(), row.message);
        }
    }
    EXPECT_TRUE((Real::nan() / Real(0)).isNaN());  // a NaN passes quietly
    // Comparisons fault on a NaN on either side, where arithmetic lets it through. That is how a
    // press whose sine or cosine gave NaN comes to end in a failure.
    EXPECT_THROW(less(Real::nan(), Real(0)), Failure);
    EXPECT_THROW(equal(Real(0), Real::nan()), Failure);
}

// Each row sets exactly one of shown and failure and leaves the other null.
struct EntryRow {
    const char* text;
    char separator;
    const char* shown;    // display of the stored value, or nullptr
    const char* failure;  // or the failure message
};

TEST(ReferenceEntryAndDisplay, FollowTheSyntaxRangesAndFormat) {
    // The exponent rows probe two limits. 1E5000 stops at its fourth digit because 500 is already
    // reached, while 1E4933 is read whole (493 is below 500) and then leaves the extended range.
    // 1E0000000499 passes both and overflows only as a double. On display, 999999999999999.9 has a
    // 9 as its 16th digit; the carry runs through all fifteen nines and raises the decimal
    // exponent from 15 to 16, hence 1E15.
    const EntryRow rows[] = {
        {" 200 ", '.', "200", nullptr},
        {"1,5", '.', nullptr, "'1,5' is not a valid floating point value"},
        {"1,5", ',', "1,5", nullptr},
        {"22.53458", ',', nullptr, "'22.53458' is not a valid floating point value"},
        {"1 5", '.', nullptr, "'1 5' is not a valid floating point value"},
        {"\t1", '.', nullptr, "'\t1' is not a valid floating point value"},
        {".", '.', "0", nullptr},
        {"1E", '.', "1", nullptr},
        {"1e+", '.', "1", nullptr},
        {"+", '.', nullptr, "'+' is not a valid floating point value"},
        {"-", '.', nullptr, "'-' is not a valid floating point value"},
        {"", '.', nullptr, "'' is not a valid floating point value"},
        {"1E400", '.', nullptr, "Floating point overflow"},
        {"1E-400", '.', "0", nullptr},
        {"1E5000", '.', nullptr, "'1E5000' is not a valid floating point value"},
        {"1E4933", '.', nullptr, "'1E4933' is not a valid floating point value"},
        {"1E0000000499", '.', nullptr, "Floating point overflow"},
        {"-0", '.', "0", nullptr},
        {"0.0001", '.', "0.0001", nullptr},
        {"0.00001", '.', "1E-5", nullptr},
        {"1E15", '.', "1E15", nullptr},
        {"123456789012345", '.', "123456789012345", nullptr},
        {"123456789012345678", '.', "1.23456789012346E17", nullptr},
        {"190.7878402833895", '.', "190.78784028339", nullptr},
        {"999999999999999.9", '.', "1E15", nullptr},
        {"-2,5e-7", ',', "-2,5E-7", nullptr},
        {"4.9406564584124654E-324", '.', "4.94065645841247E-324", nullptr},
    };
    for (const EntryRow& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            const std::string shown =
                displayText(readNumber(row.text, row.separator), row.separator);
            EXPECT_EQ(row.shown, shown);
        } catch (const Failure& failure) {
            EXPECT_EQ(row.failure == nullptr ? "(none)" : row.failure, failure.message());
        }
    }
}

// An empty failure means that the press succeeds, and bearing must then be set, as it is compared
// without a null check. A null distance is skipped.
struct GpsRow {
    GpsFields fields;
    const char* distance;  // nullptr: not fixed by this row
    const char* bearing;
    const char* failure;
    std::vector<std::string> reports;
};

TEST(ReferenceGps, GivesTheWorkedExamples) {
    // The four diagonal directions take different paths through the bearing. From (0,0) to (1,1)
    // the arctangent gives 44.9989 directly; the way back adds 180; from (0,1) to (1,0) it is
    // -44.9989, taken from 360. Longitude differences are not wrapped: 179.5 to -179.5 counts as
    // 359 degrees and gives 270.16. An end longitude of -1e-16 gives an angle near -5.7e-15, too
    // small to move a double off 360.
    const std::vector<GpsRow> rows = {
        {{"22.53458", "113.920587", "22.5246", "113.92195167"},
         "1119.7950070891",
         "172.801392194187",
         "",
         {}},
        {{"22.5246", "113.92195167", "22.53458", "113.920587"},
         "1119.7950070891",
         "352.801392194187",
         "",
         {}},
        {{"0", "0", "1", "1"}, "157425.534423158", "44.9989099229709", "", {}},
        {{"1", "1", "0", "0"}, nullptr, "224.998909922971", "", {}},
        {{"0", "1", "1", "0"}, nullptr, "315.001090077029", "", {}},
        {{"0", "179.5", "1", "-179.5"}, "157426.017769584", "270.159602403532", "", {}},
        {{"0", "0", "0", "180"}, "20037508.0135553", "90", "", {}},
        {{"90", "0", "-90", "0"}, "20037508.0135553", "180", "", {}},
        {{"0", "0", "0", "90"}, "10018754.0004931", "90", "", {}},
        {{"0", "0", "1", "0"}, "111319.488894368", "0", "", {}},
        {{"22.5", "113.9", "22.5", "114.0"}, nullptr, "90", "", {}},
        {{"22.5", "114.0", "22.5", "113.9"}, nullptr, "90", "", {}},
        {{"22.6", "113.9", "22.5", "113.9"}, nullptr, "180", "", {}},
        {{"22.5", "113.9", "22.6", "113.9"}, nullptr, "0", "", {}},
        {{"22.5", "113.9", "22.5", "113.9"}, "0", "90", "", {}},
        {{"0", "0", "1", "-1e-16"}, nullptr, "360", "", {}},
        {{"0", "0", "1", "-1e-14"}, nullptr, "359.999999999999", "", {}},
        {{"90", "0", "89", "90"}, nullptr, "141.854326615738", "", {}},
        // Latitudes a hair apart, longitudes far apart: the quotient leaves the double range.
        {{"1e-300", "1e10", "0", "0"}, nullptr, nullptr, "Floating point overflow", {}},
        // Beyond the reach of sine and cosine: the distance is NaN after the arcsine's report,
        // and the bearing's comparison of its NaN ends the press.
        {{"2e18", "0", "0", "0"},
         nullptr,
         nullptr,
         "Invalid floating point operation",
         {"asin: DOMAIN error"}},
        {{"22.5", "abc", "x", "1"},
         nullptr,
         nullptr,
         "'abc' is not a valid floating point value",
         {}},
        {{"1E400", "0", "0", "0"}, nullptr, nullptr, "Floating point overflow", {}},
    };
    for (const GpsRow& row : rows) {
        SCOPED_TRACE(row.fields.startLatitude + " " + row.fields.startLongitude + " " +
                     row.fields.endLatitude + " " + row.fields.endLongitude);
        // Reports pile up in a MathFunctions object, so each row needs a new one to see its own
        // reports alone.
        MathFunctions functions;
        const Outcome outcome = gpsOutcome(row.fields, '.', functions);
        EXPECT_EQ(outcome.failure, row.failure);
        EXPECT_EQ(outcome.reports, row.reports);
        if (*row.failure != '\0') {
            EXPECT_TRUE(outcome.results.empty());
            continue;
        }
        // ASSERT leaves the whole test, not just this row; it protects the indexing below. Failure
        // rows have already moved on, their results being empty.
        ASSERT_EQ(outcome.results.size(), 2u);
        if (row.distance != nullptr) {
            EXPECT_EQ(outcome.results[0], row.distance);
        }
        EXPECT_EQ(outcome.results[1], row.bearing);
    }
}

TEST(ReferenceGps, PoleToPoleDistanceFollowsTheCosineNearHalfPi) {
    // Both ends are the same pole, yet the distance is not 0. With pi taken as 3.1415926 the
    // latitude becomes 1.5707963, which is 2.68e-8 short of a right angle, so its cosine is
    // 2.68e-8, and times 12756274 that makes 0.3418 m. The check stops at ten decimals.
    MathFunctions functions;
    const Outcome outcome = gpsOutcome({"90", "0", "90", "180"}, '.', functions);
    ASSERT_EQ(outcome.results.size(), 2u);
    EXPECT_EQ(outcome.results[0].substr(0, 12), "0.3418030426");
}

// The results are side c, then angle B, then angle C, as displayed; the list is empty in rows that
// fail.
struct TriangleRow {
    TriangleFields fields;
    std::vector<std::string> results;
    const char* failure;
    std::vector<std::string> reports;
};

TEST(ReferenceTriangle, GivesTheWorkedExamplesAndFailures) {
    const std::vector<std::string> none;
    const std::string asinError = "asin: DOMAIN error";
    // For 3, 4, 90 the stored angle is about 3.5e-15 above a right angle, so c squared is 25 +
    // 8.4e-14 and c shows as 5.00000000000001. The rows 100, 99.5, 5 and 100, 99.7, 4 stand on
    // either side of the 179 test, with angle sums of 178.43 and 179.07. With sides of 1E-100 the
    // area product underflows to 0 and so do the angles; with 1E-200 c itself becomes 0 and 0/0
    // faults.
    const std::vector<TriangleRow> rows = {
        {{"200", "180", "10"},
         {"38.650249457423", "116.030345875717", "53.9696541242827"},
         "",
         none},
        {{"200", "180", "-10"},
         {"38.650249457423", "116.030345875717", "53.9696541242827"},
         "",
         none},
        {{"200", "180", "350"},
         {"38.6502494574208", "116.03034587572", "53.9696541242812"},
         "",
         none},
        {{"200", "180", "60"},
         {"190.78784028339", "65.2087191028549", "54.7912808971447"},
         "",
         none},
        {{"200", "180", "90"},
         {"269.072480941475", "48.0127875041831", "41.9872124958165"},
         "",
         none},
        {{"200", "180", "100"},
         {"291.38062528593", "137.471281690268", "37.4712816902677"},
         "",
         none},
        {{"3", "4", "90"}, {"5.00000000000001", "36.8698976458439", "53.1301023541557"}, "", none},
        {{"100", "100", "60"}, {"100", "59.9999999999998", "59.9999999999998"}, "", none},
        {{"100", "100", "120"}, {"173.205080756888", "150", "29.9999999999998"}, "", none},
        {{"100", "99.5", "5"},
         {"8.71639305987656", "90.7853397776765", "84.2146602223235"},
         "",
         none},
        {{"100", "99.7", "4"},
         {"6.97587541596786", "89.5367169057047", "85.5367169057046"},
         "",
         none},
        {{"200", "180", "0"}, {"20", "180", "0"}, "", none},
        {{"180", "200", "0"}, {"20", "180", "0"}, "", none},
        {{"200", "180", "180"}, {"380", "180", "0"}, "", none},
        {{"-200", "180", "10"},
         {"378.557998484881", "174.736173908027", "-4.73617390802684"},
         "",
         none},
        {{"1E-100", "1E-100", "10"}, {"1.74311485495317E-101", "180", "0"}, "", none},
        {{" 200 ", "180", "10"},
         {"38.650249457423", "116.030345875717", "53.9696541242827"},
         "",
         none},
        {{"0", "180", "10"}, {}, "Invalid floating point operation", none},
        {{"200", "0", "10"}, {}, "Invalid floating point operation", none},
        {{"100", "100", "0"}, {}, "Invalid floating point operation", none},
        {{"1E-200", "1E-200", "10"}, {}, "Invalid floating point operation", none},
        {{"2.9", "3.3", "90"}, {}, "Invalid floating point operation", {asinError}},
        {{"200", "180", "6E17"},
         {},
         "Invalid floating point operation",
         {asinError, asinError, asinError}},
        {{"1E78", "1E78", "10"}, {}, "Floating point overflow", none},
        {{"1E400", "1", "1"}, {}, "Floating point overflow", none},
        {{"200", "x", "1E400"}, {}, "'x' is not a valid floating point value", none},
    };
    for (const TriangleRow& row : rows) {
        SCOPED_TRACE(row.fields.a + " " + row.fields.b + " " + row.fields.angleA);
        MathFunctions functions;
        const Outcome outcome = triangleOutcome(row.fields, '.', functions);
        // Whole lists are compared, so a failing row also checks that no partial results are left.
        EXPECT_EQ(outcome.results, row.results);
        EXPECT_EQ(outcome.failure, row.failure);
        EXPECT_EQ(outcome.reports, row.reports);
    }
}

}  // namespace
}  // namespace varnosk::reference
