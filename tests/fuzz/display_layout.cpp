/*
 * Takes a display text apart from the front and returns the first rule it breaks, or an empty
 * string when it breaks none. The special texts are matched whole; otherwise one minus sign comes
 * off and an "E" anywhere picks the exponent form over the fixed one. The helpers consume what
 * they read from the caller's view, so whatever they leave is the caller's to reject. Both forms
 * end in the same digits and exponent.
 */
#include "display_layout.h"

#include <cstddef>

namespace varnosk::fuzz {

namespace {

constexpr std::size_t maxSignificantDigits = 15;
// Both bounds are inclusive and apply to the exponent of 0.d1d2... x 10^exponent: 0.0001 has -3
// and 999999999999999 has 15, while 0.00001 (-4) and 10^15 (16) fall just outside.
constexpr int lowestFixedExponent = -3;
constexpr int highestFixedExponent = 15;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading run of digits of `text`, removed from it.
std::string_view takeDigits(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n])) {
        ++n;
    }
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// The fraction after a separator: at least one digit, the last not "0", since trailing zeros are
// dropped. Empty when there is no separator.
std::string readFraction(std::string_view& text, char separator, std::string& problem) {
    // A wrong separator also lands here: "1,5" read with "." gives no fraction and leaves ",5" for
    // the caller to refuse. `problem` is not touched, so it must come in empty.
    if (text.empty() || text.front() != separator) {
        return {};
    }
    text.remove_prefix(1);
    const std::string_view fraction = takeDigits(text);
    if (fraction.empty()) {
        problem = "separator without digits after it";
    } else if (fraction.back() == '0') {
        problem = "trailing zero after the separator";
    }
    return std::string(fraction);
}

std::string readExponentForm(std::string_view text, char separator, DisplayedNumber& number) {
    if (text.empty() || text.front() < '1' || text.front() > '9') {
        return "exponent form must start with a digit 1 to 9";
    }
    number.digits = text.front();
    text.remove_prefix(1);
    std::string problem;
    number.digits += readFraction(text, separator, problem);
    if (!problem.empty()) {
        return problem;
    }
    if (text.empty() || text.front() != 'E') {
        return "expected E after the digits";
    }
    text.remove_prefix(1);
    const bool negativePower = !text.empty() && text.front() == '-';
    if (negativePower) {
        text.remove_prefix(1);
    }
    const std::string_view power = takeDigits(text);
    if (power.empty() || !text.empty()) {
        return "exponent must be digits up to the end";
    }
    // The limit of four digits keeps stoi within the range of int.
    if (power.front() == '0' || power.size() > 4) {
        return "exponent with a leading zero or too long";
    }
    const int shown = (negativePower ? -1 : 1) * std::stoi(std::string(power));
    // d.ddd is 0.dddd x 10^1, hence the one more: 1E15 gives 16, just past the fixed range, while
    // 1E5 gives 6 and is refused below.
    number.exponent = shown + 1;
    if (number.exponent >= lowestFixedExponent && number.exponent <= highestFixedExponent) {
        return "exponent form for a value that fixed notation shows";
    }
    return {};
}

std::string readFixedForm(std::string_view text, char separator, DisplayedNumber& number) {
    const std::string_view whole = takeDigits(text);
    if (whole.empty()) {
        return "no digit before the separator";
    }
    std::string problem;
    const std::string fraction = readFraction(text, separator, problem);
    if (!problem.empty()) {
        return problem;
    }
    if (!text.empty()) {
        return "unexpected text after the number";
    }
    if (whole == "0") {
        // 0.000ddd: at most three zeros after the separator.
        if (fraction.empty()) {
            return "a signed zero";  // zero of either sign is shown as the plain "0"
        }
        // This finds a digit, since readFraction has refused a fraction ending in "0". For
        // "0.0001" it skips three zeros: exponent -3, digits "1".
        const std::size_t zeros = fraction.find_first_not_of('0');
        number.exponent = -static_cast<int>(zeros);
        if (number.exponent < lowestFixedExponent) {
            return "fixed notation for a value that the exponent form shows";
        }
        number.digits = fraction.substr(zeros);
        return {};
    }
    if (whole.front() == '0') {
        return "leading zero";
    }
    number.exponent = static_cast<int>(whole.size());
    if (number.exponent > highestFixedExponent) {
        return "fixed notation for a value that the exponent form shows";
    }
    number.digits = std::string(whole) + fraction;
    // The first digit is not "0" here, so the loop stops there at the latest: 200 becomes "2" with
    // exponent 3. A fraction ends in another digit, so with one nothing is removed.
    while (number.digits.back() == '0') {
        number.digits.pop_back();  // zeros that pad the integer part
    }
    return {};
}

}  // namespace

std::string readDisplay(std::string_view text, char separator, DisplayedNumber& number) {
    // Clears what an earlier call left; after a failure the fields may be partly filled.
    number = DisplayedNumber{};
    if (text == "0") {
        number.kind = DisplayKind::zero;
        return {};
    }
    if (text == "NAN") {
        number.kind = DisplayKind::notANumber;
        return {};
    }
    if (text == "INF" || text == "-INF") {
        number.kind = DisplayKind::infinity;
        number.negative = text.front() == '-';
        return {};
    }
    number.negative = !text.empty() && text.front() == '-';
    if (number.negative) {
        text.remove_prefix(1);
    }
    const std::string problem = text.find('E') != std::string_view::npos
                                    ? readExponentForm(text, separator, number)
                                    : readFixedForm(text, separator, number);
    if (!problem.empty()) {
        return problem;
    }
    // Padding zeros are already gone, so 100000000000000 counts as one digit.
    if (number.digits.size() > maxSignificantDigits) {
        return "more than 15 significant digits";
    }
    return {};
}

}  // namespace varnosk::fuzz
