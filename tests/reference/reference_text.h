#pragma once
// Number entry and display on the emulated machine.
//
// Entry: spaces; an optional sign; digits; optionally the separator and more digits (at least
// one digit or the separator); optionally "E" or "e", an optional sign and digits, possibly
// none, read only while the exponent is below 500; spaces; the end. Anything else, or a value
// beyond the extended range, is "'<text>' is not a valid floating point value". The value kept
// is the double nearest the decimal text; beyond the double range the store overflows.
//
// Display: 18 significant digits correctly rounded, cut to 15 with half up on the 16th digit,
// trailing zeros dropped; fixed notation for decimal exponents -3 to 15 (value = 0.d1d2... x
// 10^E), the exponent form otherwise.

#include <string>
#include <string_view>

#include "emulated_arithmetic.h"

namespace varnosk::reference {

// A field read and stored as a double; throws Failure with the conversion or overflow message.
Real readNumber(std::string_view text, char decimalSeparator);

std::string displayText(const Real& value, char decimalSeparator);

}  // namespace varnosk::reference
