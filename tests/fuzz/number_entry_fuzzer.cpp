// Number entry on arbitrary bytes.
//
// Input: a byte whose lowest bit picks "," over "." as the separator, then the text. Properties:
// - the text is a number exactly when an independent reading of the entry syntax accepts it,
//   its exponent stays within the 500 rule and its value within the extended range; otherwise
//   the failure is EConvertError quoting the whole text;
// - the digits, accumulated as one integer, make no number when that integer lies beyond the
//   extended range, whatever the exponent;
// - an accepted value is the extended value that glibc's correctly rounded strtold gives for the
//   same decimal, bit for bit, and storing it gives that value rounded to a double (overflowing
//   exactly when that rounding does);
// - the first 8 bytes after the separator byte, read as a finite double x, survive the trip
//   through the display and back: the text read back shows as the same text.

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "numeric/number_text.h"
#include "support/host_long_double.h"

namespace varnosk::fuzz {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number text in the C library's syntax: the whole value, and its digits alone as an integer.
struct LibraryText {
    std::string value;
    std::string digits;
};

// The text in the C library's syntax when it is a number by the entry rules (range aside),
// nothing otherwise. Walks the text from both ends: the blanks go first, then the optional
// exponent is split off at the last "E" or "e", and what stays must be a signed decimal.
std::optional<LibraryText> asLibraryText(std::string_view text, char separator) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);

    std::string exponent = "0";
    const std::size_t e = text.find_last_of("Ee");
    if (e != std::string_view::npos) {
        std::string_view power = text.substr(e + 1);
        std::string sign;
        if (!power.empty() && (power.front() == '+' || power.front() == '-')) {
            sign = power.front();
            power.remove_prefix(1);
        }
        int value = 0;
        for (const char c : power) {
            // A digit is read only while the exponent so far is below 500.
            if (!isDigit(c) || value >= 500) {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        exponent = sign + std::to_string(value);
        text = text.substr(0, e);
    }

    std::string sign;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front();
        text.remove_prefix(1);
    }
    const std::size_t mark = text.find(separator);
    const std::string_view whole = text.substr(0, mark);
    const std::string_view fraction =
        mark == std::string_view::npos ? std::string_view{} : text.substr(mark + 1);
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (!isDigit(c)) {
                return std::nullopt;
            }
        }
    }
    if (whole.empty() && mark == std::string_view::npos) {
        return std::nullopt;  // neither a digit nor the separator before the exponent
    }
    std::string digits = "0";
    digits.append(whole).append(fraction);
    std::string value = sign;
    value.append("0").append(whole).append(".").append(fraction).append("e").append(exponent);
    return LibraryText{value, digits};
}

void checkEntry(std::string_view text, char separator) {
    const std::optional<LibraryText> library = asLibraryText(text, separator);
    // glibc's conversions are correctly rounded; the C locale is in force in the fuzzers.
    const long double wide = library ? std::strtold(library->value.c_str(), nullptr) : 0;
    const bool beyondExtended =
        std::isinf(wide) || (library && std::isinf(std::strtold(library->digits.c_str(), nullptr)));

    std::optional<extended> value;
    try {
        value = textToFloat(text, separator);
    } catch (const EConvertError& failure) {
        const std::string expected =
            "'" + std::string(text) + "' is not a valid floating point value";
        FUZZ_REQUIRE(failure.message() == expected, "message " + quoted(failure.message()));
    }
    const bool shouldAccept = library.has_value() && !beyondExtended;
    FUZZ_REQUIRE(value.has_value() == shouldAccept,
                 std::string(shouldAccept ? "rejected " : "accepted ") + quoted(text) +
                     " with separator " + separator);
    if (!value) {
        return;
    }
    const ExtendedBits nearest = testing::bitsOfLongDouble(wide);
    FUZZ_REQUIRE(varnosk::bitsOf(*value) == nearest,
                 quoted(text) + " read as " + extendedBitsOf(varnosk::bitsOf(*value)) +
                     ", nearest extended " + extendedBitsOf(nearest));

    const double twice = static_cast<double>(wide);  // the second rounding
    std::optional<double> stored;
    try {
        stored = store(*value);
    } catch (const EOverflow&) {
    }
    if (std::isinf(twice)) {
        FUZZ_REQUIRE(!stored, quoted(text) + " stored as " + bitsOf(stored.value_or(0)) +
                                  ", expected an overflow");
        return;
    }
    FUZZ_REQUIRE(stored && std::memcmp(&*stored, &twice, sizeof twice) == 0,
                 quoted(text) + " stored as " + (stored ? bitsOf(*stored) : "an overflow") +
                     ", expected " + bitsOf(twice));
}

// The display of a value read back from its own display is that display again. Only the largest
// values may fail to come back: their display rounds beyond the double range.
void checkRoundTrip(double x, char separator) {
    if (!std::isfinite(x)) {
        return;
    }
    const std::string shown = floatToText(x, separator);
    extended readBack = 0;
    try {
        readBack = textToFloat(shown, separator);
    } catch (const EConvertError&) {
        FUZZ_REQUIRE(false, bitsOf(x) + " shown as " + quoted(shown) + " is not read back");
    }
    double again = 0;
    try {
        again = store(readBack);
    } catch (const EOverflow&) {
        FUZZ_REQUIRE(floatToText(std::fabs(x), '.') == "1.79769313486232E308",
                     bitsOf(x) + " shown as " + quoted(shown) + " overflows when read back");
        return;
    }
    FUZZ_REQUIRE(floatToText(again, separator) == shown,
                 bitsOf(x) + " shown as " + quoted(shown) + ", read back as " + bitsOf(again) +
                     " shown as " + quoted(floatToText(again, separator)));
}

}  // namespace
}  // namespace varnosk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    varnosk::fuzz::checkEntry(text, separator);
    if (text.size() >= sizeof(double)) {
        double x;
        std::memcpy(&x, text.data(), sizeof x);
        varnosk::fuzz::checkRoundTrip(x, separator);
    }
    return 0;
}
