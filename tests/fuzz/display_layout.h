#pragma once
// An independent reader of display texts, written from the display rules rather than from the
// code that writes them: it takes a text apart and says what breaks the layout, if anything.

#include <string>
#include <string_view>

namespace varnosk::fuzz {

enum class DisplayKind { zero, notANumber, infinity, finite };

struct DisplayedNumber {
    DisplayKind kind = DisplayKind::finite;
    bool negative = false;
    std::string digits;  // the significant digits, first and last not "0"
    int exponent = 0;    // value = 0.d1d2... x 10^exponent
};

// Empty when `text` follows the display layout for `separator`, with `number` filled in;
// otherwise what is wrong with it.
std::string readDisplay(std::string_view text, char separator, DisplayedNumber& number);

}  // namespace varnosk::fuzz
