#pragma once
// Number entry and display: the two directions between field text and numbers, one file each
// (number_entry.cpp, number_display.cpp).
//
// Entry accepts, in order: spaces; an optional sign; digits; optionally the decimal separator and
// more digits (at least one digit or the separator must stand); optionally "E" or "e", an
// optional sign and digits, possibly none; spaces; the end. Exponent digits are read only while
// the exponent is below 500. The digits are accumulated as an integer and scaled by a power of
// ten in extended, giving the extended value nearest the text; a command then stores it as a
// double, a second rounding. Digits that accumulate beyond the extended range, or a value beyond
// it, make no number; a value beyond the double range passes here and overflows when stored.
//
// Display shows 15 significant digits: the magnitude scaled by a power of ten in extended to an
// integer of 18 digits (the product rounds to 64 bits, then to the integer, ties to even), cut
// to 15 with the half-up rule on the 16th digit, trailing zeros dropped; fixed notation for
// decimal exponents -3 to 15 (value = 0.d1d2... x 10^E), the exponent form otherwise.

#include <cstddef>
#include <string>
#include <string_view>

#include "extended.h"

namespace varnosk {

// The value of `text`, or EConvertError "'<text>' is not a valid floating point value" quoting
// the whole text, blanks included: the extended value nearest the text.
extended textToFloat(std::string_view text, char decimalSeparator);

// What a command does with each input field: convert, then store as a double (EOverflow when
// the value lies beyond the double range).
double readNumber(std::string_view text, char decimalSeparator);

// The display text of `value`: "0" for either zero, "NAN", "INF", "-INF", else as described above.
std::string floatToText(double value, char decimalSeparator);

// Room for any display text: a sign, 15 digits and 3 zeros of fixed notation, the separator;
// or "E", a sign and three exponent digits.
inline constexpr std::size_t floatTextCapacity = 32;

// The same text written to `buffer`, which holds floatTextCapacity characters; returns the end
// of the text. For front ends that write many numbers: nothing is allocated.
char* floatToText(double value, char decimalSeparator, char* buffer);

}  // namespace varnosk
