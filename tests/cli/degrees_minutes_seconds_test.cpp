// Coordinates in degrees, minutes and seconds: the forms read, the value each stands for, and
// the texts refused with a message of their own or left to the entry rule's.

#include "degrees_minutes_seconds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "nearest_double.h"
#include "support/expect_failure.h"

namespace varnosk::cli {
namespace {

using testing::doubleBits;

constexpr OperandKind latitude = OperandKind::latitude;
constexpr OperandKind longitude = OperandKind::longitude;

std::optional<double> read(std::string_view text, OperandKind kind = latitude,
                           char separator = '.') {
    return readDegreesMinutesSeconds(text, separator, kind, kind == latitude ? "LAT1" : "LON1");
}

// Each value a decimal whose nearest double the compiler gives: the exact D + M/60 + S/3600 of
// the text ends there.
TEST(DegreesMinutesSeconds, ReadsEveryFormAsTheExactValueRoundedOnce) {
    struct Row {
        std::string_view text;
        OperandKind kind;
        double value;
    };
    for (const Row& row : {
             Row{"22°32'4.488\"N", latitude, 22.53458},
             Row{"22°32.0748'N", latitude, 22.53458},
             Row{"22d32m4.488s", latitude, 22.53458},
             Row{"22d32.0748m", latitude, 22.53458},
             Row{"22:32:4.488", latitude, 22.53458},
             Row{"22:32.0748", latitude, 22.53458},
             Row{"N22°32'4.488\"", latitude, 22.53458},
             Row{"n22:32.0748", latitude, 22.53458},
             Row{"22°32'4.488''S", latitude, -22.53458},  // two apostrophes for seconds
             Row{"22º32′4.488″n", latitude, 22.53458},    // ordinal, prime, double prime
             Row{"22d32m4.488ss", latitude, -22.53458},   // seconds, then south
             Row{"-22:30", latitude, -22.5},
             Row{"+22:30", latitude, 22.5},
             Row{"  22:30 ", latitude, 22.5},           // blanks around, as a number
             Row{"000022:030:00.000", latitude, 22.5},  // leading and trailing zeros
             Row{"113°55'14.1132\"E", longitude, 113.920587},
             Row{"W113d55m14.1132s", longitude, -113.920587},
             Row{"113:55:14.1132w", longitude, -113.920587},
             Row{"0:0:36", latitude, 0.01},
             Row{"180:0W", longitude, -180},
             Row{"91°30'", latitude, 91.5},  // beyond 90 as a number may be
         }) {
        const std::optional<double> value = read(row.text, row.kind);
        ASSERT_TRUE(value.has_value()) << row.text;
        EXPECT_EQ(doubleBits(*value), doubleBits(row.value)) << row.text;
    }
    // Zero keeps the sign it is given, as -0 does by the entry rule.
    EXPECT_EQ(doubleBits(*read("0:0:0S")), doubleBits(-0.0));
    EXPECT_EQ(doubleBits(*read("0:0")), doubleBits(0.0));
}

TEST(DegreesMinutesSeconds, TakesTheLocalesDecimalSeparatorInTheLastPart) {
    EXPECT_EQ(read("22°32'4,488\"N", latitude, ','), 22.53458);
    EXPECT_EQ(read("22:32,0748", latitude, ','), 22.53458);
    EXPECT_EQ(read("22:32,0748", latitude, '.'), std::nullopt);
    EXPECT_EQ(read("22:32.0748", latitude, ','), std::nullopt);
}

// Texts in none of the forms: the entry rule's message stands for them.
TEST(DegreesMinutesSeconds, LeavesOtherTextsToTheEntryRule) {
    for (std::string_view text : {
             "22°32",             // the minute sign missing
             "22.5°N",            // degrees alone
             "22°",               //
             "22°32'4.488",       // the second sign missing
             "22 °32'",           // a blank inside
             "22°32' N",          //
             "22: 32",            //
             "22d32'",            // two styles
             "22°32m",            //
             "22D32M",            // letters in lower case only
             "N22°32'S",          // two hemisphere letters
             "22:32:4.488:1",     //
             "°32'",              // no degrees
             "22°'",              // no minutes
             "22°32.'",           // a separator without digits after it
             "22°.5'",            //
             "22°32'4.488\"N\"",  //
             "22:32X",            //
             "",                  //
             "   ",               //
             "22,5",              //
             "1e5",               //
         }) {
        EXPECT_EQ(read(text), std::nullopt) << text;
        EXPECT_EQ(read(text, longitude), std::nullopt) << text;
    }
    // Only coordinates take these forms.
    for (OperandKind kind : {OperandKind::length, OperandKind::angle}) {
        EXPECT_EQ(readDegreesMinutesSeconds("22:30", '.', kind, "A"), std::nullopt);
    }
}

TEST(DegreesMinutesSeconds, SaysWhichRuleATextOfTheFormsBreaks) {
    struct Row {
        std::string_view text;
        OperandKind kind;
        std::string message;
    };
    for (const Row& row : {
             Row{"22°60'N", latitude, "'22°60'N': minutes must be below 60"},
             Row{"22:60.5", latitude, "'22:60.5': minutes must be below 60"},
             Row{"22:32:60", latitude, "'22:32:60': seconds must be below 60"},
             Row{"22d32m99.9s", latitude, "'22d32m99.9s': seconds must be below 60"},
             Row{"22.5°30'", latitude,
                 "'22.5°30'': only the last of degrees, minutes and seconds may have a fraction"},
             Row{"22:30.5:10", latitude,
                 "'22:30.5:10': only the last of degrees, minutes and seconds may have a "
                 "fraction"},
             Row{"-22°32'S", latitude, "'-22°32'S': give a sign or a hemisphere letter, not both"},
             Row{"+22:30n", latitude, "'+22:30n': give a sign or a hemisphere letter, not both"},
             Row{"22°32'E", latitude, "'22°32'E': a latitude (LAT1) takes N or S, not E"},
             Row{"w22:32", latitude, "'w22:32': a latitude (LAT1) takes N or S, not W"},
             Row{"113°55'N", longitude, "'113°55'N': a longitude (LON1) takes E or W, not N"},
         }) {
        EXPECT_THROW_MSG(read(row.text, row.kind), EConvertError, row.message);
    }
    // Beyond the double range, as a number is when it is stored.
    EXPECT_THROW_MSG(read("1" + std::string(400, '0') + ":0"), EOverflow,
                     "Floating point overflow");
    EXPECT_THROW_MSG(read("179" + std::string(306, '9') + ":59:59.99"), EOverflow,
                     "Floating point overflow");
}

TEST(DegreesMinutesSeconds, TellsItsFormsFromColumnNames) {
    EXPECT_TRUE(looksLikeDegreesMinutesSeconds("22°32'4.488\"N", '.'));
    EXPECT_TRUE(looksLikeDegreesMinutesSeconds("22°60'E", '.'));  // wrong, but a coordinate
    EXPECT_FALSE(looksLikeDegreesMinutesSeconds("lat1", '.'));
    EXPECT_FALSE(looksLikeDegreesMinutesSeconds("N", '.'));
}

// The one rounding itself: to nearest, ties to even, down into the subnormals and up to the
// overflow, for quotients built from powers of two.
TEST(NearestDouble, RoundsAQuotientOnceTiesToEven) {
    const auto power = [](long exponent) {
        BigUnsigned value(1);
        value.shiftLeft(exponent);
        return value;
    };
    const auto minus = [](BigUnsigned value, const BigUnsigned& subtrahend) {
        value.subtract(subtrahend);
        return value;
    };
    // Halfway between the largest double and 2^1024, where rounding overflows.
    const BigUnsigned overflowEdge = minus(power(1024), power(970));
    struct Row {
        BigUnsigned numerator;
        BigUnsigned denominator;
        double value;
    };
    BigUnsigned twoTo53PlusOne(9007199254740993u);
    BigUnsigned twoTo53PlusThree(9007199254740995u);
    for (const Row& row : {
             Row{BigUnsigned(1), BigUnsigned(3), 1.0 / 3},
             Row{BigUnsigned(2), BigUnsigned(3), 2.0 / 3},
             Row{twoTo53PlusOne, BigUnsigned(1), 9007199254740992.0},  // tie: to the even one
             Row{twoTo53PlusThree, BigUnsigned(1), 9007199254740996.0},
             Row{BigUnsigned(1), power(1074), std::numeric_limits<double>::denorm_min()},
             Row{BigUnsigned(1), power(1075), 0.0},  // tie between zero and the smallest
             Row{BigUnsigned(3), power(1076), std::numeric_limits<double>::denorm_min()},
             Row{BigUnsigned(3), power(1075), 2 * std::numeric_limits<double>::denorm_min()},
             Row{power(1023), BigUnsigned(1), 0x1p1023},
             Row{power(1024), BigUnsigned(1), std::numeric_limits<double>::infinity()},
             Row{minus(overflowEdge, BigUnsigned(1)), BigUnsigned(1),
                 std::numeric_limits<double>::max()},
             Row{overflowEdge, BigUnsigned(1), std::numeric_limits<double>::infinity()},
             Row{BigUnsigned(0), BigUnsigned(7), 0.0},
         }) {
        EXPECT_EQ(doubleBits(nearestDouble(row.numerator, row.denominator)), doubleBits(row.value))
            << row.value;
    }
}

}  // namespace
}  // namespace varnosk::cli
