// Coordinates in degrees, minutes and seconds on arbitrary bytes.
//
// Input: a byte whose lowest bit picks "," over "." as the decimal separator and whose next bit
// picks a longitude over a latitude, then the text. Properties:
// - the text is read exactly when an independent reading of the forms accepts it: the text with
//   each run of digits written as one "9", matched against a regular expression of the forms;
// - a text of the forms that breaks a rule fails with EConvertError and the message of the first
//   rule it breaks (a sign with a hemisphere letter; the other kind's hemisphere; a fraction
//   before the last part; minutes, then seconds, of 60 or more), quoting the whole text;
// - an accepted value is the exact +-(D + M/60 + S/3600), from GMP's rationals, rounded once to
//   a double by MPFR (ties to even, subnormals); beyond the double range it is EOverflow;
// - no text is both a number by the entry rule and one of these forms.

#include <gmp.h>
#include <mpfr.h>

#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "degrees_minutes_seconds.h"
#include "fuzz_check.h"
#include "numeric/number_text.h"

namespace varnosk::fuzz {
namespace {

// The text with its blanks around taken off and every run of digits made one "9"; the runs.
struct Skeleton {
    std::string shape;
    std::vector<std::string> digits;
};

Skeleton skeletonOf(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string_view::npos
               ? std::string_view{}
               : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    Skeleton skeleton;
    for (std::size_t k = 0; k < text.size();) {
        if (text[k] >= '0' && text[k] <= '9') {
            const std::size_t start = k;
            while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
                ++k;
            }
            skeleton.shape += '9';
            skeleton.digits.emplace_back(text.substr(start, k - start));
        } else {
            skeleton.shape += text[k++];
        }
    }
    return skeleton;
}

struct Expected {
    std::string sign;                    // "", "+" or "-"
    std::string before;                  // a hemisphere letter before the degrees, as written
    std::string after;                   // one after the last part
    std::vector<std::string> wholes;     // of degrees, minutes (and seconds)
    std::vector<std::string> fractions;  // "" where there is none
    std::vector<bool> separators;        // whether the part has the separator
};

std::optional<Expected> independentReading(std::string_view text, char separator) {
    const Skeleton skeleton = skeletonOf(text);
    // A form is short: a longer shape is none, and the expression need not see it.
    if (skeleton.shape.size() > 40) {
        return std::nullopt;
    }
    const std::string sep = separator == '.' ? "\\." : ",";
    const std::string part = "(9(?:" + sep + "9)?)";
    const std::string degree = "(?:\xC2\xB0|\xC2\xBA)";
    const std::string minute = "(?:'|\xE2\x80\xB2)";
    const std::string second = "(?:\"|\xE2\x80\xB3|'')";
    const std::string lead = "^(?:([+-])|([NSEWnsew]))?";
    const std::string trail = "([NSEWnsew])?$";
    const std::regex forms[] = {
        std::regex(lead + part + degree + part + minute + "(?:" + part + second + ")?" + trail),
        std::regex(lead + part + "d" + part + "m(?:" + part + "s)?" + trail),
        std::regex(lead + part + ":" + part + "(?::" + part + ")?" + trail),
    };
    for (const std::regex& form : forms) {
        std::smatch match;
        if (!std::regex_match(skeleton.shape, match, form)) {
            continue;
        }
        if (match[2].matched && match[6].matched) {
            return std::nullopt;  // two hemisphere letters
        }
        Expected expected;
        expected.sign = match[1].str();
        expected.before = match[2].str();
        expected.after = match[6].str();
        std::size_t run = 0;
        for (int group = 3; group <= 5; ++group) {
            if (!match[group].matched) {
                continue;
            }
            const bool hasSeparator = match[group].length() > 1;
            expected.wholes.push_back(skeleton.digits[run++]);
            expected.fractions.push_back(hasSeparator ? skeleton.digits[run++] : "");
            expected.separators.push_back(hasSeparator);
        }
        return expected;
    }
    return std::nullopt;
}

// The exact value of a part's digits as a rational.
void partValue(mpq_t value, const std::string& whole, const std::string& fraction) {
    mpz_t numerator;
    mpz_init_set_str(numerator, (whole + fraction).c_str(), 10);
    mpz_t denominator;
    mpz_init(denominator);
    mpz_ui_pow_ui(denominator, 10, fraction.size());
    mpq_set_num(value, numerator);
    mpq_set_den(value, denominator);
    mpq_canonicalize(value);
    mpz_clear(numerator);
    mpz_clear(denominator);
}

// D + M/60 (+ S/3600) rounded once to a double, with the double's exponent range.
double exactlyRounded(const Expected& expected) {
    mpq_t sum;
    mpq_t part;
    mpq_t scale;
    mpq_inits(sum, part, scale, nullptr);
    for (std::size_t k = 0; k < expected.wholes.size(); ++k) {
        partValue(part, expected.wholes[k], expected.fractions[k]);
        mpq_set_ui(scale, 1, k == 0 ? 1 : (k == 1 ? 60 : 3600));
        mpq_mul(part, part, scale);
        mpq_add(sum, sum, part);
    }
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(-1073);  // 2^-1074, the smallest subnormal, is 0.1 x 2^-1073
    mpfr_set_emax(1024);
    mpfr_t rounded;
    mpfr_init2(rounded, 53);
    const int ternary = mpfr_set_q(rounded, sum, MPFR_RNDN);
    mpfr_subnormalize(rounded, ternary, MPFR_RNDN);
    const double value = mpfr_get_d(rounded, MPFR_RNDN);
    mpfr_clear(rounded);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    mpq_clears(sum, part, scale, nullptr);
    return value;
}

// The integer part of digits is 60 or more.
bool sixtyOrMore(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return false;
    }
    const std::string significant = digits.substr(first);
    return significant.size() > 2 || std::stoi(significant) >= 60;
}

