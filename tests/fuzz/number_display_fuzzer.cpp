// Number display on every bit pattern of a double: the text follows the display layout, shows at
// most 15 significant digits, and is the value rounded to them: within half a unit of the 15th
// digit, plus half a unit of the 18th for the rounding to 18 digits before the cut, plus a little
// for the long double arithmetic of the check. Off by one in the last digit is far outside.
// Beyond that, the digits are exactly those of the rule, rebuilt here from the C library: the
// exact decimal expansion of the double (to_chars), shifted by the power of ten and read back by
// glibc's correctly rounded strtold, is the extended product; nearbyintl gives its 18 digits.
//
// Input: 8 bytes of the double, then an optional byte whose lowest bit picks "," over ".".

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display_layout.h"
#include "fuzz_check.h"
#include "numeric/number_text.h"

namespace varnosk::fuzz {
namespace {

std::string describe(double value, const std::string& text) {
    return bitsOf(value) + " shown as " + quoted(text);
}

// The shown value from its digits alone, so that the separator plays no part.
long double shownMagnitude(const DisplayedNumber& number) {
    const std::string scientific = "0." + number.digits + "e" + std::to_string(number.exponent);
    return std::strtold(scientific.c_str(), nullptr);
}

// The displayed digits and exponent of a finite |x| > 0, as the rule forms them.
DisplayedNumber ruleDigits(double magnitude) {
    // Every double is a decimal of at most 767 significant digits: this expansion is exact.
    char exact[800];
    char* const end = std::to_chars(exact, exact + sizeof exact - 1, magnitude,
                                    std::chars_format::scientific, 770)
                          .ptr;
    *end = '\0';  // for atoi on the exponent
    const char* const e = std::find(exact, end, 'e');
    const int exponent = std::atoi(e + 1) + 1;  // |x| = 0.d1d2... x 10^exponent
    // |x| x 10^(18 - exponent): the same digits with the exponent 17.
    const std::string product = std::string(static_cast<const char*>(exact), e) + "e17";
    const long double eighteen = std::nearbyintl(std::strtold(product.c_str(), nullptr));
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0Lf", eighteen);
    DisplayedNumber number;
    number.exponent = exponent + (std::strlen(digits) == 19 ? 1 : 0);
    // Half up on the 16th digit, then without trailing zeros.
    unsigned long long fifteen = std::strtoull(std::string(digits, 15).c_str(), nullptr, 10);
    if (digits[15] >= '5' && ++fifteen == 1000000000000000ULL) {
        fifteen /= 10;
        ++number.exponent;
    }
    number.digits = std::to_string(fifteen);
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    return number;
}

void checkDisplay(double value, char separator) {
    const std::string text = floatToText(value, separator);
    DisplayedNumber shown;
    const std::string problem = readDisplay(text, separator, shown);
    FUZZ_REQUIRE(problem.empty(), problem + ": " + describe(value, text));

    if (std::isnan(value)) {
        FUZZ_REQUIRE(shown.kind == DisplayKind::notANumber, describe(value, text));
        return;
    }
    if (std::isinf(value)) {
        FUZZ_REQUIRE(shown.kind == DisplayKind::infinity && shown.negative == (value < 0),
                     describe(value, text));
        return;
    }
    if (value == 0) {
        FUZZ_REQUIRE(shown.kind == DisplayKind::zero, describe(value, text));
        return;
    }
    FUZZ_REQUIRE(shown.kind == DisplayKind::finite && shown.negative == std::signbit(value),
                 describe(value, text));
    // A long double carries about 19 digits: the difference is good to a few 10^-4 units of the
    // 15th digit.
    const long double error =
        std::fabs(shownMagnitude(shown) - std::fabs(static_cast<long double>(value)));
    const long double unitOf15th = std::pow(10.0L, shown.exponent - 15);
    FUZZ_REQUIRE(error <= 0.501L * unitOf15th,
                 "not the value rounded to 15 digits: " + describe(value, text));
    const DisplayedNumber expected = ruleDigits(std::fabs(value));
    FUZZ_REQUIRE(shown.digits == expected.digits && shown.exponent == expected.exponent,
                 "the rule gives 0." + expected.digits + "E" + std::to_string(expected.exponent) +
                     ": " + describe(value, text));
}

}  // namespace
}  // namespace varnosk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) {
        return 0;
    }
    double value;
    std::memcpy(&value, data, sizeof value);
    const char separator = size > sizeof(double) && (data[sizeof(double)] & 1) ? ',' : '.';
    varnosk::fuzz::checkDisplay(value, separator);
    return 0;
}
