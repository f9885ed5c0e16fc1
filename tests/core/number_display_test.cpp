// Number display: 15 significant digits, the fixed and exponent layouts, the separator.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "numeric/number_text.h"

namespace varnosk {
namespace {

struct Shown {
    double value;
    const char* text;
};

class Display : public ::testing::TestWithParam<Shown> {};

TEST_P(Display, ShowsThisText) {
    EXPECT_EQ(floatToText(GetParam().value, '.'), GetParam().text)
        << std::hexfloat << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Display,
    ::testing::Values(
        Shown{0.0, "0"}, Shown{-0.0, "0"}, Shown{std::numeric_limits<double>::quiet_NaN(), "NAN"},
        Shown{-std::numeric_limits<double>::quiet_NaN(), "NAN"}, Shown{HUGE_VAL, "INF"},
        Shown{-HUGE_VAL, "-INF"}, Shown{200, "200"}, Shown{-200, "-200"},
        // fixed notation from E = -3 ...
        Shown{0.0001, "0.0001"}, Shown{0.00012345, "0.00012345"}, Shown{0.001, "0.001"},
        Shown{0.5, "0.5"},
        // ... to E = 15, the exponent form outside
        Shown{0.00001, "1E-5"}, Shown{-0.0000123, "-1.23E-5"},
        Shown{999999999999999, "999999999999999"}, Shown{1e15, "1E15"},
        Shown{123456789012345678.0, "1.23456789012346E17"}, Shown{1e100, "1E100"},
        Shown{1.74311485495317e-101, "1.74311485495317E-101"},
        Shown{DBL_MAX, "1.79769313486232E308"},
        Shown{4.9406564584124654e-324, "4.94065645841247E-324"},
        Shown{100000000000000.0, "100000000000000"},
        // 18 digits first, then half up on the 16th: 190.787840283389499518... is
        // 190787840283389500 to 18 digits, so it shows ...39, not ...389
        Shown{190.7878402833895, "190.78784028339"}, Shown{1119.795007089104, "1119.7950070891"},
        Shown{172.8013921941869, "172.801392194187"}, Shown{5.000000000000007, "5.00000000000001"},
        // a carry through every digit moves the exponent, and can cross into the exponent form
        Shown{0.99999999999999994, "1"}, Shown{9.9999999999999995, "10"},
        Shown{999999999999999.9, "1E15"}, Shown{0.000999999999999999999, "0.001"},
        Shown{0.00009999999999999999, "0.0001"},
        // only the 16th digit decides, not the digits after it
        Shown{1.0000000000000049, "1"}, Shown{2.0000000000000049, "2"},
        Shown{1.23456789012344999, "1.23456789012345"},
        // The 18 digits come from a product rounded to 64 bits before it is rounded to an
        // integer: a tail of ...499.4x becomes ...499.5 and then ...500, and the 16th digit
        // rounds up. Exactly, these would show ...502, ...711, ...843 and ...241.
        Shown{0x1.f2998d9837339p+5, "62.3249771015021"},
        Shown{0x1.e7daf0098ca22p+16, "124890.937645712"},
        // the same where the power of ten is beyond 10^27, computed exactly
        Shown{0x1.a4d7c2eb2e851p-86, "2.12471325658844E-26"},
        Shown{0x1.8ff64d597951p+271, "5.92799350159242E81"}));

TEST(Display, UsesTheGivenSeparator) {
    EXPECT_EQ(floatToText(1119.795007089104, ','), "1119,7950070891");
    EXPECT_EQ(floatToText(0.0001, ','), "0,0001");
    EXPECT_EQ(floatToText(-1.23e-5, ','), "-1,23E-5");
    EXPECT_EQ(floatToText(200, ','), "200");
}

}  // namespace
}  // namespace varnosk
