#include "degrees_minutes_seconds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "nearest_double.h"
#include "numeric/big_unsigned.h"
#include "system_text.h"
#include "tools/front_end.h"

namespace varnosk::cli {

namespace {

enum class Style { marks, letters, colons };

// One of degrees, minutes or seconds: its digits, and those after a decimal separator.
struct Part {
    std::string_view whole;
    std::string_view fraction;
    bool hasSeparator = false;
};

// A text taken apart by the forms' syntax alone; the rules on values come afterwards.
struct Reading {
    char sign = 0;        // '+' or '-' before the degrees
    char hemisphere = 0;  // N, S, E or W, in upper case
    std::array<Part, 3> parts;
    std::size_t count = 0;  // 2: degrees and minutes; 3: and seconds
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char hemisphereOf(char c) {
    switch (c) {
        case 'N':
        case 'n':
            return 'N';
        case 'S':
        case 's':
            return 'S';
        case 'E':
        case 'e':
            return 'E';
        case 'W':
        case 'w':
            return 'W';
        default:
            return 0;
    }
}

std::vector<std::string> spellings(std::string utf8, char32_t character) {
    std::vector<std::string> all{std::move(utf8)};
    for (std::string& other : systemSpellings(character)) {
        all.push_back(std::move(other));
    }
    return all;
}

DegreeMarks makeMarks() {
    DegreeMarks marks;
    marks.degree = spellings("\xC2\xB0", U'\u00B0');                 // degree sign
    for (std::string& ordinal : spellings("\xC2\xBA", U'\u00BA')) {  // masculine ordinal
        marks.degree.push_back(std::move(ordinal));
    }
    marks.minute = spellings("\xE2\x80\xB2", U'\u2032');  // prime
    marks.minute.push_back("'");
    marks.second = spellings("\xE2\x80\xB3", U'\u2033');  // double prime
    marks.second.push_back("\"");
    marks.second.push_back("''");
    return marks;
}

// A cursor over the text, for the forms' syntax.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : rest_(text) {}

    bool done() const { return rest_.empty(); }
    char peek() const { return rest_.empty() ? '\0' : rest_.front(); }
    void skip() { rest_.remove_prefix(1); }

    bool take(std::string_view mark) {
        if (!rest_.starts_with(mark)) {
            return false;
        }
        rest_.remove_prefix(mark.size());
        return true;
    }

    bool takeAny(const std::vector<std::string>& marks) {
        for (const std::string& mark : marks) {
            if (take(mark)) {
                return true;
            }
        }
        return false;
    }

    // Digits, optionally the separator and more digits; false when no digit comes first.
    bool part(char separator, Part& part) {
        part.whole = digits();
        if (part.whole.empty()) {
            return false;
        }
        if (peek() == separator) {
            skip();
            part.hasSeparator = true;
            part.fraction = digits();
            return !part.fraction.empty();
        }
        return true;
    }

  private:
    std::string_view digits() {
        std::size_t length = 0;
        while (length < rest_.size() && isDigit(rest_[length])) {
            ++length;
        }
        const std::string_view run = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return run;
    }

    std::string_view rest_;
};

// The style that the mark after the degrees sets, and the mark is taken.
std::optional<Style> styleAfterDegrees(Scanner& scan, const DegreeMarks& marks) {
    if (scan.takeAny(marks.degree)) {
        return Style::marks;
    }
    if (scan.take("d")) {
        return Style::letters;
    }
    if (scan.take(":")) {
        return Style::colons;
    }
    return std::nullopt;
}

// After the minutes: true when the minutes end there (in their mark's style), and whether seconds
// follow is left to the caller.
bool minuteMark(Scanner& scan, Style style, const DegreeMarks& marks) {
    switch (style) {
        case Style::marks:
            return scan.takeAny(marks.minute);
        case Style::letters:
            return scan.take("m");
        case Style::colons:
            return true;  // no mark: a colon or the end follows
    }
    return false;
}

bool secondsFollow(Scanner& scan, Style style) {
    if (style == Style::colons) {
        return scan.take(":");
    }
    return isDigit(scan.peek());
}

bool secondMark(Scanner& scan, Style style, const DegreeMarks& marks) {
    switch (style) {
        case Style::marks:
            return scan.takeAny(marks.second);
        case Style::letters:
            return scan.take("s");
        case Style::colons:
            return true;
    }
    return false;
}

// The syntax alone: the text without its surrounding blanks, taken apart; nothing when it is in
// none of the forms.
std::optional<Reading> parse(std::string_view text, char separator) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    const DegreeMarks& marks = degreeMarks();
    Scanner scan(text);
    Reading reading;
    if (scan.peek() == '+' || scan.peek() == '-') {
        reading.sign = scan.peek();
        scan.skip();
    } else if (const char hemisphere = hemisphereOf(scan.peek())) {
        reading.hemisphere = hemisphere;
        scan.skip();
    }

    if (!scan.part(separator, reading.parts[0])) {
        return std::nullopt;
    }
    const std::optional<Style> style = styleAfterDegrees(scan, marks);
    if (!style || !scan.part(separator, reading.parts[1]) || !minuteMark(scan, *style, marks)) {
        return std::nullopt;
    }
    reading.count = 2;
    if (secondsFollow(scan, *style)) {
        if (!scan.part(separator, reading.parts[2]) || !secondMark(scan, *style, marks)) {
            return std::nullopt;
        }
        reading.count = 3;
    }

