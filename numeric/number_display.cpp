#include "number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "exact_rounding.h"
#include "powers_of_ten.h"
#include "ties_to_even.h"

namespace varnosk {

namespace {

// A positive finite extended value as its significand (top bit set) and exponent: the exact
// path's scaled values, which lie far above the subnormals.
Significand significandOf(extended x) {
    const ExtendedBits bits = bitsOf(x);
    return {bits.significand,
            (bits.signAndExponent & extendedExponentMask) - extendedExponentBias - 63};
}

#if VARNOSK_EXTENDED_IN_SOFTWARE
// The software type's multiplication and division each take a value apart and pack it again,
// and cost several times the same single rounding in the integers of scaledByPowerOfTen. The
// bits are the same: both round once to nearest, ties to even (tests/core holds the integers
// against the x87).

// |x| x 10^power for an exact power, rounded once.
Significand exactlyScaled(double magnitude, int power) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    return biased != 0
               ? scaledByPowerOfTen(fraction | (std::uint64_t{1} << 52), biased - 1075, power)
               : scaledByPowerOfTen(fraction, -1074, power);
}
#else
// On the x87 the multiplication or division by the power of ten is an instruction: cheaper than
// the same rounding in integers.

Significand exactlyScaled(double magnitude, int power) {
    const auto exact = static_cast<std::size_t>(power >= 0 ? power : -power);
    return significandOf(power >= 0 ? magnitude * exactPowersOfTen[exact]
                                    : divide(magnitude, exactPowersOfTen[exact]));
}
#endif

// |x| x 10^power rounded once to the extended format: where the power is exact, one
// multiplication or division; beyond, the same single rounding done exactly.
Significand scaled(double magnitude, int power) {
    if (power >= -largestExactPowerOfTen && power <= largestExactPowerOfTen) {
        return exactlyScaled(magnitude, power);
    }
    return significandOf(scaleByPowerOfTen(magnitude, power));
}

constexpr std::uint64_t tenToThe17 = 100000000000000000;
constexpr std::uint64_t tenToThe18 = 1000000000000000000;
constexpr std::uint64_t tenToThe15 = 1000000000000000;

// The 18 digits of a finite non-zero |x|: digits x 10^(exponent - 18) is |x| scaled to an
// 18-digit integer in extended, then rounded to that integer.
struct EighteenDigits {
    std::uint64_t digits;  // 10^17 <= digits < 10^18
    int exponent;          // |x| = 0.d1d2... x 10^exponent
};

EighteenDigits eighteenDigits(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const int binaryExponent =
        biased != 0 ? biased - 1023 : std::bit_width(bits) - 1 - 1074;  // 2^b <= |x| < 2^(b+1)
    // floor(b log10 2) + 2 is the decimal exponent or one above it.
    int exponent = ((binaryExponent * 78913) >> 18) + 2;
    // The scaled value lies from 10^16 to 10^18 + 1, below 2^60: its last bit weighs less than
    // a unit, and the significand's bits from the unit up are its integer part.
    Significand product = scaled(magnitude, 18 - exponent);
    while ((product.bits >> -product.exponent) < tenToThe17) {
        --exponent;
        product = scaled(magnitude, 18 - exponent);
    }
    // Rounded to an integer, ties to even: below 10^18 + 1.
    const std::uint64_t integer = product.bits >> -product.exponent;
    const std::uint64_t fraction = product.bits << (64 + product.exponent);
    std::uint64_t digits = integer + (roundsUp(integer, fraction) ? 1 : 0);
    if (digits == tenToThe18) {  // rounded up to 19 digits
        digits = tenToThe17;
        ++exponent;
    }
    return {digits, exponent};
}

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` decimal digits of `value` (leading zeros included) at `out`. On 32-bit
// words: WebAssembly divides a 64-bit word by a constant with a division instruction, a 32-bit
// word with a multiplication, as other processors do both.
void writeDigits(std::uint32_t value, int count, char* out) {
    char* p = out + count;
    while (count >= 2) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        *--p = digitPairs[pair + 1];
        *--p = digitPairs[pair];
        count -= 2;
    }
    if (count == 1) {
        *--p = static_cast<char>('0' + value % 10);
    }
}

// The 15 digits of 10^14 <= value < 10^15, in halves of 7 and 8 digits.
void writeFifteenDigits(std::uint64_t value, char* out) {
    constexpr std::uint64_t tenToThe8 = 100000000;
    const std::uint64_t high = value / tenToThe8;
    writeDigits(static_cast<std::uint32_t>(high), 7, out);
    writeDigits(static_cast<std::uint32_t>(value - high * tenToThe8), 8, out + 7);
}

}  // namespace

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

    auto [eighteen, exponent] = eighteenDigits(std::fabs(value));
    // Cut to 15 digits, adding one when the 16th is 5 or more; a carry out of the first digit
    // makes 10^15, which is 10^14 one decimal place further up.
    const std::uint64_t thousands = eighteen / 1000;
    std::uint64_t fifteen = thousands + (eighteen - thousands * 1000 >= 500 ? 1 : 0);
    if (fifteen == tenToThe15) {
        fifteen = tenToThe15 / 10;
        ++exponent;
    }
    char digits[15];
    writeFifteenDigits(fifteen, digits);
    int count = 15;  // the first digit is not zero
    while (digits[count - 1] == '0') {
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