char upper(const std::string& letter) {
    return letter.empty() ? 0 : static_cast<char>(letter[0] & ~0x20);
}

void check(std::string_view text, char separator, bool longitude) {
    const OperandKind kind = longitude ? OperandKind::longitude : OperandKind::latitude;
    const std::string_view name = longitude ? "LON1" : "LAT1";
    std::optional<double> value;
    std::string failure;
    std::string failureClass;
    try {
        value = cli::readDegreesMinutesSeconds(text, separator, kind, name);
    } catch (const EConvertError& error) {
        failure = error.message();
        failureClass = "EConvertError";
    } catch (const EOverflow& error) {
        failure = error.message();
        failureClass = "EOverflow";
    }
    const bool read = value.has_value() || !failure.empty();

    bool isNumber = true;
    try {
        textToFloat(text, separator);
    } catch (const EConvertError&) {
        isNumber = false;
    }
    FUZZ_REQUIRE(!(isNumber && read), quoted(text) + " is a number and also of the forms");

    const std::optional<Expected> expected = independentReading(text, separator);
    FUZZ_REQUIRE(read == expected.has_value(),
                 quoted(text) + (read ? " read, but is of no form" : " is of a form, not read"));
    if (!expected) {
        return;
    }
    const char hemisphere = upper(expected->before.empty() ? expected->after : expected->before);
    std::string rule;
    if (!expected->sign.empty() && hemisphere != 0) {
        rule = "give a sign or a hemisphere letter, not both";
    } else if (!longitude && (hemisphere == 'E' || hemisphere == 'W')) {
        rule = std::string("a latitude (LAT1) takes N or S, not ") + hemisphere;
    } else if (longitude && (hemisphere == 'N' || hemisphere == 'S')) {
        rule = std::string("a longitude (LON1) takes E or W, not ") + hemisphere;
    } else if (expected->separators[0] ||
               (expected->wholes.size() == 3 && expected->separators[1])) {
        rule = "only the last of degrees, minutes and seconds may have a fraction";
    } else if (sixtyOrMore(expected->wholes[1])) {
        rule = "minutes must be below 60";
    } else if (expected->wholes.size() == 3 && sixtyOrMore(expected->wholes[2])) {
        rule = "seconds must be below 60";
    }
    if (!rule.empty()) {
        const std::string message = "'" + std::string(text) + "': " + rule;
        FUZZ_REQUIRE(failureClass == "EConvertError" && failure == message,
                     quoted(text) + " gave " + quoted(failure) + ", expected " + quoted(message));
        return;
    }
    const double magnitude = exactlyRounded(*expected);
    if (std::isinf(magnitude)) {
        FUZZ_REQUIRE(failureClass == "EOverflow", quoted(text) + " should overflow");
        return;
    }
    const bool negative = expected->sign == "-" || hemisphere == 'S' || hemisphere == 'W';
    const double exact = negative ? -magnitude : magnitude;
    FUZZ_REQUIRE(value && std::memcmp(&*value, &exact, sizeof exact) == 0,
                 quoted(text) + " read as " + (value ? bitsOf(*value) : quoted(failure)) +
                     ", exactly " + bitsOf(exact));
}

}  // namespace
}  // namespace varnosk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char separator = (data[0] & 1) ? ',' : '.';
    const bool longitude = (data[0] & 2) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    varnosk::fuzz::check(text, separator, longitude);
    return 0;
}
