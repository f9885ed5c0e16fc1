#include "number_text.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "exact_rounding.h"
#include "powers_of_ten.h"
#include "ties_to_even.h"

namespace varnosk {

namespace {

constexpr int exponentDigitLimit = 500;

// Up to 19 digits the accumulated integer is exact in 64 bits (10^19 < 2^64).
constexpr int exactDigits = 19;

bool isDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

[[noreturn]] void notANumber(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// A well-formed number text, taken apart.
struct NumberText {
    const char* digitsFirst;  // the digits, the separator among them if it stands
    const char* digitsLast;
    std::uint64_t accumulated;     // the digits as an integer, while there are at most 19
    bool beyondExactDigits;        // more than 19 digits, leading zeros included
    std::int64_t decimalExponent;  // the power of ten that scales the accumulated digits
    bool negative;
};

// Four characters read as one little-endian word, first character lowest.
inline std::uint32_t fourCharacters(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// True when all four characters are "0" to "9": each byte's high nibble is 3, and adding 6 to
// its low nibble does not carry out of it.
inline bool fourDigits(std::uint32_t word) {
    return ((word & 0xF0F0F0F0u) | (((word + 0x06060606u) & 0xF0F0F0F0u) >> 4)) == 0x33333333u;
}

// The value of four digit characters: pairs first (no byte carries, each stays below 100).
inline std::uint32_t valueOfFourDigits(std::uint32_t word) {
    const std::uint32_t digits = word - 0x30303030u;
    const std::uint32_t pairs = digits * 10 + (digits >> 8);
    return (pairs & 0xFF) * 100 + ((pairs >> 16) & 0xFF);
}

// Accumulates a run of digits into `value` and returns its end, four digits a step while it can.
// Past 19 digits the value wraps around; the caller counts the digits and then reads them again
// exactly. The value is kept in a local of its own: the text's characters may alias anything, so
// a value in memory would be stored and loaded again for every digit.
inline const char* accumulateDigits(const char* p, const char* last, std::uint64_t& value) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t digits = value;
    while (last - p >= 4 && fourDigits(fourCharacters(p))) {
        digits = digits * 10000 + valueOfFourDigits(fourCharacters(p));
        p += 4;
    }
    while (p != last && isDigit(*p)) {
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    value = digits;
    return p;
}

// Checks the syntax of `text` and accumulates its digits on the way; EConvertError when it is
// not a number. Inlined into both callers: on a short field text a call would cost as much as a
// good part of the check.
[[gnu::always_inline]] inline NumberText parse(std::string_view text, char decimalSeparator) {
    const char* const last = text.data() + text.size();
    const char* p = text.data();
    while (p != last && *p == ' ') {
        ++p;
    }
    NumberText number{};
    if (p != last && (*p == '+' || *p == '-')) {
        number.negative = *p == '-';
        ++p;
    }
    number.digitsFirst = p;
    p = accumulateDigits(p, last, number.accumulated);
    std::int64_t digitCount = p - number.digitsFirst;
    bool mantissaStands = digitCount != 0;
    std::int64_t fractionDigits = 0;
    if (p != last && *p == decimalSeparator) {
        ++p;
        mantissaStands = true;
        const char* const fractionFirst = p;
        p = accumulateDigits(p, last, number.accumulated);
        fractionDigits = p - fractionFirst;
        digitCount += fractionDigits;
    }
    if (!mantissaStands) {
        notANumber(text);
    }
    number.digitsLast = p;
    number.beyondExactDigits = digitCount > exactDigits;
    int exponent = 0;
    if (p != last && (*p == 'E' || *p == 'e')) {
        ++p;
        bool negativeExponent = false;
        if (p != last && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        while (p != last && isDigit(*p)) {
            if (exponent >= exponentDigitLimit) {
                notANumber(text);
            }
            exponent = exponent * 10 + (*p++ - '0');
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    while (p != last && *p == ' ') {
        ++p;
    }
    if (p != last) {
        notANumber(text);
    }
    number.decimalExponent = exponent - fractionDigits;
    return number;
}

// The same value where the extended arithmetic is no longer exact: long digit strings and large
// powers of ten. Rare, and kept out of line so that the common path stays small.
// Takes the parts it needs by value, so that the caller's parts can stay in registers.
[[gnu::noinline]] extended exactMagnitude(std::string_view text,
                                          std::string_view digitsAndSeparator,
                                          std::int64_t decimalExponent, char decimalSeparator) {
    std::string digits(digitsAndSeparator);
    std::erase(digits, decimalSeparator);
    // Digits that accumulate beyond the extended range make no number, whatever the exponent
    // would make of them afterwards.
    if (digits.size() > exactDigits && isInfinite(decimalToExtended(digits, 0))) {
        notANumber(text);
    }
    const extended value = decimalToExtended(digits, decimalExponent);
    if (isInfinite(value)) {
        notANumber(text);
    }
    return value;
}

// With at most 19 digits (10^19 < 2^64) and a power of ten up to 10^27, every step is exact but
// the one multiplication or division by the power of ten, which rounds once: the extended value
// nearest the text. Longer digit strings (leading zeros count here) and larger powers take the
// exact path to that same nearest value, one behaviour for every text.
bool onTheFastPath(const NumberText& number) {
    return !number.beyondExactDigits && number.decimalExponent >= -largestExactPowerOfTen &&
           number.decimalExponent <= largestExactPowerOfTen;
}

#if VARNOSK_EXTENDED_IN_SOFTWARE
// The software type's multiplication, division and store each take a value apart and pack it
// again, and cost several times the same single rounding in the integers of scaledByPowerOfTen;
// the store of its result is rounded in integers as well. The bits are the same: both round once
// to nearest, ties to even (tests/core holds the integers against the x87).

// The extended value of a magnitude (at most 19 digits times at most 10^27, or its inverse: far
// inside the extended range), with its sign.
extended extendedOf(bool negative, Significand magnitude) {
    const int biased = magnitude.exponent + 63 + extendedExponentBias;
    return extendedFromBits(
        {static_cast<std::uint16_t>((negative ? extendedSignBit : 0) | biased), magnitude.bits});
}

// The store of such an extended value as a double: its 64 bits rounded to 53, to nearest with
// ties to even, as `store` rounds them; between 2^-90 and 2^154 no double overflows or is
// subnormal, and a carry out of the 53 bits only steps the exponent up.
double storedOf(bool negative, Significand magnitude) {
    const std::uint64_t kept = magnitude.bits >> 11;
    const std::uint64_t rest = magnitude.bits & 0x7FF;
    const std::uint64_t up = roundsUp(kept, rest, std::uint64_t{0x400}) ? 1 : 0;
    // The value is kept x 2^(exponent + 11), kept from 2^52 to 2^53 after rounding: the double's
    // exponent is exponent + 63. Added to its field one below, the integer bit at 2^52 makes it
    // up, and a carry to 2^53 steps it once more, the fraction then zero.
    const auto biased = static_cast<std::uint64_t>(magnitude.exponent + 63 + 1022);
    return std::bit_cast<double>((negative ? std::uint64_t{1} << 63 : 0) + (biased << 52) + kept +
                                 up);
}

// The fast path's value of a number other than zero, and its store.
extended fastValue(const NumberText& number) {
    return extendedOf(
        number.negative,
        scaledByPowerOfTen(number.accumulated, 0, static_cast<int>(number.decimalExponent)));
}

double fastStore(const NumberText& number) {
    return storedOf(number.negative, scaledByPowerOfTen(number.accumulated, 0,
                                                        static_cast<int>(number.decimalExponent)));
}
#else
// On the x87 the multiplication or division by the power of ten, and the store, are an
// instruction each: cheaper than the same rounding in integers.

extended fastValue(const NumberText& number) {
    const auto power = static_cast<std::size_t>(
        number.decimalExponent >= 0 ? number.decimalExponent : -number.decimalExponent);
    const extended digits = static_cast<extended>(number.accumulated);
    const extended magnitude = number.decimalExponent >= 0
                                   ? digits * exactPowersOfTen[power]
                                   : divide(digits, exactPowersOfTen[power]);
    return number.negative ? -magnitude : magnitude;
}

double fastStore(const NumberText& number) {
    return store(fastValue(number));
}
#endif

// The exact path's value of the text, with its sign.
extended exactValueOf(std::string_view text, const NumberText& number, char decimalSeparator) {
    const extended magnitude = exactMagnitude(
        text,
        std::string_view(number.digitsFirst,
                         static_cast<std::size_t>(number.digitsLast - number.digitsFirst)),
        number.decimalExponent, decimalSeparator);
    return number.negative ? -magnitude : magnitude;
}

}  // namespace

extended textToFloat(std::string_view text, char decimalSeparator) {
    const NumberText number = parse(text, decimalSeparator);
    if (onTheFastPath(number)) [[likely]] {
        if (number.accumulated == 0) {
            return number.negative ? -extended(0) : extended(0);
        }
        return fastValue(number);
    }
    return exactValueOf(text, number, decimalSeparator);
}

double readNumber(std::string_view text, char decimalSeparator) {
    const NumberText number = parse(text, decimalSeparator);
    if (onTheFastPath(number)) [[likely]] {
        if (number.accumulated == 0) {
            return number.negative ? -0.0 : 0.0;
        }
        return fastStore(number);
    }
    return store(exactValueOf(text, number, decimalSeparator));
}

}  // namespace varnosk
