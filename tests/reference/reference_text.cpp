#include "reference_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace varnosk::reference {

namespace {

constexpr mpfr_prec_t extendedBits = 64;
// Up to 19 digits the accumulated integer is exact, and up to 10^27 so is a power of ten: the
// rule leaves nothing free there. Beyond, the last extended bit is ours to choose, and the
// product takes the extended value nearest the text.
constexpr std::size_t fixedDigits = 19;
constexpr long fixedPower = 27;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void notANumber(std::string_view text) {
    throw Failure("'" + std::string(text) + "' is not a valid floating point value");
}

// An MPFR number of the extended precision, freed on every path out.
class Wide {
  public:
    Wide() { mpfr_init2(value_, extendedBits); }
    ~Wide() { mpfr_clear(value_); }
    Wide(const Wide&) = delete;
    Wide& operator=(const Wide&) = delete;
    mpfr_ptr get() { return value_; }

  private:
    mpfr_t value_;
};

// v <- v x 10 + digit for every digit, each operation rounded to extended as the unit does it.
// False when v leaves the extended range.
bool accumulate(mpfr_ptr v, const std::string& digits) {
    mpfr_set_zero(v, 1);
    for (const char c : digits) {
        int ternary = mpfr_mul_ui(v, v, 10, MPFR_RNDN);
        fitToRange(v, ternary, Format::extended);
        ternary = mpfr_add_ui(v, v, static_cast<unsigned long>(c - '0'), MPFR_RNDN);
        fitToRange(v, ternary, Format::extended);
        if (mpfr_inf_p(v)) {
            return false;
        }
    }
    return true;
}

// v x 10^power or v / 10^-power with 10^|power| exact, one extended rounding.
void scaleExactly(mpfr_ptr v, long power) {
    mpfr_t ten;
    mpfr_init2(ten, extendedBits);
    mpfr_ui_pow_ui(ten, 10, static_cast<unsigned long>(power < 0 ? -power : power), MPFR_RNDN);
    const int ternary = power < 0 ? mpfr_div(v, v, ten, MPFR_RNDN) : mpfr_mul(v, v, ten, MPFR_RNDN);
    fitToRange(v, ternary, Format::extended);
    mpfr_clear(ten);
}

// The decimal exponent E of a finite non-zero x: 10^(E-1) <= |x| < 10^E, found by exact
// comparisons with powers of ten.
mpfr_exp_t decimalExponent(const Real& x) {
    mpfr_t magnitude;
    mpfr_t power;
    mpfr_init2(magnitude, 64);
    mpfr_abs(magnitude, x.raw(), MPFR_RNDN);
    // 10^n exactly needs about 2.33 |n| bits beyond its power of two; doubles reach 10^-324.
    mpfr_init2(power, 1200);
    // log10(2) = 0.30103: a first guess, then a step at a time.
    mpfr_exp_t exponent =
        static_cast<mpfr_exp_t>(std::floor(static_cast<double>(mpfr_get_exp(magnitude)) * 0.30103));
    const auto powerOfTen = [&](mpfr_exp_t n) {  // 10^n, exact for n >= 0, else 1/10^-n
        if (n >= 0) {
            mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(n), MPFR_RNDN);
        } else {
            mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(-n), MPFR_RNDN);
            mpfr_ui_div(power, 1, power, MPFR_RNDN);
        }
    };
    // For negative powers the quotient is rounded; compare |x| x 10^-n with 1 instead, exactly.
    const auto below = [&](mpfr_exp_t n) {  // |x| < 10^n
        if (n >= 0) {
            powerOfTen(n);
            return mpfr_cmp(magnitude, power) < 0;
        }
        mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(-n), MPFR_RNDN);
        mpfr_mul(power, power, magnitude, MPFR_RNDN);  // exact: 1200 bits hold it
        return mpfr_cmp_ui(power, 1) < 0;
    };
    while (!below(exponent)) {
        ++exponent;
    }
    while (below(exponent - 1)) {
        --exponent;
    }
    mpfr_clear(power);
    mpfr_clear(magnitude);
    return exponent;
}

// |x| x 10^power with the power exact, rounded once to extended and then to an integer, ties to
// even, as decimal digits.
std::string eighteenDigits(const Real& x, mpfr_exp_t power) {
    mpfr_t ten;
    mpfr_t product;
    mpfr_init2(ten, 1200);
    mpfr_init2(product, 64);
    mpfr_ui_pow_ui(ten, 10, static_cast<unsigned long>(power < 0 ? -power : power), MPFR_RNDN);
    if (power < 0) {
        mpfr_div(product, x.raw(), ten, MPFR_RNDN);
    } else {
        mpfr_mul(product, x.raw(), ten, MPFR_RNDN);
    }
    mpfr_abs(product, product, MPFR_RNDN);
    mpfr_rint(product, product, MPFR_RNDN);                                      // ties to even
    const std::string digits = std::to_string(mpfr_get_ui(product, MPFR_RNDN));  // below 2^63
    mpfr_clear(product);
    mpfr_clear(ten);
    return digits;
}

}  // namespace

Real readNumber(std::string_view text, char decimalSeparator) {
    return store(readExtended(text, decimalSeparator));  // the second rounding, to a double
}

Real readExtended(std::string_view text, char decimalSeparator) {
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

    const long power = exponent - fractionDigits;
    Wide value;
    if (!accumulate(value.get(), digits)) {
        notANumber(text);
    }
    const std::size_t significant =
        digits.size() - std::min(digits.find_first_not_of('0'), digits.size());
    if (significant <= fixedDigits && power >= -fixedPower && power <= fixedPower) {
        scaleExactly(value.get(), power);
    } else {
        const std::string decimal = "0" + digits + "e" + std::to_string(power);
        const int ternary = mpfr_strtofr(value.get(), decimal.c_str(), nullptr, 10, MPFR_RNDN);
        fitToRange(value.get(), ternary, Format::extended);
    }
    if (mpfr_inf_p(value.get())) {
        notANumber(text);
    }
    if (negative) {
        mpfr_neg(value.get(), value.get(), MPFR_RNDN);
    }
    Real wide;
    mpfr_set(wide.raw(), value.get(), MPFR_RNDN);  // exact: both hold 64 bits
    return wide;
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

    // 18 digits, value = 0.d1...d18 x 10^exponent: |value| x 10^(18 - exponent) rounded to
    // extended, then to an integer, ties to even.
    mpfr_exp_t exponent = decimalExponent(value);
    std::string digits = eighteenDigits(value, 18 - exponent);
    if (digits.size() == 19) {  // rounded up to 10^18
        digits.pop_back();
        ++exponent;
    }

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
