#pragma once
// Number entry and display on the emulated machine.
//
// Entry: spaces; an optional sign; digits; optionally the separator and more digits (at least
// one digit or the separator); optionally "E" or "e", an optional sign and digits, possibly
// none, read only while the exponent is below 500; spaces; the end. Anything else, or a value
// beyond the extended range, is "'<text>' is not a valid floating point value". The digits are
// accumulated one by one in extended (v <- v x 10 + digit), which overflows when there are too
// many of them, then scaled by the exact power of ten in one extended operation: exactly what
// the rule fixes for up to 19 significant digits and powers up to 10^27. Beyond that the rule
// leaves the last extended bit free, and the value is the extended value nearest the text. That
// value is then stored as a double: two roundings, and beyond the double range an overflow.
//
// Display: the magnitude times 10^(18 - E), with E its decimal exponent and the power exact,
// rounded to extended and then to an integer (ties to even); those 18 digits are cut to 15 with
// half up on the 16th digit, trailing zeros dropped; fixed notation for decimal exponents -3 to
// 15 (value = 0.d1d2... x 10^E), the exponent form otherwise.

#include <string>
#include <string_view>

#include "emulated_arithmetic.h"

namespace varnosk::reference {

// A field read and stored as a double; throws Failure with the conversion or overflow message.
Real readNumber(std::string_view text, char decimalSeparator);
// The extended value that the field is read as, before it is stored.
Real readExtended(std::string_view text, char decimalSeparator);

std::string displayText(const Real& value, char decimalSeparator);

}  // namespace varnosk::reference
