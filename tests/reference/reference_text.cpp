#include "reference_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace varnosk::reference {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void notANumber(std::string_view text) {
    throw Failure("'" + std::string(text) + "' is not a valid floating point value");
}

// The decimal text "<digits>e<exponent>" rounded to `precision` bits in `format`'s range.
// Returns false when the value overflows that range.
bool roundDecimal(mpfr_ptr target, const std::string& decimal, Format format) {
    const int ternary = mpfr_strtofr(target, decimal.c_str(), nullptr, 10, MPFR_RNDN);
    fitToRange(target, ternary, format);
    return !mpfr_inf_p(target);
}

}  // namespace

Real readNumber(std::string_view text, char decimalSeparator) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    auto at = [&](std::size_t k) { return k < size ? text[k] : '\0'; };

    while (at(i) == ' ') {
        ++i;
    }
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }
    std::string digits;
    long fractionDigits = 0;
    bool standing = false;
    while (isDigit(at(i))) {
        digits += at(i++);
        standing = true;
    }
    if (i < size && text[i] == decimalSeparator) {
        ++i;
        standing = true;
        while (isDigit(at(i))) {
            digits += at(i++);
            ++fractionDigits;
        }
    }
    if (!standing) {
        notANumber(text);
    }
    long exponent = 0;
    if (at(i) == 'E' || at(i) == 'e') {
        ++i;
        bool negativeExponent = false;
        if (at(i) == '+' || at(i) == '-') {
            negativeExponent = at(i) == '-';
            ++i;
        }
        while (isDigit(at(i))) {
            if (exponent >= 500) {
                notANumber(text);
            }
            exponent = exponent * 10 + (at(i++) - '0');
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    while (at(i) == ' ') {
        ++i;
    }
    if (i != size) {
        notANumber(text);
    }

    // Exact value: the digits as an integer times 10^(exponent - fraction digits).
    const std::string decimal = (digits.empty() ? std::string("0") : digits) + "e" +
                                std::to_string(exponent - fractionDigits);
    mpfr_t wide;
    mpfr_init2(wide, 64);
    const bool withinExtended = roundDecimal(wide, decimal, Format::extended);
    mpfr_clear(wide);
    if (!withinExtended) {
        notANumber(text);
    }
    mpfr_t nearest;
    mpfr_init2(nearest, 53);
    const bool withinDouble = roundDecimal(nearest, decimal, Format::doublePrecision);
    Real value;
    mpfr_set(value.raw(), nearest, MPFR_RNDN);
    mpfr_clear(nearest);
    if (!withinDouble) {
        throw Failure(overflowMessage);
    }
    if (negative) {
        mpfr_neg(value.raw(), value.raw(), MPFR_RNDN);
    }
    return value;
}

std::string displayText(const Real& value, char decimalSeparator) {
    if (value.isNaN()) {
        return "NAN";
    }
    if (mpfr_inf_p(value.raw())) {
        return mpfr_sgn(value.raw()) > 0 ? "INF" : "-INF";
    }
    if (value.isZero()) {
        return "0";
    }

    // 18 digits, value = 0.d1...d18 x 10^exponent.
    mpfr_exp_t exponent = 0;
    char* rounded = mpfr_get_str(nullptr, &exponent, 10, 18, value.raw(), MPFR_RNDN);
    std::string digits(rounded + (rounded[0] == '-' ? 1 : 0));
    mpfr_free_str(rounded);

    // Half up on the 16th digit, carrying as far as it goes.
    bool carry = digits[15] >= '5';
    digits.resize(15);
    for (int k = 14; carry && k >= 0; --k) {
        if (digits[k] == '9') {
            digits[k] = '0';
        } else {
            ++digits[k];
            carry = false;
        }
    }
    if (carry) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string text = mpfr_sgn(value.raw()) < 0 ? "-" : "";
    const long count = static_cast<long>(digits.size());
    if (exponent >= -3 && exponent <= 15) {
        if (exponent > 0) {
            const long whole = exponent;
            text += digits.substr(0, static_cast<std::size_t>(std::min(whole, count)));
            if (whole > count) {
                text.append(static_cast<std::size_t>(whole - count), '0');
            } else if (whole < count) {
                text += decimalSeparator;
                text += digits.substr(static_cast<std::size_t>(whole));
            }
        } else {
            text += '0';
            text += decimalSeparator;
            text.append(static_cast<std::size_t>(-exponent), '0');
            text += digits;
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += decimalSeparator;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(static_cast<long>(exponent) - 1);
    }
    return text;
}

}  // namespace varnosk::reference
