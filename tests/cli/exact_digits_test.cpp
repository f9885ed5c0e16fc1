// Values written as C's "%.17g" and "%.21Lg" write them, from the exact binary value: the
// expected texts are glibc's for the same bits, at the edges of both formats and at ties.

#include "exact_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace varnosk::cli {
namespace {

// The bits are copied with memcpy, which is defined behaviour where a read through a cast pointer
// is not. A NaN can so be given with its sign: 0x7FF8000000000000 and 0xFFF8000000000000 differ in
// the top bit alone.
double doubleOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(ExactDigits, WritesDoublesAsPercent17g) {
    struct Row {
        double value;
        std::string text;
    };
    // The rows stand on both sides of the switch between notations. With 17 digits, %g writes
    // decimal exponents from -4 to 16 without an exponent part, so 0.0001 and 1e16 stay fixed
    // while 0.00001 and 1e17 do not. Trailing zeros are dropped.
    for (const Row& row : {
             Row{0.0, "0"},
             Row{-0.0, "-0"},
             Row{1.0, "1"},
             Row{6378137.0, "6378137"},
             Row{0.1, "0.10000000000000001"},
             Row{0.0001, "0.0001"},  // exactly 1.00000000000000004792e-4: 17 digits end in zeros
             Row{0.00001, "1.0000000000000001e-05"},
             Row{1e16, "10000000000000000"},
             Row{1e17, "1e+17"},
             Row{123456789012345678.0, "1.2345678901234568e+17"},
             Row{-2.3817984296916684e-05, "-2.3817984296916684e-05"},
             // Exactly halfway at the 17th digit: to the even one.
             Row{10006172840543.0625, "10006172840543.062"},
             Row{10018518519556.6875, "10018518519556.688"},
             Row{9.99999999999999999e22, "9.9999999999999992e+22"},
             Row{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
             Row{std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
             Row{std::numeric_limits<double>::denorm_min(), "4.9406564584124654e-324"},
             Row{std::numeric_limits<double>::infinity(), "inf"},
             Row{-std::numeric_limits<double>::infinity(), "-inf"},
             Row{doubleOf(0x7FF8000000000000), "nan"},
             Row{doubleOf(0xFFF8000000000000), "-nan"},
         }) {
        // Comparing texts tells -0 from 0, which are equal as numbers, and lets NaN rows match,
        // since a NaN equals nothing.
        EXPECT_EQ(generalDigits(row.value), row.text) << row.text;
    }
    EXPECT_EQ(bitsText(1119.795007089104), "40917F2E16569F29");
    EXPECT_EQ(bitsText(-0.0), "8000000000000000");
}

// Sign and exponent come first, then the 64-bit significand with its leading 1 stored. For 0xC00D
// the sign is set and the exponent is 0x400D - 0x3FFF = 14; the significand 0x9C40... is
// 40000/32768, and times 2^14 that gives -20000.
TEST(ExactDigits, WritesExtendedValuesAsPercent21Lg) {
    struct Row {
        ExtendedBits bits;
        std::string text;
    };
    // Here fixed notation reaches decimal exponent 20: 160000000000000000000 has 21 digits and is
    // still written out whole.
    for (const Row& row : {
             Row{{0x3FF7, 0xB60B60B60B60B60B}, "0.0055555555555555555554"},  // 1/180
             Row{{0x0000, 0x0000000000000001}, "3.64519953188247460253e-4951"},
             Row{{0x7FFE, 0xFFFFFFFFFFFFFFFF}, "1.18973149535723176502e+4932"},
             Row{{0x8000, 0}, "-0"},
             Row{{0x3FFF, 0x8000000000000000}, "1"},
             Row{{0x403E, 0xFFFFFFFFFFFFFFFF}, "18446744073709551615"},  // 20 digits, fixed
             Row{{0x403F, 0xFFFFFFFFFFFFFFFF}, "36893488147419103230"},
             Row{{0x4042, 0x8AC7230489E80000}, "160000000000000000000"},
             Row{{0xC00D, 0x9C40000000000000}, "-20000"},
             Row{{0x3FF1, 0xD1B71758E219652C}, "0.000100000000000000000001"},
             Row{{0x7FFF, 0x8000000000000000}, "inf"},
             Row{{0xFFFF, 0xC000000000000000}, "-nan"},
         }) {
        EXPECT_EQ(generalDigits(row.bits), row.text) << row.text;
    }
    // The extended form puts a blank between the sign and exponent word and the significand.
    EXPECT_EQ(bitsText(ExtendedBits{0x3FF7, 0xB60B60B60B60B60B}), "3FF7 B60B60B60B60B60B");
}

}  // namespace
}  // namespace varnosk::cli