    if (!scan.done()) {
        const char hemisphere = hemisphereOf(scan.peek());
        if (hemisphere == 0 || reading.hemisphere != 0) {
            return std::nullopt;  // not a letter, or a second one
        }
        reading.hemisphere = hemisphere;
        scan.skip();
    }
    if (!scan.done()) {
        return std::nullopt;
    }
    return reading;
}

[[noreturn]] void broken(std::string_view text, const std::string& problem) {
    throw EConvertError("'" + std::string(text) + "': " + problem);
}

// The integer value of a part's digits when it is below `limit`, or `limit` itself.
unsigned wholeBelow(const Part& part, unsigned limit) {
    unsigned value = 0;
    for (const char digit : part.whole) {
        value = value * 10 + static_cast<unsigned>(digit - '0');
        if (value >= limit) {
            return limit;
        }
    }
    return value;
}

// The decimal digits of digits x 60 + addend, for an addend below 60.
std::string timesSixtyPlus(std::string_view digits, unsigned addend) {
    std::string reversed;
    reversed.reserve(digits.size() + 2);
    unsigned carry = addend;
    for (std::size_t k = digits.size(); k-- > 0;) {
        const unsigned value = static_cast<unsigned>(digits[k] - '0') * 60 + carry;
        reversed += static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    for (; carry != 0; carry /= 10) {
        reversed += static_cast<char>('0' + carry % 10);
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// Beyond 10^400 degrees lies far beyond the double range.
constexpr std::size_t largestDegreeDigits = 400;

// A double midpoint times 60 or 3600 has at most 1075 decimal places: a fraction cut after 1100
// places, with a 1 in place of any non-zero digits cut, lies between the same two midpoints as
// the whole fraction, and so rounds to the same double. It keeps the exact arithmetic short for
// any length of text.
constexpr std::size_t keptFractionDigits = 1100;

std::string keptFraction(std::string_view fraction) {
    if (fraction.size() <= keptFractionDigits) {
        return std::string(fraction);
    }
    std::string kept(fraction.substr(0, keptFractionDigits));
    if (fraction.find_first_not_of('0', keptFractionDigits) != std::string_view::npos) {
        kept += '1';
    }
    return kept;
}

// D + M/60 (+ S/3600) exactly, as a numerator over 60 (3600) x 10^k for k fraction digits of the
// last part, rounded once.
double magnitudeOf(const Reading& reading, unsigned minutes, unsigned seconds) {
    std::string_view degrees = reading.parts[0].whole;
    degrees.remove_prefix(std::min(degrees.find_first_not_of('0'), degrees.size()));
    if (degrees.size() > largestDegreeDigits) {
        return std::numeric_limits<double>::infinity();
    }
    std::string numerator = timesSixtyPlus(degrees, minutes);
    unsigned denominatorFactor = 60;
    if (reading.count == 3) {
        numerator = timesSixtyPlus(numerator, seconds);
        denominatorFactor = 3600;
    }
    const std::string fraction = keptFraction(reading.parts[reading.count - 1].fraction);
    numerator += fraction;
    BigUnsigned exactNumerator;
    exactNumerator.appendDecimalDigits(numerator);
    BigUnsigned denominator(denominatorFactor);
    const auto places = static_cast<long>(fraction.size());
    denominator.multiplyByPowerOfFive(places);
    denominator.shiftLeft(places);
    return nearestDouble(std::move(exactNumerator), std::move(denominator));
}

}  // namespace

const DegreeMarks& degreeMarks() {
    static const DegreeMarks marks = makeMarks();
    return marks;
}

std::optional<double> readDegreesMinutesSeconds(std::string_view text, char decimalSeparator,
                                                OperandKind kind, std::string_view operandName) {
    if (kind != OperandKind::latitude && kind != OperandKind::longitude) {
        return std::nullopt;
    }
    const std::optional<Reading> reading = parse(text, decimalSeparator);
    if (!reading) {
        return std::nullopt;
    }
    if (reading->sign != 0 && reading->hemisphere != 0) {
        broken(text, "give a sign or a hemisphere letter, not both");
    }
    const char hemisphere = reading->hemisphere;
    if (kind == OperandKind::latitude && (hemisphere == 'E' || hemisphere == 'W')) {
        broken(text, std::string("a latitude (") + std::string(operandName) +
                         ") takes N or S, not " + hemisphere);
    }
    if (kind == OperandKind::longitude && (hemisphere == 'N' || hemisphere == 'S')) {
        broken(text, std::string("a longitude (") + std::string(operandName) +
                         ") takes E or W, not " + hemisphere);
    }
    for (std::size_t k = 0; k + 1 < reading->count; ++k) {
        if (reading->parts[k].hasSeparator) {
            broken(text, "only the last of degrees, minutes and seconds may have a fraction");
        }
    }
    const unsigned minutes = wholeBelow(reading->parts[1], 60);
    if (minutes == 60) {
        broken(text, "minutes must be below 60");
    }
    const unsigned seconds = reading->count == 3 ? wholeBelow(reading->parts[2], 60) : 0;
    if (seconds == 60) {
        broken(text, "seconds must be below 60");
    }
    const double magnitude = magnitudeOf(*reading, minutes, seconds);
    if (std::isinf(magnitude)) {
        throw EOverflow();
    }
    const bool negative = reading->sign == '-' || hemisphere == 'S' || hemisphere == 'W';
    return negative ? -magnitude : magnitude;
}

bool looksLikeDegreesMinutesSeconds(std::string_view text, char decimalSeparator) {
    return parse(text, decimalSeparator).has_value();
}

OperandReading commandOperandReading(char decimalSeparator) {
    return {decimalSeparator, readDegreesMinutesSeconds};
}

}  // namespace varnosk::cli
