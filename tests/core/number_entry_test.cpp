// Number entry: what is a number, and which double it becomes.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "numeric/number_text.h"
#include "support/expect_failure.h"

namespace varnosk {
namespace {

using testing::doubleBits;

std::string notANumber(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

struct Accepted {
    const char* text;
    char separator;
    double value;
};

class EntryAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(EntryAccepts, TheTextAsThisDouble) {
    const Accepted& row = GetParam();
    EXPECT_EQ(doubleBits(readNumber(row.text, row.separator)), doubleBits(row.value))
        << '"' << row.text << "\" read " << readNumber(row.text, row.separator);
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, EntryAccepts,
    ::testing::Values(
        Accepted{"200", '.', 200}, Accepted{"22.53458", '.', 22.53458},
        Accepted{"  200  ", '.', 200}, Accepted{"+5", '.', 5}, Accepted{"-5", '.', -5},
        Accepted{" -2.5E+3 ", '.', -2500}, Accepted{"5.", '.', 5}, Accepted{".5", '.', 0.5},
        Accepted{"-.5e1", '.', -5},
        // a lone separator is zero; an exponent may have no digits
        Accepted{".", '.', 0}, Accepted{"-.", '.', -0.0}, Accepted{".e7", '.', 0},
        Accepted{"1E", '.', 1}, Accepted{"1e+", '.', 1}, Accepted{"1e-", '.', 1},
        Accepted{"-0", '.', -0.0}, Accepted{"0.000", '.', 0},
        // the exponent reads digits while it is below 500, however many leading zeros
        Accepted{"1e0000000000000000000000003", '.', 1000},
        // the locale's separator
        Accepted{"22,53458", ',', 22.53458}, Accepted{"1,5E1", ',', 15},
        // the extended value nearest the text, then the double nearest that
        Accepted{"0.1", '.', 0.1}, Accepted{"9007199254740993", '.', 9007199254740992.0},
        // digits are read four at a time where four stand together, and leading zeros beyond 19
        // digits take the exact path to the same value
        Accepted{"12345678.87654321", '.', 12345678.87654321},
        Accepted{"1234567890123456789", '.', 1234567890123456789.0},
        Accepted{"0000000000000000000001.5", '.', 1.5},
        Accepted{"0.00000000000000000000000000000000000000000000000000125", '.', 1.25e-51},
        Accepted{"1.7976931348623157E308", '.', DBL_MAX},
        Accepted{"2.2250738585072014e-308", '.', DBL_MIN},
        Accepted{"4.9406564584124654e-324", '.', 4.9406564584124654e-324},
        Accepted{"3e-324", '.', 4.9406564584124654e-324},
        // below the double range: zero, with its sign
        Accepted{"1E-400", '.', 0}, Accepted{"-1E-400", '.', -0.0},
        Accepted{"0.00000000000000000000000000000000000000000000000000000000000000001E-4990", '.',
                 0}));

// The text is rounded twice: to the extended value nearest it, then to a double. Where the first
// rounding lands on or across a halfway point between doubles, the result is the neighbour of the
// double nearest the text.
class TwoRoundings : public ::testing::TestWithParam<Accepted> {};

TEST_P(TwoRoundings, GiveTheNeighbourOfTheNearestDouble) {
    const Accepted& row = GetParam();
    const double stored = readNumber(row.text, row.separator);
    EXPECT_EQ(doubleBits(stored), doubleBits(row.value))
        << std::hexfloat << row.text << " read " << stored;
    EXPECT_NE(doubleBits(stored), doubleBits(std::strtod(row.text, nullptr)))
        << "not a two-rounding row";
}

INSTANTIATE_TEST_SUITE_P(
    Entry, TwoRoundings,
    ::testing::Values(
        // short texts: 19 digits at most and a power of ten up to 10^27
        Accepted{"-47.1381926", '.', -0x1.791b04b8cc64cp+5},
        Accepted{"88.2783023", '.', 0x1.611cfb47339b4p+6},
        Accepted{"-4.2590808", '.', -0x1.1094c7a2c1608p+2},
        // the extended value lands exactly halfway, and the tie goes to the even double
        Accepted{"9007199254740993.0000000000000000000001", '.', 0x1p53},
        // long digit strings and powers of ten beyond 10^27, rounded exactly
        Accepted{"3584535349898179783553787e38", '.', 0x1.be21e2ab012acp+207},
        Accepted{"344650475056075888579005e-34", '.', 0x1.2f28633697ee4p-35},
        Accepted{"2013067615919831610071e55", '.', 0x1.640c78b22cf44p+253}));

// The extended values themselves, as GCC's x87 long double literals of the same decimals give
// them (the compiler reads a decimal literal exactly and rounds it once).
TEST(NumberEntry, GivesTheExtendedValueNearestTheText) {
    struct Row {
        const char* text;
        ExtendedBits value;
    };
    const Row rows[] = {
        {"0.1", {0x3FFB, 0xCCCCCCCCCCCCCCCD}},
        {"22.53458", {0x4003, 0xB446D1E108C3F3E0}},
        {"-113.92195167", {0xC005, 0xE3D80A0C9E4900D0}},
        {"1234567890123456789", {0x403B, 0x891087A3EF4C08A8}},  // 19 digits: exact
        {"12345678901234567891", {0x403E, 0xAB54A98CEB1F0AD3}},
        {"123456789012345678901234567890E-10", {0x403E, 0xAB54A98CEB1F0AD2}},
        {"1E-27", {0x3FA5, 0x9E74D1B791E07E48}},
        {"1E-28", {0x3FA1, 0xFD87B5F28300CA0E}},
        {"2.5E300", {0x43E4, 0xEEEA5D5004981478}},
        {"1.18973149535723176502e4932", {0x7FFE, 0xFFFFFFFFFFFFFFFF}},  // the largest
        {"1E-4940", {0x0000, 0x0000000663278E62}},                      // subnormal in extended
        {"3.7E-4951", {0x0000, 0x0000000000000001}},  // the smallest subnormal, 2^-16445
        {"1.8E-4951", {0x0000, 0x0000000000000000}},  // below half of it
    };
    for (const Row& row : rows) {
        EXPECT_EQ(bitsOf(textToFloat(row.text, '.')), row.value) << row.text;
    }
}

TEST(NumberEntry, RejectsDigitsThatAccumulateBeyondTheExtendedRange) {
    // 10^4932 is still an extended value, 10^4933 is not; the exponent cannot bring it back.
    const std::string largest = "1" + std::string(4932, '0');
    EXPECT_EQ(readNumber(largest + "E-4921", '.'), 1e11);
    EXPECT_EQ(bitsOf(textToFloat("0." + largest + "E4900", '.')),
              (ExtendedBits{0x7F91, 0x8BA80352ADC61D67}));  // 1E4899
    for (const std::string& text : {largest + "0E-4921", largest + ".0", "." + largest + "0"}) {
        EXPECT_THROW_MSG(textToFloat(text, '.'), EConvertError, notANumber(text));
    }
}

struct Rejected {
    const char* text;
    char separator;
};

class EntryRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(EntryRejects, QuotingTheWholeText) {
    const Rejected& row = GetParam();
    EXPECT_THROW_MSG(textToFloat(row.text, row.separator), EConvertError, notANumber(row.text));
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, EntryRejects,
    ::testing::Values(Rejected{"", '.'}, Rejected{" ", '.'}, Rejected{"-", '.'}, Rejected{"+", '.'},
                      Rejected{"abc", '.'}, Rejected{"E5", '.'}, Rejected{"1 000", '.'},
                      Rejected{"1\t", '.'}, Rejected{"\t1", '.'}, Rejected{"1,5", '.'},
                      Rejected{"22.53458", ','}, Rejected{"1.5.", '.'}, Rejected{"--1", '.'},
                      Rejected{"1e5e", '.'}, Rejected{"1e5.", '.'}, Rejected{"0x10", '.'},
                      Rejected{"inf", '.'}, Rejected{"NAN", '.'}, Rejected{"1e 5", '.'},
                      // characters next to the digits in the code table, inside a group of four
                      Rejected{"1234:678", '.'}, Rejected{"12/45678", '.'},
                      Rejected{"1.2345\xFA"
                               "78",
                               '.'},
                      Rejected{"\xC2\xA0"
                               "1",
                               '.'},
                      Rejected{" 1 2 ", '.'},
                      // a fourth exponent digit once the exponent has reached 500
                      Rejected{"1E5000", '.'}, Rejected{"1E-5000", '.'}, Rejected{"1e50000", '.'},
                      // beyond the extended range
                      Rejected{"1E4933", '.'}, Rejected{"-1E4933", '.'}, Rejected{"1.19E4932", '.'},
                      Rejected{"100000000000000000000E4913", '.'}));

TEST(NumberEntry, AcceptsExponentsBelow500BeforeEachDigit) {
    // 4999: each digit was read while the exponent was 4, 49, 499.
    EXPECT_NO_THROW(textToFloat("1E-4999", '.'));
    EXPECT_EQ(readNumber("1E-4999", '.'), 0);
    EXPECT_THROW_MSG(textToFloat("1E4999", '.'), EConvertError, notANumber("1E4999"));
    EXPECT_EQ(bitsOf(textToFloat("1E499", '.')), (ExtendedBits{0x4678, 0xC7C265EA160544AC}));
}

TEST(NumberEntry, PassesValuesBeyondTheDoubleRangeToTheStore) {
    for (const char* text : {"1E400", "-1E400", "1E4932", "1.8e308"}) {
        EXPECT_NO_THROW(textToFloat(text, '.')) << text;
        EXPECT_THROW_MSG(readNumber(text, '.'), EOverflow, "Floating point overflow");
    }
}

TEST(NumberEntry, KeepsEveryByteOfAFailingTextInItsMessage) {
    const std::string text("1\0002", 3);
    EXPECT_THROW_MSG(textToFloat(text, '.'), EConvertError, notANumber(text));
    const std::string longText(100000, '7');  // a number beyond any range
    EXPECT_THROW_MSG(textToFloat(longText + "x", '.'), EConvertError, notANumber(longText + "x"));
    EXPECT_THROW_MSG(textToFloat(longText, '.'), EConvertError, notANumber(longText));
}

TEST(NumberEntry, ReadsLongDigitStringsByTheirValue) {
    const std::string zeros(100000, '0');
    EXPECT_EQ(readNumber(zeros + "1.5", '.'), 1.5);
    EXPECT_EQ(readNumber("0." + zeros + "1", '.'), 0);
    EXPECT_EQ(readNumber("0." + std::string(499, '0') + "1E499", '.'), 0.1);
    EXPECT_THROW(textToFloat("1E100000", '.'), EConvertError);
}

}  // namespace
}  // namespace varnosk
