#include "number_text.h"

#include <locale.h>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace varnosk {

namespace {

constexpr int exponentDigitLimit = 500;

bool isDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

[[noreturn]] void notANumber(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// strtold in the "C" locale, whatever locale a front end has set for the process.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The value of an unsigned decimal text with "." as separator, already known to be well formed.
// Inside the double range this is the nearest double; beyond it, the nearest extended value,
// infinite when even that range is exceeded; below it, zero.
extended unsignedValue(const char* first, const char* last) {
    double nearest = 0;
    const auto [end, error] = std::from_chars(first, last, nearest);
    if (error == std::errc()) {
        return nearest;
    }
    if (error == std::errc::invalid_argument) {
        return 0;  // no digit at all: a lone separator, possibly with an exponent
    }
    // Out of the double range: ask for the extended value to tell overflow from underflow.
    const std::string copy(first, last);
    const extended wide = strtold_l(copy.c_str(), nullptr, cLocale());
    return std::fabs(wide) > 1 ? wide : 0;
}

// Where the parts of a well-formed number text lie.
struct NumberText {
    std::size_t numberStart;  // after the blanks and the sign
    std::size_t numberEnd;    // before the trailing blanks
    std::size_t separatorAt;  // npos without a separator
    bool negative;
};

// Checks the syntax of `text` and finds its parts; EConvertError when it is not a number.
// Inlined into both callers: on a short field text the call itself would cost as much as a
// good part of the check.
[[gnu::always_inline]] inline NumberText parse(std::string_view text, char decimalSeparator) {
    const char* const first = text.data();
    const char* const last = first + text.size();
    const char* p = first;
    while (p != last && *p == ' ') {
        ++p;
    }
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* const numberStart = p;
    while (p != last && isDigit(*p)) {
        ++p;
    }
    bool mantissaStands = p != numberStart;
    const char* separator = nullptr;
    if (p != last && *p == decimalSeparator) {
        separator = p++;
        mantissaStands = true;
        while (p != last && isDigit(*p)) {
            ++p;
        }
    }
    if (!mantissaStands) {
        notANumber(text);
    }
    if (p != last && (*p == 'E' || *p == 'e')) {
        ++p;
        if (p != last && (*p == '+' || *p == '-')) {
            ++p;
        }
        int exponent = 0;
        while (p != last && isDigit(*p)) {
            if (exponent >= exponentDigitLimit) {
                notANumber(text);
            }
            exponent = exponent * 10 + (*p - '0');
            ++p;
        }
    }
    const char* const numberEnd = p;
    while (p != last && *p == ' ') {
        ++p;
    }
    if (p != last) {
        notANumber(text);
    }
    return {
        static_cast<std::size_t>(numberStart - first), static_cast<std::size_t>(numberEnd - first),
        separator ? static_cast<std::size_t>(separator - first) : std::string_view::npos, negative};
}

extended valueOf(std::string_view text, const NumberText& number, char decimalSeparator) {
    extended value;
    if (number.separatorAt == std::string_view::npos || decimalSeparator == '.') {
        value = unsignedValue(text.data() + number.numberStart, text.data() + number.numberEnd);
    } else {
        std::string normalised(
            text.substr(number.numberStart, number.numberEnd - number.numberStart));
        normalised[number.separatorAt - number.numberStart] = '.';
        value = unsignedValue(normalised.data(), normalised.data() + normalised.size());
    }
    if (std::isinf(value)) {
        notANumber(text);
    }
    return number.negative ? -value : value;
}

// The shape nearly every field has: an optional sign, then digits with "." and more digits or
// not; no blanks and no exponent. std::from_chars in fixed format reads exactly that shape, so
// when it takes the whole text the syntax is settled and the value is the nearest double, as
// textToFloat would give it. Anything else, including values beyond the double range, is left
// to the full path.
bool readPlainNumber(std::string_view text, double& value) {
    const char* p = text.data();
    const char* const last = p + text.size();
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == last || !isDigit(*p)) {
        return false;
    }
    double nearest = 0;
    const auto result = std::from_chars(p, last, nearest, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != last) {
        return false;
    }
    value = negative ? -nearest : nearest;
    return true;
}

}  // namespace

extended textToFloat(std::string_view text, char decimalSeparator) {
    return valueOf(text, parse(text, decimalSeparator), decimalSeparator);
}

double readNumber(std::string_view text, char decimalSeparator) {
    double plain = 0;
    if (decimalSeparator == '.' && readPlainNumber(text, plain)) {
        return plain;
    }
    const NumberText number = parse(text, decimalSeparator);
    // The common case without a detour through extended: a text inside the double range, read
    // straight into the nearest double, is what textToFloat gives and store keeps unchanged.
    if (number.separatorAt == std::string_view::npos || decimalSeparator == '.') {
        double nearest = 0;
        const auto result = std::from_chars(text.data() + number.numberStart,
                                            text.data() + number.numberEnd, nearest);
        if (result.ec == std::errc()) {
            return number.negative ? -nearest : nearest;
        }
    }
    return store(valueOf(text, number, decimalSeparator));
}

char* floatToText(double value, char decimalSeparator, char* buffer) {
    char* end = buffer;
    if (value == 0) {
        *end++ = '0';
        return end;
    }
    if (std::isnan(value)) {
        return std::copy_n("NAN", 3, end);
    }
    if (std::isinf(value)) {
        return value > 0 ? std::copy_n("INF", 3, end) : std::copy_n("-INF", 4, end);
    }

    // 18 significant digits, correctly rounded: "d.ddddddddddddddddde±XX".
    char scientific[32];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                       std::chars_format::scientific, 17);
    char digits[18];
    digits[0] = scientific[0];
    std::copy_n(scientific + 2, 17, digits + 1);
    int exponent = 0;  // value = 0.d1d2... x 10^exponent
    for (const char* p = scientific + 21; p != written.ptr; ++p) {
        exponent = exponent * 10 + (*p - '0');
    }
    exponent = (scientific[20] == '-' ? -exponent : exponent) + 1;

    // Cut to 15 digits, half up on the 16th, carrying as far as needed.
    int count = 15;
    if (digits[15] >= '5') {
        int k = 14;
        while (k >= 0 && digits[k] == '9') {
            digits[k--] = '0';
        }
        if (k >= 0) {
            ++digits[k];
        } else {
            digits[0] = '1';  // every digit was 9: 0.999... becomes 0.1 x 10
            ++exponent;
        }
    }
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }

    if (value < 0) {
        *end++ = '-';
    }
    if (exponent >= -3 && exponent <= 15) {
        if (exponent > 0) {
            for (int k = 0; k < exponent; ++k) {
                *end++ = k < count ? digits[k] : '0';
            }
            if (count > exponent) {
                *end++ = decimalSeparator;
                end = std::copy(digits + exponent, digits + count, end);
            }
        } else {
            *end++ = '0';
            *end++ = decimalSeparator;
            end = std::fill_n(end, -exponent, '0');
            end = std::copy(digits, digits + count, end);
        }
    } else {
        *end++ = digits[0];
        if (count > 1) {
            *end++ = decimalSeparator;
            end = std::copy(digits + 1, digits + count, end);
        }
        *end++ = 'E';
        end = std::to_chars(end, buffer + floatTextCapacity, exponent - 1).ptr;
    }
    return end;
}

std::string floatToText(double value, char decimalSeparator) {
    char text[floatTextCapacity];
    return std::string(text, floatToText(value, decimalSeparator, text));
}

}  // namespace varnosk
