#include "number_text.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace varnosk {

namespace {

constexpr int exponentDigitLimit = 500;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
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

}  // namespace

extended textToFloat(std::string_view text, char decimalSeparator) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    bool mantissaStands = false;
    while (i < size && isDigit(text[i])) {
        ++i;
        mantissaStands = true;
    }
    std::size_t separatorAt = std::string_view::npos;
    if (i < size && text[i] == decimalSeparator) {
        separatorAt = i++;
        mantissaStands = true;
        while (i < size && isDigit(text[i])) {
            ++i;
        }
    }
    if (!mantissaStands) {
        notANumber(text);
    }
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < size && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        int exponent = 0;
        while (i < size && isDigit(text[i])) {
            if (exponent >= exponentDigitLimit) {
                notANumber(text);
            }
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
    }
    const std::size_t numberEnd = i;
    while (i < size && text[i] == ' ') {
        ++i;
    }
    if (i != size) {
        notANumber(text);
    }

    extended value;
    if (separatorAt == std::string_view::npos || decimalSeparator == '.') {
        value = unsignedValue(text.data() + numberStart, text.data() + numberEnd);
    } else {
        std::string normalised(text.substr(numberStart, numberEnd - numberStart));
        normalised[separatorAt - numberStart] = '.';
        value = unsignedValue(normalised.data(), normalised.data() + normalised.size());
    }
    if (std::isinf(value)) {
        notANumber(text);
    }
    return negative ? -value : value;
}

std::string floatToText(double value, char decimalSeparator) {
    if (value == 0) {
        return "0";
    }
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }

    // 18 significant digits, correctly rounded: "d.ddddddddddddddddde±XX".
    char scientific[32];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                       std::chars_format::scientific, 17);
    char digits[18];
    digits[0] = scientific[0];
    for (int k = 1; k < 18; ++k) {
        digits[k] = scientific[k + 1];
    }
    int exponent = 0;  // value = 0.d1d2... x 10^exponent
    std::from_chars(scientific + 20 + (scientific[20] == '+' ? 1 : 0), written.ptr, exponent);
    exponent += 1;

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

    std::string text;
    text.reserve(24);
    if (value < 0) {
        text += '-';
    }
    if (exponent >= -3 && exponent <= 15) {
        if (exponent > 0) {
            for (int k = 0; k < exponent; ++k) {
                text += k < count ? digits[k] : '0';
            }
            if (count > exponent) {
                text += decimalSeparator;
                text.append(digits + exponent, digits + count);
            }
        } else {
            text += '0';
            text += decimalSeparator;
            text.append(static_cast<std::size_t>(-exponent), '0');
            text.append(digits, digits + count);
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += decimalSeparator;
            text.append(digits + 1, digits + count);
        }
        text += 'E';
        text += std::to_string(exponent - 1);
    }
    return text;
}

}  // namespace varnosk
